/*
 * Builds, signs and checks the text that ties a module's version to its hash. signWith() and
 * verify() both work on canonicalText(), so a change to that text makes existing signatures fail.
 * Keys, hashes and signatures are handled as hex and turned into bytes just before libsodium needs
 * them; each function that calls on the library for cryptography first makes sure it is
 * initialised.
 */
#include "utils/UpdateManifest.h"

#include <sodium.h>

#include <algorithm>
#include <vector>

namespace {

// sodium_init gives 0 the first time and 1 when it was already done, so only a negative result is
// a failure. The outcome is kept and a failure is not retried.
bool initialised() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Upper case is refused because the hash is signed and compared as text, where "AB" and "ab"
// differ.
bool isLowerHex(std::string_view text, size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Hex of exactly `size` bytes into out.
bool fromHex(std::string_view hex, unsigned char* out, size_t size) {
    // Digits of either case pass here, since only the decoded bytes count. A 32-byte key needs
    // exactly 64 digits.
    size_t length = 0;
    return hex.size() == size * 2 &&
           sodium_hex2bin(out, size, hex.data(), hex.size(), nullptr, &length, nullptr) == 0 &&
           length == size;
}

} // namespace

std::string toHex(const unsigned char* data, size_t size) {
    // sodium_bin2hex also writes a closing NUL, so 32 bytes need room for 65 characters; the NUL
    // is then taken off to leave 64.
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), data, size);
    out.pop_back();
    return out;
}

std::string UpdateManifest::canonicalText() const {
    return "zantor-module-manifest-1\nversion=" + version + "\nsha256=" + sha256 + "\n";
}

bool UpdateManifest::verify(std::string_view publicKeyHex) const {
    if (!initialised()) return false;
    // A line break in the version could pass for the start of the next field in the signed text.
    if (version.empty() || version.find_first_of("\r\n") != std::string::npos) return false;
    if (!isLowerHex(sha256, crypto_hash_sha256_BYTES * 2)) return false;
    unsigned char key[crypto_sign_PUBLICKEYBYTES];
    unsigned char sig[crypto_sign_BYTES];
    if (!fromHex(publicKeyHex, key, sizeof key) || !fromHex(signature, sig, sizeof sig)) return false;
    const std::string text = canonicalText();
    return crypto_sign_verify_detached(sig, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                                       key) == 0;
}

std::optional<double> UpdateManifest::number() const {
    return rt::parseVersion(version);
}

std::string UpdateManifest::signWith(std::string_view secretKeyHex) const {
    if (!initialised()) return {};
    std::vector<unsigned char> key(crypto_sign_SECRETKEYBYTES);
    if (!fromHex(secretKeyHex, key.data(), key.size())) return {};
    unsigned char sig[crypto_sign_BYTES];
    const std::string text = canonicalText();
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                         key.data());
    // The decoded secret key is wiped before its memory is released; the hex text remains the
    // caller's to wipe.
    sodium_memzero(key.data(), key.size());
    return toHex(sig, sizeof sig);
}

UpdateManifest UpdateManifest::fromRecord(const rt::XmlRecord& record) {
    // The values follow the order of the struct's fields; all three are strings, so a swap would
    // still compile.
    return {record.get("version"), record.get("sha256"), record.get("signature")};
}

std::string UpdateManifest::storedConfig() const {
    rt::XmlRecord record("config");
    record.set("version", version);
    record.set("sha256", sha256);
    record.set("signature", signature);
    return rt::writeXmlRecord(record);
}

bool isExactVersion(std::string_view text) {
    // Parsing alone does not settle it: blanks are looked for separately, so " 1.5" is refused
    // whatever the parser makes of it.
    return rt::parseVersion(text) && text.find_first_of(" \t\r\n\v\f") == std::string_view::npos;
}

bool isUsablePublicKey(std::string_view publicKeyHex) {
    unsigned char key[crypto_sign_PUBLICKEYBYTES];
    return initialised() && fromHex(publicKeyHex, key, sizeof key);
}

std::string sha256Hex(const rt::Bytes& bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    // Without the library the result is empty, which verify() does not accept as a hash.
    if (!initialised()) return {};
    crypto_hash_sha256(digest, bytes.data(), bytes.size());
    return toHex(digest, sizeof digest);
}
