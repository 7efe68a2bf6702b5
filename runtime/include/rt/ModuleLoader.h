#pragma once
// Loading a program module from its bytes into a code domain of its own, showing
// its root and unloading it again.
//
// A module is a shared library that links against this runtime and exports one C
// entry, MODULE_ENTRY, of type ModuleEntry. The loader writes the bytes to an
// anonymous memory file and opens that, so every load maps a fresh copy whose
// statics start at their defaults, even while an earlier copy is still mapped.
// The entry is told the host's interface version and returns the one the module
// was built for; a module built for another version is refused.
//
// Unloading takes the root off its parent while the code is still mapped, drops
// everything of the module's domain (listeners, timers, tweens, requests, frame
// actions, bound asset classes, its display objects on the stage and the focus),
// forgets the root and then unmaps the code.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "rt/Display.h"
#include "rt/Domain.h"
#include "rt/Files.h"
#include "rt/Loop.h"
#include "rt/Result.h"

namespace rt {

inline constexpr uint32_t MODULE_INTERFACE = 2;
inline constexpr const char* MODULE_ENTRY = "zantor_module_create";

// What the host tells the module.
struct ModuleHost {
    uint32_t interfaceVersion = MODULE_INTERFACE;
    // The module's asset catalogue (a directory of catalogue files).
    const char* assetDirectory = "";
};

// What the module hands back: its root and its design size.
struct ModuleExports {
    std::shared_ptr<DisplayObject> root;
    double width = 0;
    double height = 0;
};

// The entry returns the interface version it was built for and fills *out only
// when that equals host->interfaceVersion and the root could be made.
using ModuleEntry = uint32_t (*)(const ModuleHost* host, ModuleExports* out);

struct ModuleOptions {
    std::filesystem::path assetDirectory;
    // Names the memory file (seen in /proc/self/maps as "/memfd:<name>").
    std::string name = "module";
};

// One loaded copy of a module. Destroying it unloads the module.
class Module {
  public:
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Maps the bytes and calls the entry; the failure's message otherwise.
    static Result<std::unique_ptr<Module>> load(const Bytes& bytes, const ModuleOptions& options = {});

    DomainId domain() const { return domain_; }
    const std::shared_ptr<DisplayObject>& root() const { return root_; }
    double width() const { return width_; }
    double height() const { return height_; }
    bool loaded() const { return handle_ != nullptr; }
    // The name of the memory file the code was mapped from.
    const std::string& mappedName() const { return mappedName_; }

    // Runs fn inside the module's domain.
    template <class F> decltype(auto) call(F&& fn) {
        DomainScope scope(domain_);
        return std::forward<F>(fn)();
    }

    // Takes the root off its parent, drops the domain, unmaps the code. Whoever
    // else holds the root must have let it go first. Idempotent.
    void unload();
    // After unload: whether the code really left the address space.
    bool unmapped() const { return unmapped_; }

  private:
    Module() = default;
    DomainId domain_ = 0;
    void* handle_ = nullptr;
    int fd_ = -1;
    std::string mappedName_;
    std::shared_ptr<DisplayObject> root_;
    double width_ = 0, height_ = 0;
    bool unmapped_ = false;
};

// Whether a memory file of that name is mapped in this process.
bool isMapped(std::string_view mappedName);

// A module load that completes on a later turn of the loop, as the platform's
// loader does: onComplete once content() is there, or onError with the message.
class ModuleLoader {
  public:
    ModuleLoader() = default;
    ~ModuleLoader();
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    void loadBytes(Bytes bytes, ModuleOptions options = {});
    Module* content() const { return module_.get(); }
    // Unloads the content, if any; a pending load is cancelled.
    void unload();

    std::function<void()> onComplete;
    std::function<void(const std::string& message)> onError;

  private:
    std::unique_ptr<Module> module_;
    TaskHandle pending_;
};

// Ed25519 detached signature check of module bytes (signature and key in hex).
bool verifyModuleSignature(const Bytes& bytes, std::string_view signatureHex, std::string_view publicKeyHex);

} // namespace rt
