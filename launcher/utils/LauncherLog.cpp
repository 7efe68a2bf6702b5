/*
 * Keeps one process-wide sink that takes each line while it is set.
 */
#include "utils/LauncherLog.h"

#include <cstdio>

namespace {

LauncherLog::Sink& sink() {
    static LauncherLog::Sink s;
    return s;
}

} // namespace

void LauncherLog::write(std::string_view line) {
    if (const auto& to = sink()) {
        to(std::string(line));
        return;
    }
    // The view need not end in a NUL, hence the explicit length.
    std::fprintf(stderr, "zantor: %.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stderr);
}

void LauncherLog::setSink(Sink s) {
    sink() = std::move(s);
}
