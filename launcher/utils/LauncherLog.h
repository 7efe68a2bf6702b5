#pragma once
// Where the launcher puts what the player is not shown: the runtime's own English
// texts of a failure, the refusals and rollbacks of updates. Lines go to standard
// error, or to the sink a test installs.
#include <functional>
#include <string>
#include <string_view>

class LauncherLog {
  public:
    static void write(std::string_view line);
    // Empty: standard error again.
    using Sink = std::function<void(const std::string& line)>;
    static void setSink(Sink sink);
};
