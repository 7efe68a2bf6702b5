#pragma once
// The test load of a downloaded module: a child process (this program again,
// started only for that) loads the module file from its bytes, unloads it and
// reports. A crash, an abort or an exit in the module's code ends only the child,
// and a child that has not reported within the time limit is killed: each is a
// refusal, as is a load that fails.
#include <filesystem>
#include <optional>
#include <string>

#include "rt/ModuleLoader.h"

class ModuleTestLoad {
  public:
    // Why the module in `file` (whose SHA-256 must be `sha256`) is refused, for
    // the log; none when it loaded and unloaded within `limitMs`.
    static std::optional<std::string> refusal(const std::filesystem::path& file, const std::string& sha256,
                                              const rt::ModuleOptions& options, double limitMs);

    // In a process started as a test load: loads, reports and ends the process.
    // Elsewhere it returns at once. Runs before the program's own main.
    static void runIfAsked();
};
