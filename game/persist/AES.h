#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

#include "game/meta/Stream.h"

namespace game {

// A cipher or key derivation failure, with OpenSSL's reason when it gave one.
class CipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The save file cipher: AES-128-CBC under a key derived from a password by PBKDF2-HMAC-SHA1
// (1000 iterations, salt SaltKey), with the fixed IV VIKey. The plain text is padded with zero
// bytes up to a whole block; deciphering removes nothing, and the record reader stops before
// the padding.
//
// Deriving a key costs a thousand HMAC rounds, so keys are kept in a small cache keyed by a
// SHA-256 digest of the password (the password itself is never kept).
class AES {
public:
    static constexpr int KeyLength = 128;
    static constexpr size_t kBlockSize = 16;
    static constexpr int kIterations = 1000;
    // Build settings (see game/persist/CMakeLists.txt); every save file depends on them.
    static const std::string_view SaltKey;
    static const std::string_view VIKey;

    using Key = std::array<uint8_t, KeyLength / 8>;
    using Block = std::array<uint8_t, kBlockSize>;

    // Enciphers everything from src's position to its end into dst at its position; returns the
    // number of plain bytes read. Raises CipherError.
    static int Encrypt(metagen::Stream& src, metagen::Stream& dst, std::string_view password);
    // Deciphers everything from src's position to its end into dst; returns the bytes written
    // (padding included). Input that is not a whole number of blocks raises CipherError.
    static int Decrypt(metagen::Stream& src, metagen::Stream& dst, std::string_view password);

    // The building blocks, exposed so that the format can be checked against published vectors.
    static Key DeriveKey(std::string_view password, std::span<const uint8_t> salt,
                         int iterations = kIterations);
    // The key of password with SaltKey, from the cache when it was derived before.
    static Key KeyFor(std::string_view password);
    static void ClearKeyCache();
    static int EncryptCbc(const Key& key, const Block& iv, metagen::Stream& src,
                          metagen::Stream& dst);
    static int DecryptCbc(const Key& key, const Block& iv, metagen::Stream& src,
                          metagen::Stream& dst);
    static Block IV();
};

}  // namespace game
