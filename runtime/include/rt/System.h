#pragma once
// The system around the application: opening web pages and mail, and quitting.
// Both go through replaceable handlers so tests can record instead.
#include <functional>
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
};

} // namespace rt
