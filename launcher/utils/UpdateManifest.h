#pragma once
// What the update server vouches for: a module's version and the SHA-256 of its
// bytes, signed together (Ed25519 over canonicalText()) with the key whose public
// half the installation carries. The update information carries it as the
// children version, sha256 and signature; the stored configuration keeps it
// beside the cached module, so both are checked again at every load.
#include <optional>
#include <string>
#include <string_view>

#include "rt/Files.h"
#include "rt/Xml.h"

struct UpdateManifest {
    std::string version;   // decimal text, exactly as signed
    std::string sha256;    // 64 lowercase hex digits
    std::string signature; // 128 hex digits

    // "zantor-module-manifest-1\nversion=<version>\nsha256=<sha256>\n"
    std::string canonicalText() const;
    // The signature is the key's over canonicalText(); the fields cannot spill
    // into each other (no line breaks, a hash of hex digits).
    bool verify(std::string_view publicKeyHex) const;
    // The version as a number; none when it does not parse.
    std::optional<double> number() const;
    // The signature of the key's secret half (hex); empty when the key is unusable.
    std::string signWith(std::string_view secretKeyHex) const;

    // The children version, sha256 and signature of a flat record.
    static UpdateManifest fromRecord(const rt::XmlRecord& record);
    // The stored configuration: <config><version/><sha256/><signature/></config>.
    std::string storedConfig() const;
};

// A decimal version exactly as a launcher reads it back from the update
// information: a number, with no blanks around it.
bool isExactVersion(std::string_view text);
// A public key the signature check can use (64 hex digits).
bool isUsablePublicKey(std::string_view publicKeyHex);
// The SHA-256 of the bytes in lowercase hex.
std::string sha256Hex(const rt::Bytes& bytes);
// Bytes (a key, a signature) in lowercase hex.
std::string toHex(const unsigned char* data, size_t size);
