#pragma once
// Where the launcher's settings come from: the command line first, then
// "settings.xml" in the install directory (a flat record whose fields are named
// after the rt::Settings keys), then the built-in defaults.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "rt/Result.h"

namespace LauncherSettings {

inline constexpr const char* SETTINGS_FILE = "settings.xml";

struct CommandLine {
    std::filesystem::path install;          // empty: the default
    std::map<std::string, std::string> set; // rt::Settings key -> value
    double width = 0, height = 0;           // the display; 0: the default
    std::vector<std::string> others;        // arguments left for the caller
};

// Reads the options this launcher knows; others are kept for the caller.
rt::Result<CommandLine> parse(int argc, const char* const* argv);
std::string usage();

// The install directory: the one asked for, else the program's own directory when
// it holds a configuration, else the build tree's install layout.
std::filesystem::path installDirectory(const CommandLine& line);

// Sets the install and storage directories and fills rt::Settings.
rt::Result<void> apply(const CommandLine& line);

} // namespace LauncherSettings
