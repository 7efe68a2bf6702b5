#pragma once
// The runtime's plug-ins: small libraries of ours that wrap a system library few
// runs need (the window system, libcurl). Each is loaded from the runtime's own
// directory at its first use and stays loaded to the end of the process, so a
// run that never opens a window or sends a request never loads them.
#include <filesystem>
#include <string>

namespace rt::plugins {

// The plug-in file names.
inline constexpr const char* WINDOW = "runtime_sdl.so";
inline constexpr const char* HTTP = "runtime_curl.so";

// The entry `symbol` of plug-in `file`, loading it on first use; null with the
// reason in `why` when the plug-in or a library it needs cannot be loaded.
void* entry(const std::string& file, const char* symbol, std::string& why);

// Where plug-ins are looked for: beside the runtime's own file unless set (tests).
std::filesystem::path directory();
void setDirectory(std::filesystem::path dir);

} // namespace rt::plugins
