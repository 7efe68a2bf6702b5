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

std::string toBase64(const unsigned char* bytes, size_t size) {
    std::string encoded(sodium_base64_encoded_len(size, BASE64), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), bytes, size, BASE64);
    encoded.resize(encoded.size() - 1); // the terminating zero
    return encoded;
}

} // namespace

SecretStore::SecretStore() : SecretStore(Files::storageFile("secret.key"), SecretService::desktop()) {}

SecretStore::SecretStore(std::filesystem::path keyFile, std::shared_ptr<SecretService> service)
    : keyFile_(std::move(keyFile)), service_(std::move(service)) {}

SecretStore::~SecretStore() {
    sodium_memzero(key_, sizeof key_);
}

// The service files the key under its key file's path: each storage directory
// keeps a key of its own.
std::string SecretStore::serviceId() const {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(keyFile_, ec);
    return (ec ? keyFile_ : absolute).lexically_normal().string();
}

bool SecretStore::takeKey(const unsigned char* bytes, size_t size) {
    if (size != KEY_SIZE) return false;
    std::copy(bytes, bytes + size, key_);
    haveKey_ = true;
    return true;
}

SecretStore::KeyState SecretStore::loadKey(std::string* error) {
    if (haveKey_) return KeyState::Loaded;
    const KeyState file = loadFileKey(error);
    if (file == KeyState::Loaded) {
        moveIntoService();
        keepPrivate();
        return KeyState::Loaded;
    }
    // Replacing a key that exists but cannot be read would lose every value it protects.
    if (file == KeyState::Unreadable) return file;
    const KeyState kept = loadServiceKey();
    if (kept == KeyState::Loaded) return kept;
    return file == KeyState::Damaged || kept == KeyState::Damaged ? KeyState::Damaged : KeyState::Missing;
}

SecretStore::KeyState SecretStore::loadFileKey(std::string* error) {
    std::error_code ec;
    if (!std::filesystem::exists(keyFile_, ec) && !ec) return KeyState::Missing;
    auto bytes = readFile(keyFile_);
    if (!bytes) {
        if (error) *error = bytes.error();
        return KeyState::Unreadable;
    }
    const bool taken = takeKey(bytes->data(), bytes->size());
    sodium_memzero(bytes->data(), bytes->size());
    return taken ? KeyState::Loaded : KeyState::Damaged;
}

SecretStore::KeyState SecretStore::loadServiceKey() {
    serviceAnswers_ = false;
    if (!service_) return KeyState::Missing;
    auto found = service_->lookup(serviceId());
    if (!found) return KeyState::Missing; // no service answers: the file is the place
    serviceAnswers_ = true;
    if (!found->has_value()) return KeyState::Missing;
    std::string& text = **found;
    Bytes raw(text.size() + 1);
    size_t length = 0;
    const bool decoded = sodium_base642bin(raw.data(), raw.size(), text.data(), text.size(), nullptr, &length,
                                           nullptr, BASE64) == 0;
    const bool taken = decoded && takeKey(raw.data(), length);
    sodium_memzero(raw.data(), raw.size());
    sodium_memzero(text.data(), text.size());
    return taken ? KeyState::Loaded : KeyState::Damaged;
}

// A key still in its file (from a run without a service) goes into the service,
// replacing what is there: the file's key is the one the stored values were
// last protected with. The file goes only once the service holds the key.
void SecretStore::moveIntoService() {
    if (!service_) return;
    std::string encoded = toBase64(key_, KEY_SIZE);
    auto stored = service_->store(serviceId(), encoded);
    sodium_memzero(encoded.data(), encoded.size());
    if (!stored) return;
    std::error_code ec;
    std::filesystem::remove(keyFile_, ec);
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
    Result<void> saved = Failure{"no secret service"};
    if (serviceAnswers_) {
        std::string encoded = toBase64(key.data(), key.size());
        saved = service_->store(serviceId(), encoded);
        sodium_memzero(encoded.data(), encoded.size());
        std::error_code ec;
        if (saved) std::filesystem::remove(keyFile_, ec); // a damaged one
    }
    // The file holds the key only when no service takes it.
    if (!saved) saved = savePrivateFile(keyFile_, key);
    if (saved) takeKey(key.data(), key.size());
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
    return std::string(PREFIX) + toBase64(box.data(), box.size());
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

bool SecretStore::looksProtected(std::string_view stored) {
    return stored.substr(0, PREFIX.size()) == PREFIX;
}

} // namespace rt
