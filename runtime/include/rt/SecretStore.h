#pragma once
// Protection of values kept on the device (the remembered password). The key lives
// in the desktop's secret service when one answers, and otherwise in a file of mode
// 0600 in the storage directory (headless runs); it is made from a random source
// the first time something is protected. A key found in the file while a service
// answers is moved into the service and the file removed. A protected value is
// "sb1:" followed by the base64 of nonce and ciphertext, so it can be told from
// plain text. Nothing here logs or prints a secret.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "rt/Result.h"
#include "rt/SecretService.h"

namespace rt {

class SecretStore {
  public:
    // The application's key: the desktop's secret service, else "secret.key" in the
    // storage directory.
    SecretStore();
    // A key file of its own, with a secret service or (null) only the file.
    explicit SecretStore(std::filesystem::path keyFile, std::shared_ptr<SecretService> service = nullptr);
    ~SecretStore();
    SecretStore(const SecretStore&) = delete;
    SecretStore& operator=(const SecretStore&) = delete;

    // The stored form of a text; fails when no key can be read or made.
    Result<std::string> protect(std::string_view text);
    // The text of a stored form, or nothing when it does not open: another key, a
    // damaged value, plain text, or no key yet.
    std::optional<std::string> open(std::string_view stored);
    // Whether a stored value has the protected form (it may still fail to open).
    static bool isProtected(std::string_view stored);
    // Whether a stored value was written protected: it carries the protected form's
    // prefix, whether or not the rest is intact.
    static bool looksProtected(std::string_view stored);

    const std::filesystem::path& keyFile() const { return keyFile_; }

  private:
    enum class KeyState { Loaded, Missing, Damaged, Unreadable };
    KeyState loadKey(std::string* error = nullptr);
    KeyState loadFileKey(std::string* error);
    KeyState loadServiceKey();
    void moveIntoService();
    Result<void> makeKey();
    bool takeKey(const unsigned char* bytes, size_t size);
    void keepPrivate() const;
    std::string serviceId() const;

    std::filesystem::path keyFile_;
    std::shared_ptr<SecretService> service_;
    // The service answered the last look-up: a new key goes there.
    bool serviceAnswers_ = false;
    unsigned char key_[32];
    bool haveKey_ = false;
};

} // namespace rt
