/*
 * Runs native code handed over as bytes: they are written to an in-memory file, opened with dlopen
 * through its /proc path, and the module's entry is called to fill in a root display object and
 * its size. Each module gets a domain id, by which what belongs to it can be found and dropped.
 * Teardown runs root, domain, then handle, so objects go while their code is still mapped.
 * ModuleLoader does the load in a task posted to the Loop and holds one module at a time. The
 * signature check is a standalone function.
 */
#include "rt/ModuleLoader.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <sodium.h>
#include <sys/mman.h>
#include <unistd.h>

#include "rt/TextField.h"

namespace rt {
namespace {

// Takes a domain's display objects off the stage: after its code is gone nothing
// may draw, tap or destroy them through the stage.
void dropDisplayObjects(DisplayObjectContainer& container, DomainId id) {
    std::vector<DisplayObject::Ptr> doomed;
    // Matches are collected first, so the list is not changed while it is walked. A matching
    // container is not searched, since its whole subtree leaves with it.
    for (const auto& child : container.children()) {
        if (child->domain() == id) {
            doomed.push_back(child);
            continue;
        }
        if (auto inner = std::dynamic_pointer_cast<DisplayObjectContainer>(child))
            dropDisplayObjects(*inner, id);
    }
    for (const auto& child : doomed)
        container.removeChild(child);
}

void dropStageOfDomain(DomainId id) {
    Stage& stage = Stage::instance();
    // Focus is cleared while the field still exists, because the stage hands it out as a bare
    // pointer.
    if (TextField* focus = stage.focus(); focus && focus->domain() == id) stage.setFocus(nullptr);
    dropDisplayObjects(stage, id);
}

void addDisplayDropper() {
    // The static's initialiser runs once per process, however many modules are loaded.
    static bool added = [] {
        addDomainDropper(dropStageOfDomain);
        return true;
    }();
    (void)added;
}

std::string lastDlError(const char* fallback) {
    const char* e = dlerror();
    return e ? e : fallback;
}

Result<void> writeAll(int fd, const Bytes& bytes) {
    const uint8_t* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // write may take only part of the data: if 4 of 10 bytes go out, the next turn offers the
        // other 6. Empty input succeeds without a write.
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Failure{std::strerror(errno)};
        data += n;
        left -= static_cast<size_t>(n);
    }
    return {};
}

uint64_t nextCopy() {
    static uint64_t copies = 0;
    return ++copies;
}

} // namespace

Module::~Module() {
    unload();
}

Result<std::unique_ptr<Module>> Module::load(const Bytes& bytes, const ModuleOptions& options) {
    addDisplayDropper();
    std::unique_ptr<Module> module(new Module);
    // Name "game", process 41 and third copy give "game-41-3". The counter keeps copies of one
    // module apart when isMapped looks for them.
    module->mappedName_ = options.name + "-" + std::to_string(::getpid()) + "-" + std::to_string(nextCopy());
    module->fd_ = ::memfd_create(module->mappedName_.c_str(), MFD_CLOEXEC);
    if (module->fd_ < 0) return Failure{std::string("memfd_create: ") + std::strerror(errno)};
    if (auto written = writeAll(module->fd_, bytes); !written) return Failure{written.error()};

    // The descriptor stays open while the copy is mapped, so no later copy can be
    // opened under the same path and taken for this one.
    const std::string path = "/proc/self/fd/" + std::to_string(module->fd_);
    // Discards an older error, so a message reported below belongs to this dlopen.
    dlerror();
    // RTLD_NOW makes an unresolved function fail here instead of at its first call.
    module->handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module->handle_) return Failure{lastDlError("the module could not be opened")};

    auto entry = reinterpret_cast<ModuleEntry>(::dlsym(module->handle_, MODULE_ENTRY));
    if (!entry) return Failure{std::string("the module has no entry ") + MODULE_ENTRY};

    module->domain_ = newDomain();
    // The host gets a pointer into this string, so it is valid only until load returns.
    const std::string assets = options.assetDirectory.string();
    ModuleHost host;
    host.assetDirectory = assets.c_str();
    ModuleExports exports;
    uint32_t builtFor = module->call([&] { return entry(&host, &exports); });
    if (builtFor != MODULE_INTERFACE) {
        // The root is released before the return destroys the module and closes its handle.
        module->call([&] { exports.root.reset(); });
        return Failure{"the module was built for interface " + std::to_string(builtFor) + ", not " +
                       std::to_string(MODULE_INTERFACE)};
    }
    if (!exports.root) return Failure{"the module could not make its root"};
    module->root_ = std::move(exports.root);
    module->width_ = exports.width;
    module->height_ = exports.height;
    return module;
}

void Module::unload() {
    // Reached after a load that failed before dlopen succeeded, or on a repeated call; clearing
    // both fields makes a second unload harmless.
    if (!handle_) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return;
    }
    call([&] {
        if (root_) root_->removeFromParent();
        root_.reset();
    });
    // Everything the module registered goes while its code is still mapped.
    if (domain_ != 0) dropDomain(domain_);
    ::dlclose(handle_);
    handle_ = nullptr;
    // dlclose only gives up a reference and may leave the code mapped, so the process's memory map
    // decides.
    unmapped_ = !isMapped(mappedName_);
    // A copy that stays mapped keeps its descriptor (and so its path) for good.
    if (unmapped_) ::close(fd_);
    fd_ = -1;
}

bool isMapped(std::string_view mappedName) {
    std::ifstream maps("/proc/self/maps");
    const std::string needle = "/memfd:" + std::string(mappedName);
    std::string line;
    while (std::getline(maps, line)) {
        auto at = line.find(needle);
        if (at == std::string::npos) continue;
        // The name must end here, or "game-41-3" would also match "game-41-30".
        auto end = at + needle.size();
        if (end == line.size() || line[end] == ' ') return true;
    }
    return false;
}

// ModuleLoader

ModuleLoader::~ModuleLoader() {
    unload();
}

void ModuleLoader::loadBytes(Bytes bytes, ModuleOptions options) {
    unload();
    // Shared, so that copying the task does not copy the module's bytes.
    auto data = std::make_shared<Bytes>(std::move(bytes));
    pending_ = Loop::instance().post([this, data, options = std::move(options)] {
        auto loaded = Module::load(*data, options);
        if (!loaded) {
            if (onError) onError(loaded.error());
            return;
        }
        // Stored before onComplete runs, so the callback already finds the module in place.
        module_ = std::move(loaded).value();
        if (onComplete) onComplete();
    });
}

void ModuleLoader::unload() {
    // The task captures this, so a pending one is let go even when no module is loaded yet.
    pending_.reset();
    if (!module_) return;
    // module_ is emptied first, so a call back into unload during teardown returns early.
    auto module = std::move(module_);
    module->unload();
}

bool verifyModuleSignature(const Bytes& bytes, std::string_view signatureHex, std::string_view publicKeyHex) {
    if (sodium_init() < 0) return false;
    unsigned char signature[crypto_sign_BYTES];
    unsigned char key[crypto_sign_PUBLICKEYBYTES];
    size_t length = 0;
    // The length test refuses short input: a signature is 64 bytes, so 126 hex digits decode to 63
    // and fail.
    if (sodium_hex2bin(signature, sizeof signature, signatureHex.data(), signatureHex.size(), nullptr,
                       &length, nullptr) != 0 ||
        length != sizeof signature)
        return false;
    if (sodium_hex2bin(key, sizeof key, publicKeyHex.data(), publicKeyHex.size(), nullptr, &length,
                       nullptr) != 0 ||
        length != sizeof key)
        return false;
    return crypto_sign_verify_detached(signature, bytes.data(), bytes.size(), key) == 0;
}

} // namespace rt
