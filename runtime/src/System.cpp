/*
 * Opens addresses, ends the program and names the operating system. One shared struct can hold a
 * replacement for each of these; without one, the opener is spawned, the loop is told to quit, or
 * uname is asked. An address is checked before it reaches either a handler or the opener.
 */
#include "rt/System.h"

#include <algorithm>
#include <cctype>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <vector>

#include "rt/Loop.h"

extern char** environ;

namespace rt {
namespace {

struct Handlers {
    System::UrlHandler url;
    System::QuitHandler quit;
    std::optional<std::string> osName;
};

Handlers& handlers() {
    static Handlers h;
    return h;
}

std::string lower(std::string_view text) {
    std::string out(text);
    // Taking the character as unsigned matters: tolower is undefined for negative values.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Children that were started and not yet waited for; reaped on later calls.
std::vector<pid_t>& children() {
    static std::vector<pid_t> pids;
    return pids;
}

void reapChildren() {
    auto& pids = children();
    // With WNOHANG, 0 means the child still runs and it stays listed; its pid or an error takes it
    // off the list.
    std::erase_if(pids, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

// The address is one argument of the opener; no shell ever reads it.
bool spawnOpener(const std::string& url) {
    reapChildren();
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // True means only that the opener was started, not that it could open the address.
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    children().push_back(pid);
    return true;
}

} // namespace

bool System::isOpenableURL(std::string_view url) {
    // Control characters, line breaks among them, rule an address out.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    std::string head = lower(url.substr(0, 8));
    if (head.starts_with("http://")) return url.size() > 7;
    if (head.starts_with("https://")) return url.size() > 8;
    if (head.starts_with("mailto:")) return url.size() > 7;
    return false;
}

bool System::openURL(std::string_view url) {
    if (!isOpenableURL(url)) return false;
    std::string address(url);
    // A copy is called, so a handler may replace itself while it runs.
    if (auto handler = handlers().url) return handler(address);
    return spawnOpener(address);
}

void System::setUrlHandler(UrlHandler handler) {
    handlers().url = std::move(handler);
}

void System::quit(int code) {
    // A handler takes over entirely: the loop is not told to quit.
    if (auto handler = handlers().quit) {
        handler(code);
        return;
    }
    Loop::instance().quit(code);
}

void System::setQuitHandler(QuitHandler handler) {
    handlers().quit = std::move(handler);
}

std::string System::osName() {
    // A name that was set wins even when it is empty.
    if (const auto& name = handlers().osName) return *name;
    struct utsname system {};
    if (::uname(&system) != 0) return "Linux";
    return std::string(system.sysname) + " " + system.release;
}

void System::setOsName(std::optional<std::string> name) {
    handlers().osName = std::move(name);
}

} // namespace rt
