/*
 * Loads shared libraries by file name and finds named symbols in them. entry() joins the name to
 * the plug-in directory, takes the library's handle from a process-wide cache or opens it, and
 * then searches it; a failure returns null and leaves the reason in the caller's string.
 */
#include "rt/Plugins.h"

#include <dlfcn.h>

#include <map>

namespace rt::plugins {

namespace {

std::filesystem::path& chosenDirectory() {
    static std::filesystem::path dir;
    return dir;
}

// Loaded plug-ins by path; never closed, since their code may still be on a
// stack or behind a pointer the runtime keeps.
std::map<std::filesystem::path, void*>& loaded() {
    static std::map<std::filesystem::path, void*> handles;
    return handles;
}

std::filesystem::path runtimeDirectory() {
    Dl_info info{};
    // Asking dladdr about a function of this module gives the file that holds it, be it the
    // program or a shared library.
    if (::dladdr(reinterpret_cast<void*>(&runtimeDirectory), &info) == 0 || !info.dli_fname) return {};
    return std::filesystem::path(info.dli_fname).parent_path();
}

std::string lastError(const char* fallback) {
    const char* e = ::dlerror();
    // dlerror() forgets its message once read, so it is read a single time here.
    return e ? e : fallback;
}

} // namespace

std::filesystem::path directory() {
    // An empty chosen path means none, so setting one brings back the module's own directory.
    if (!chosenDirectory().empty()) return chosenDirectory();
    static const std::filesystem::path own = runtimeDirectory();
    return own;
}

void setDirectory(std::filesystem::path dir) {
    chosenDirectory() = std::move(dir);
}

void* entry(const std::string& file, const char* symbol, std::string& why) {
    const auto path = directory() / file;
    // The first request makes a null entry; a failed load leaves it null, so the next call tries
    // again.
    void*& handle = loaded()[path];
    if (!handle) handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        why = lastError("cannot load the library");
        return nullptr;
    }
    void* found = ::dlsym(handle, symbol);
    if (!found) why = lastError("the library lacks its entry");
    return found;
}

} // namespace rt::plugins
