#pragma once
// The system around the application: opening web pages and mail, quitting, and
// the device's operating-system name. Each can be replaced so tests can record or
// fix what the system would do.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class System {
  public:
    // Opens an http:, https: or mailto: address in the system's browser or mail
    // program. Any other address is refused. Returns whether it was handed on.
    static bool openURL(std::string_view url);
    // Whether an address may be opened (scheme, form, no control characters).
    static bool isOpenableURL(std::string_view url);

    // Receives every openable address in place of the system (tests); an empty
    // handler restores the default, which starts xdg-open.
    using UrlHandler = std::function<bool(const std::string& url)>;
    static void setUrlHandler(UrlHandler handler);

    // Ends the application with an exit code. Default: asks the loop to quit with
    // that code, so Loop::run() returns it and the program ends from main.
    static void quit(int code);
    // Receives quit requests in place of the default (tests); empty restores it.
    using QuitHandler = std::function<void(int code)>;
    static void setQuitHandler(QuitHandler handler);

    // The operating system's name, as the device reports it: here the kernel's
    // name and release ("Linux 6.1.0-18-amd64").
    static std::string osName();
    // Reports this name in place of the system's (tests); nothing restores it.
    static void setOsName(std::optional<std::string> name);
};

} // namespace rt
