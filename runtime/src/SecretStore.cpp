#include "rt/SecretStore.h"

#include <algorithm>
#include <sodium.h>
#include <sys/stat.h>

#include "rt/Files.h"

namespace rt {
namespace {

constexpr std::string_view PREFIX = "sb1:";
constexpr size_t KEY_SIZE = crypto_secretbox_KEYBYTES;
constexpr size_t NONCE_SIZE = crypto_secretbox_NONCEBYTES;
constexpr size_t MAC_SIZE = crypto_secretbox_MACBYTES;
constexpr int BASE64 = sodium_base64_VARIANT_ORIGINAL;

static_assert(KEY_SIZE == 32);

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The nonce and ciphertext of a protected value, or nothing if it has not that form.
std::optional<Bytes> decode(std::string_view stored) {
    if (!stored.starts_with(PREFIX) || !sodiumReady()) return std::nullopt;
    std::string_view body = stored.substr(PREFIX.size());
    if (body.empty()) return std::nullopt;
    Bytes raw(body.size());
    size_t length = 0;
    if (sodium_base642bin(raw.data(), raw.size(), body.data(), body.size(), nullptr, &length, nullptr,
                          BASE64) != 0)
        return std::nullopt;
    if (length < NONCE_SIZE + MAC_SIZE) return std::nullopt;
    raw.resize(length);
    return raw;
}

} // namespace

SecretStore::SecretStore() : SecretStore(Files::storageFile("secret.key")) {}

SecretStore::SecretStore(std::filesystem::path keyFile) : keyFile_(std::move(keyFile)) {}

SecretStore::~SecretStore() {
    sodium_memzero(key_, sizeof key_);
}

SecretStore::KeyState SecretStore::loadKey(std::string* error) {
    if (haveKey_) return KeyState::Loaded;
    std::error_code ec;
    if (!std::filesystem::exists(keyFile_, ec) && !ec) return KeyState::Missing;
    auto bytes = readFile(keyFile_);
    if (!bytes) {
        if (error) *error = bytes.error();
        return KeyState::Unreadable;
    }
    if (bytes->size() == KEY_SIZE) {
        std::copy(bytes->begin(), bytes->end(), key_);
        haveKey_ = true;
        keepPrivate();
    }
    sodium_memzero(bytes->data(), bytes->size());
    return haveKey_ ? KeyState::Loaded : KeyState::Damaged;
}

// A key file others can reach (copied in, or loosened by hand) is closed to
// everyone but its owner before the key is used.
void SecretStore::keepPrivate() const {
    struct stat st {};
    if (::stat(keyFile_.c_str(), &st) != 0 || (st.st_mode & 077) == 0) return;
    ::chmod(keyFile_.c_str(), S_IRUSR | S_IWUSR);
}

Result<void> SecretStore::makeKey() {
    Bytes key(KEY_SIZE);
    crypto_secretbox_keygen(key.data());
    // A damaged key file goes first, so the new key never inherits its mode.
    std::error_code ec;
    std::filesystem::remove(keyFile_, ec);
    auto saved = saveFile(keyFile_, key, 0600);
    if (saved) {
        std::copy(key.begin(), key.end(), key_);
        haveKey_ = true;
    }
    sodium_memzero(key.data(), key.size());
    return saved;
}

Result<std::string> SecretStore::protect(std::string_view text) {
    if (!sodiumReady()) return Failure{"The crypto library did not start."};
    std::string error;
    switch (loadKey(&error)) {
    case KeyState::Loaded:
        break;
    case KeyState::Unreadable:
        // Replacing a key that exists but cannot be read would lose every value it protects.
        return Failure{error};
    case KeyState::Missing:
    case KeyState::Damaged:
        if (auto made = makeKey(); !made) return Failure{made.error()};
        break;
    }

    Bytes box(NONCE_SIZE + MAC_SIZE + text.size());
    randombytes_buf(box.data(), NONCE_SIZE);
    crypto_secretbox_easy(box.data() + NONCE_SIZE, reinterpret_cast<const unsigned char*>(text.data()),
                          text.size(), box.data(), key_);
    std::string encoded(sodium_base64_encoded_len(box.size(), BASE64), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), box.data(), box.size(), BASE64);
    encoded.resize(encoded.size() - 1); // the terminating zero
    return std::string(PREFIX) + encoded;
}

std::optional<std::string> SecretStore::open(std::string_view stored) {
    auto box = decode(stored);
    if (!box || loadKey() != KeyState::Loaded) return std::nullopt;
    std::string text(box->size() - NONCE_SIZE - MAC_SIZE, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(text.data()), box->data() + NONCE_SIZE,
                                   box->size() - NONCE_SIZE, box->data(), key_) != 0)
        return std::nullopt;
    return text;
}

bool SecretStore::isProtected(std::string_view stored) {
    return decode(stored).has_value();
}

} // namespace rt
