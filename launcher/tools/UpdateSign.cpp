// The update server's signing tool: makes the key pair whose public half an
// installation carries (updatePublicKey), and writes the update information for a
// module, with the manifest of its version and SHA-256 signed by the secret half.
//
//   zantor_update_sign keygen SECRET_FILE
//       writes a new secret key (hex, readable by its owner only) and prints the
//       public key
//   zantor_update_sign sign SECRET_FILE MODULE VERSION DOWNLOAD_URL
//       prints the update information offering MODULE as VERSION
#include <sodium.h>

#include <cstdio>
#include <string>

#include "rt/Files.h"
#include "rt/Xml.h"
#include "utils/UpdateManifest.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: zantor_update_sign keygen SECRET_FILE\n"
                         "       zantor_update_sign sign SECRET_FILE MODULE VERSION DOWNLOAD_URL\n");
    return 2;
}

int keygen(const std::string& secretFile) {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    std::string secret = toHex(sk, sizeof sk);
    sodium_memzero(sk, sizeof sk);
    auto saved = rt::saveFile(secretFile, secret + "\n", 0600);
    sodium_memzero(secret.data(), secret.size());
    if (!saved) {
        std::fprintf(stderr, "%s: %s\n", secretFile.c_str(), saved.error().c_str());
        return 1;
    }
    std::printf("%s\n", toHex(pk, sizeof pk).c_str());
    return 0;
}

// The public half of a secret key given in hex; empty when it is none.
std::string publicKeyOf(const std::string& secretHex) {
    unsigned char sk[crypto_sign_SECRETKEYBYTES], pk[crypto_sign_PUBLICKEYBYTES];
    size_t length = 0;
    if (sodium_hex2bin(sk, sizeof sk, secretHex.data(), secretHex.size(), nullptr, &length, nullptr) != 0 ||
        length != sizeof sk)
        return {};
    crypto_sign_ed25519_sk_to_pk(pk, sk);
    sodium_memzero(sk, sizeof sk);
    return toHex(pk, sizeof pk);
}

int sign(const std::string& secretFile, const std::string& moduleFile, const std::string& version,
         const std::string& url) {
    auto secret = rt::readTextFile(secretFile);
    if (!secret) {
        std::fprintf(stderr, "%s: %s\n", secretFile.c_str(), secret.error().c_str());
        return 1;
    }
    while (!secret->empty() && (secret->back() == '\n' || secret->back() == '\r'))
        secret->pop_back();
    auto module = rt::readFile(moduleFile);
    if (!module) {
        std::fprintf(stderr, "%s: %s\n", moduleFile.c_str(), module.error().c_str());
        return 1;
    }
    // Signed exactly as given, so it must be exactly what the launcher reads back.
    if (!isExactVersion(version)) {
        std::fprintf(stderr, "\"%s\": not a decimal version without blanks\n", version.c_str());
        return 1;
    }
    UpdateManifest manifest{version, sha256Hex(*module), ""};
    manifest.signature = manifest.signWith(*secret);
    const std::string publicKey = publicKeyOf(*secret);
    sodium_memzero(secret->data(), secret->size());
    if (manifest.signature.empty() || publicKey.empty()) {
        std::fprintf(stderr, "%s: not a secret key\n", secretFile.c_str());
        return 1;
    }
    rt::XmlRecord info("update");
    info.set("version", manifest.version);
    info.set("downloadURL", url);
    info.set("sha256", manifest.sha256);
    info.set("signature", manifest.signature);
    const std::string text = rt::writeXmlRecord(info);
    // What is printed is checked as a launcher reads it.
    auto read = rt::parseXmlRecord(text);
    if (!read || !UpdateManifest::fromRecord(*read).verify(publicKey)) {
        std::fprintf(stderr, "the update information would not verify as written\n");
        return 1;
    }
    std::printf("%s\n", text.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (sodium_init() < 0) return 1;
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "keygen" && argc == 3) return keygen(argv[2]);
    if (command == "sign" && argc == 6) return sign(argv[2], argv[3], argv[4], argv[5]);
    return usage();
}
