/*
 * Checks the save cipher against published vectors, one pinned save and round trips of many
 * lengths. Small helpers turn hex text into bytes and wrap the stream calls, so a test can pass
 * vectors in and compare vectors out. The vector test hands over key and IV directly; the password
 * tests go through the derived and cached key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/meta/MemoryStream.h"
#include "game/persist/AES.h"

namespace game {
namespace {

// Takes two digits per byte, so "2b7e" gives 0x2b and 0x7e. The loop condition leaves out a lone
// digit at the end.
std::vector<uint8_t> Hex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Copies exactly as many bytes as the array holds. The text must supply at least that many, or the
// copy would run past the vector; further bytes are ignored.
template <class Array>
Array ArrayOf(const std::string& hex) {
    Array a{};
    const auto bytes = Hex(hex);
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(a.size()), a.begin());
    return a;
}

// When read is given, it receives the count returned by AES::Encrypt. The tests expect the plain
// length there, before padding.
std::vector<uint8_t> Encrypt(const std::vector<uint8_t>& plain, const std::string& password,
                             int* read = nullptr) {
    metagen::MemoryStream src(plain);
    metagen::MemoryStream dst;
    const int n = AES::Encrypt(src, dst, password);
    if (read != nullptr) {
        *read = n;
    }
    return dst.ToArray();
}

// The returned count is checked here against the bytes produced, so each round trip verifies it
// too. The padding zeros are still in the result.
std::vector<uint8_t> Decrypt(const std::vector<uint8_t>& cipher, const std::string& password) {
    metagen::MemoryStream src(cipher);
    metagen::MemoryStream dst;
    const int n = AES::Decrypt(src, dst, password);
    EXPECT_EQ(static_cast<size_t>(n), dst.Length());
    return dst.ToArray();
}

// NIST SP 800-38A, F.2.1 and F.2.2 (CBC-AES128).
TEST(AesTest, CbcMatchesTheNistVectorBothWays) {
    const auto key = ArrayOf<AES::Key>("2b7e151628aed2a6abf7158809cf4f3c");
    const auto iv = ArrayOf<AES::Block>("000102030405060708090a0b0c0d0e0f");
    // These 64 bytes are four whole blocks, so no padding is added and both directions report 64.
    const auto plain =
        Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
            "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const auto cipher =
        Hex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
            "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");

    metagen::MemoryStream plainIn(plain);
    metagen::MemoryStream cipherOut;
    EXPECT_EQ(AES::EncryptCbc(key, iv, plainIn, cipherOut), 64);
    EXPECT_EQ(cipherOut.ToArray(), cipher);

    // Deciphering starts from the published cipher text and not from cipherOut, so matching
    // mistakes in the two directions cannot cancel out.
    metagen::MemoryStream cipherIn(cipher);
    metagen::MemoryStream plainOut;
    EXPECT_EQ(AES::DecryptCbc(key, iv, cipherIn, plainOut), 64);
    EXPECT_EQ(plainOut.ToArray(), plain);
}

// RFC 6070 (PBKDF2-HMAC-SHA1); the save key is the first 16 bytes of the output.
TEST(AesTest, KeyDerivationMatchesRfc6070) {
    struct Case {
        int iterations;
        const char* derived;
    };
    const std::string salt = "salt";
    const std::vector<uint8_t> saltBytes(salt.begin(), salt.end());
    // One iteration yields the first HMAC result alone, two bring in the XOR of successive
    // results, and 4096 covers a long chain.
    for (const Case& c :
         {Case{1, "0c60c80f961f0e71f3a9b524af601206"}, Case{2, "ea6c014dc72d6f8ccd1ed92ace1d41f0"},
          Case{4096, "4b007901b765489abead49d926f721d0"}}) {
        EXPECT_EQ(AES::DeriveKey("password", saltBytes, c.iterations), ArrayOf<AES::Key>(c.derived))
            << c.iterations << " iterations";
    }
}

// Pins the whole file format with the shipped build settings: the default DataSave (57 bytes)
// enciphered under a known password, as computed independently with the openssl command line
// (openssl kdf ... PBKDF2 and openssl enc -aes-128-cbc -nopad over the zero-padded bytes).
TEST(AesTest, DefaultSaveEnciphersToThePinnedBytes) {
    // The pinned bytes depend on the salt and IV set for the build, so another pair skips the test
    // instead of failing it.
    if (AES::SaltKey != "Vq7rN2xKp9LwT4mZ" || AES::VIKey != "h3JcR8sYe1UbG6dA") {
        GTEST_SKIP() << "built with other save keys";
    }
    const std::string game = "96a09200a0929090940000909200ca000000009291a093a0a0009190";
    // One leading byte and the same 28-byte state twice make 1 + 28 + 28 = 57 bytes, which pad to
    // the 64 bytes expected below.
    const auto plain = Hex("92" + game + game);
    ASSERT_EQ(plain.size(), 57U);
    int read = 0;
    EXPECT_EQ(Encrypt(plain, "0123456789abcdef", &read),
              Hex("10bc6f40501044611467ab74ea9a435274da763cb24c3da069b73dc5783c56e2"
                  "98cef7008d469f6574586f870c92e73df34dd19e221f232785bd39c886cec23e"));
    EXPECT_EQ(read, 57);
}

TEST(AesTest, PadsWithZerosToWholeBlocksAndKeepsThemOnTheWayBack) {
    struct Case {
        size_t plain;
        size_t cipher;
    };
    // The lengths sit on both sides of block edges: 15 and 16 fill one block, 17 needs two, and
    // 20001 rounds up to 1251 blocks, or 20016 bytes. Empty input stays empty, and a whole number
    // of blocks gains no extra one.
    for (const Case& c : {Case{0, 0}, Case{1, 16}, Case{15, 16}, Case{16, 16}, Case{17, 32},
                          Case{57, 64}, Case{64, 64}, Case{20000, 20000}, Case{20001, 20016}}) {
        std::vector<uint8_t> plain(c.plain);
        for (size_t i = 0; i < plain.size(); ++i) {
            // The pattern repeats only after 256 bytes, so neighbouring blocks differ and a
            // swapped or repeated one would show.
            plain[i] = static_cast<uint8_t>(i * 31 + 7);
        }
        int read = 0;
        const auto cipher = Encrypt(plain, "secret", &read);
        EXPECT_EQ(cipher.size(), c.cipher) << c.plain << " plain bytes";
        EXPECT_EQ(static_cast<size_t>(read), c.plain);

        std::vector<uint8_t> expected = plain;
        // Padding is not removed: 17 plain bytes come back as 32, the last 15 of them zero. A
        // reader has to accept such a tail.
        expected.resize(c.cipher, 0);
        EXPECT_EQ(Decrypt(cipher, "secret"), expected) << c.plain << " plain bytes";
    }
}

TEST(AesTest, PartialBlockCannotBeDeciphered) {
    // Forty bytes encipher to 48. Cuts at 1 and 15 leave no whole block, while 33 leaves two whole
    // blocks and one stray byte.
    const auto cipher = Encrypt(std::vector<uint8_t>(40, 1), "secret");
    for (size_t cut : {size_t{1}, size_t{15}, size_t{33}}) {
        std::vector<uint8_t> damaged(cipher.begin(),
                                     cipher.begin() + static_cast<std::ptrdiff_t>(cut));
        metagen::MemoryStream src(damaged);
        metagen::MemoryStream dst;
        EXPECT_THROW(AES::Decrypt(src, dst, "secret"), CipherError) << cut << " bytes";
    }
}

TEST(AesTest, CachedKeyIsTheDerivedKeyForEachPassword) {
    const std::vector<uint8_t> salt(AES::SaltKey.begin(), AES::SaltKey.end());
    // Starting empty keeps keys left by other tests out of the first round.
    AES::ClearKeyCache();
    // More passwords than the cache holds, twice over: a hit must never return another's key.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 20; ++i) {
            const std::string password = "device-" + std::to_string(i);
            EXPECT_EQ(AES::KeyFor(password), AES::DeriveKey(password, salt)) << password;
        }
    }
    const std::vector<uint8_t> plain(100, 9);
    EXPECT_NE(Encrypt(plain, "one"), Encrypt(plain, "two"));
    // 100 bytes round up to seven blocks, 112 bytes.
    EXPECT_EQ(Decrypt(Encrypt(plain, "one"), "one").size(), 112U);
}

}  // namespace
}  // namespace game
