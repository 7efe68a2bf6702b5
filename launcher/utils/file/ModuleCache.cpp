#include "utils/file/ModuleCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace {

const std::string kNewConfig = "config.xml.new";
// rt::saveFile's own temporary files beside the configuration.
const std::string kConfigTemporary = "config.xml.tmp.";

std::string systemError() {
    return std::strerror(errno);
}

// What was written reaches the disk before the name that makes it count.
bool sync(const fs::path& path, int flags = O_RDONLY) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

void syncDirectory(const fs::path& dir) {
    sync(dir, O_RDONLY | O_DIRECTORY);
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

fs::path ModuleCache::configFile() {
    return rt::Files::storageFile(CONFIG_FILE);
}

fs::path ModuleCache::moduleFile(std::string_view sha256) {
    return rt::Files::storageFile(MODULE_NAME + "-" + std::string(sha256) + ".so");
}

fs::path ModuleCache::downloadFile() {
    return rt::Files::storageFile(MODULE_NAME + ".download");
}

std::optional<UpdateManifest> ModuleCache::storedManifest() {
    auto text = rt::readTextFile(configFile());
    if (!text) return std::nullopt;
    auto record = rt::parseXmlRecord(*text);
    if (!record) return std::nullopt;
    return UpdateManifest::fromRecord(*record);
}

std::optional<ModuleCache::Cached> ModuleCache::verified(std::optional<double> above,
                                                         std::string_view publicKeyHex) {
    auto manifest = storedManifest();
    if (!manifest || !manifest->verify(publicKeyHex)) return std::nullopt;
    const auto version = manifest->number();
    if (!version || !above || *version <= *above) return std::nullopt;
    const auto file = moduleFile(manifest->sha256);
    auto bytes = rt::readFile(file);
    if (!bytes || sha256Hex(*bytes) != manifest->sha256) return std::nullopt;
    return Cached{std::move(bytes).value(), file, std::move(*manifest), *version};
}

ModuleCache::Commit ModuleCache::commit(const UpdateManifest& manifest, Failure& failure,
                                        const std::function<bool(Step)>& onStep) {
    auto stopsAfter = [&](Step step) { return onStep && !onStep(step); };
    auto fail = [&](std::string message, fs::path file) {
        failure = {std::move(message), std::move(file)};
        return Commit::Failed;
    };
    const fs::path download = downloadFile();
    const fs::path dir = download.parent_path();
    if (!sync(download)) return fail(systemError(), download);
    if (stopsAfter(Step::DownloadSynced)) return Commit::Stopped;

    // The new module under its own name: the old update is still the one in use.
    const fs::path module = moduleFile(manifest.sha256);
    if (::rename(download.c_str(), module.c_str()) != 0) return fail(systemError(), module);
    syncDirectory(dir);
    if (stopsAfter(Step::ModuleInPlace)) return Commit::Stopped;

    const fs::path fresh = rt::Files::storageFile(kNewConfig);
    if (auto saved = rt::saveFile(fresh, manifest.storedConfig()); !saved) return fail(saved.error(), fresh);
    if (stopsAfter(Step::ConfigWritten)) return Commit::Stopped;

    // The switch: from here on the new update is the one in use.
    if (::rename(fresh.c_str(), configFile().c_str()) != 0) return fail(systemError(), configFile());
    syncDirectory(dir);
    if (stopsAfter(Step::ConfigSwitched)) return Commit::Stopped;

    removeStaleFiles();
    if (stopsAfter(Step::OldModuleRemoved)) return Commit::Stopped;
    return Commit::Done;
}

void ModuleCache::removeStaleFiles() {
    const auto manifest = storedManifest();
    const std::string kept = manifest ? moduleFile(manifest->sha256).filename().string() : std::string();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(rt::Files::storageDirectory(), ec)) {
        const std::string name = entry.path().filename().string();
        const bool stale = (startsWith(name, MODULE_NAME) && name != kept) || name == kNewConfig ||
                           startsWith(name, kConfigTemporary);
        if (!stale || entry.is_directory(ec)) continue;
        fs::remove(entry.path(), ec);
    }
}
