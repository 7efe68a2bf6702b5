#pragma once
// Settings of the installation that both programs read: the launcher fills them
// from its settings file and command line before it loads the game module, and
// the module takes what it needs when it is created. A key never set reads as the
// caller's built-in default.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class Settings {
  public:
    // The game server's base address (scheme and host).
    static constexpr const char* keyDomain = "domain";
    // The account server's base address (scheme and host).
    static constexpr const char* keyAccountServer = "accountServer";
    // The update server's base address, for an update address given as a path.
    static constexpr const char* keyUpdateServer = "updateServer";
    // The Ed25519 public key that signs module updates (64 hex digits).
    static constexpr const char* keyUpdatePublicKey = "updatePublicKey";
    // The application's storage directory.
    static constexpr const char* keyStorage = "storage";
    // The customer service's phone number the game names to players.
    static constexpr const char* keyServicePhone = "servicePhone";
    // The largest reply the game takes from its game and account servers, in bytes.
    static constexpr const char* keyReplyMaxBytes = "replyMaxBytes";

    static void set(std::string_view key, std::string value);
    static void erase(std::string_view key);
    static void clear();
    static std::optional<std::string> find(std::string_view key);
    static std::string get(std::string_view key, std::string_view fallback = "");
    static const std::map<std::string, std::string, std::less<>>& all();
};

} // namespace rt
