// The signed manifest of an update: the exact text that is signed, the stored
// configuration, and what the check refuses.
#include <gtest/gtest.h>
#include <sodium.h>

#include "utils/UpdateManifest.h"

namespace {

// Has the form of a SHA-256 in lower-case hex, 64 digits, without being the hash of any particular
// file; the manifest checks only its form and signature.
const std::string kHash(64, 'a');

} // namespace

// The signature stands in the stored configuration but not in the signed text, which it could not
// cover.
TEST(LauncherUpdateManifest, TheSignedTextAndTheStoredConfiguration) {
    const UpdateManifest m{"1.35", kHash, "5f"};
    EXPECT_EQ(m.canonicalText(), "zantor-module-manifest-1\nversion=1.35\nsha256=" + kHash + "\n");
    EXPECT_EQ(m.storedConfig(), "<config><version>1.35</version><sha256>" + kHash +
                                    "</sha256><signature>5f</signature></config>");
    // The well-known SHA-256 test vector for "abc".
    EXPECT_EQ(sha256Hex(rt::Bytes{'a', 'b', 'c'}),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(LauncherUpdateManifest, OnlyTheKeysSignatureOverWellFormedFieldsHolds) {
    // sodium_init() returns 1 when the library is already initialised, so only a negative result
    // is a failure.
    ASSERT_GE(sodium_init(), 0);
    unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    const std::string publicKey = toHex(pk, sizeof pk), secretKey = toHex(sk, sizeof sk);
    // Signs whatever fields it is given, malformed ones too, so that a refusal below can be put
    // down to the form of a field.
    auto signedAs = [&](UpdateManifest m) {
        m.signature = m.signWith(secretKey);
        return m;
    };
    const UpdateManifest good = signedAs({"1.35", kHash, ""});
    EXPECT_TRUE(good.verify(publicKey));

    // Keeps the signature made for 1.35, so the text it is checked against no longer matches.
    UpdateManifest otherVersion = good;
    otherVersion.version = "1.36";
    std::string upper = kHash;
    upper[0] = 'A';
    // The four made by signedAs carry a genuine signature and fail on form alone: a line break, an
    // empty version, an upper-case digit, 62 digits instead of 64. The last has a signature one
    // byte short.
    const UpdateManifest cases[] = {
        otherVersion,
        signedAs({"1.35\nsha256=" + kHash, kHash, ""}), // a line break would let fields spill
        signedAs({"", kHash, ""}),
        signedAs({"1.35", upper, ""}),
        signedAs({"1.35", kHash.substr(2), ""}),
        {"1.35", kHash, good.signature.substr(2)},
    };
    for (const auto& m : cases)
        EXPECT_FALSE(m.verify(publicKey)) << m.canonicalText();
    EXPECT_FALSE(good.verify(publicKey.substr(2)));
    EXPECT_FALSE(isUsablePublicKey(""));
    EXPECT_FALSE(isUsablePublicKey(publicKey + "00"));
    // The right length but no hex digits, so a check of the length alone would let it through.
    EXPECT_FALSE(isUsablePublicKey(std::string(64, 'x')));
    EXPECT_TRUE(isUsablePublicKey(publicKey));
}
