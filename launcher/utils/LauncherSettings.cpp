/*
 * Turns the command line into a CommandLine and then into process-wide settings. parse() only
 * collects values and changes nothing global; apply() picks the install directory, then loads the
 * settings file and lays the command line over it. One option table serves both parsing and the
 * usage text.
 */
#include "utils/LauncherSettings.h"

#include <cstdlib>

#include "rt/Files.h"
#include "rt/Settings.h"
#include "rt/Xml.h"

namespace LauncherSettings {
namespace {

struct Option {
    const char* flag;
    const char* key; // null: handled here
    const char* help;
};

// A row with a key needs no further code: parse() stores its value under that key. A row with a
// null key needs its own branch in parse(), whose last branch takes whatever is left to be --size.
const Option kOptions[] = {
    {"--install", nullptr, "DIR      the install directory"},
    {"--storage", rt::Settings::keyStorage, "DIR      the storage directory"},
    {"--domain", rt::Settings::keyDomain, "URL      the game server's base address"},
    {"--account-server", rt::Settings::keyAccountServer, "URL  the account server's base address"},
    {"--update-server", rt::Settings::keyUpdateServer, "URL   the update server's base address"},
    {"--update-key", rt::Settings::keyUpdatePublicKey, "HEX      the public key of module updates"},
    {"--size", nullptr, "WxH         the display size"},
};

const Option* find(std::string_view flag) {
    for (const auto& option : kOptions)
        if (flag == option.flag) return &option;
    return nullptr;
}

// Both numbers must use up their whole side of the first 'x'. "800x600" gives 800 and 600; "800
// x600" fails because strtod stops at the blank, not at the 'x', and "800x" fails because the
// height comes out as 0. The outputs may be written even on failure.
bool parseSize(const std::string& text, double& w, double& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    char* end = nullptr;
    w = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + x) return false;
    h = std::strtod(text.c_str() + x + 1, &end);
    return *end == 0 && w >= 1 && h >= 1;
}

std::filesystem::path programDirectory() {
    std::error_code ec;
    // Linux keeps a link to the running executable here; an error gives an empty path, which
    // installDirectory() tests for.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

} // namespace

rt::Result<CommandLine> parse(int argc, const char* const* argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const Option* option = find(arg);
        if (!option) {
            line.others.push_back(arg);
            continue;
        }
        if (i + 1 >= argc) return rt::Failure{arg + " needs a value"};
        // The next argument is taken as the value whatever it looks like, and an option given
        // twice keeps its last value.
        const std::string value = argv[++i];
        if (option->key)
            line.set[option->key] = value;
        else if (arg == "--install")
            line.install = value;
        else if (!parseSize(value, line.width, line.height))
            return rt::Failure{"--size wants WIDTHxHEIGHT"};
    }
    return line;
}

std::string usage() {
    std::string text = "usage: zantor [options]\n";
    for (const auto& option : kOptions)
        text += std::string("  ") + option.flag + " " + option.help + "\n";
    return text;
}

std::filesystem::path installDirectory(const CommandLine& line) {
    if (!line.install.empty()) return std::filesystem::absolute(line.install);
    const auto own = programDirectory();
    // The program's own directory counts only when config.xml lies in it, so a binary run from
    // elsewhere falls through to the default below.
    if (!own.empty() && rt::Files::exists(own / "config.xml")) return own;
#ifdef ZANTOR_DEFAULT_INSTALL_DIR
    return ZANTOR_DEFAULT_INSTALL_DIR;
#else
    return own;
#endif
}

rt::Result<void> apply(const CommandLine& line) {
    const auto install = installDirectory(line);
    rt::Files::setInstallDirectory(install);
    // The settings file is optional: every key has a built-in default.
    if (auto text = rt::readTextFile(install / SETTINGS_FILE)) {
        auto record = rt::parseXmlRecord(*text);
        // A file that cannot be read is passed over, but one that is read and does not parse stops
        // the start with its path in the message.
        if (!record) return rt::Failure{(install / SETTINGS_FILE).string() + ": " + record.error()};
        for (const auto& [key, value] : record->fields())
            rt::Settings::set(key, value);
    }
    // This must follow the file's fields, since the later set is what lets the command line win.
    for (const auto& [key, value] : line.set)
        rt::Settings::set(key, value);
    // Looked up only now, so that a storage directory from either source counts. A relative one is
    // taken from the install directory: "data" under "/opt/game" becomes "/opt/game/data".
    if (auto storage = rt::Settings::find(rt::Settings::keyStorage); storage && !storage->empty()) {
        std::filesystem::path dir(*storage);
        rt::Files::setStorageDirectory(dir.is_absolute() ? dir : install / dir);
    }
    return {};
}

} // namespace LauncherSettings
