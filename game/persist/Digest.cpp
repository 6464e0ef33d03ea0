/*
 * Hashes text with OpenSSL's one-shot digest call and can spell the result in hex; a failed hash
 * raises std::runtime_error.
 */
#include "game/persist/Digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace game {

Sha256 Sha256Of(std::string_view text) {
    Sha256 digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != digest.size()) {
        throw std::runtime_error("SHA-256 failed");
    }
    return digest;
}

std::string Sha256Hex(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    const Sha256 digest = Sha256Of(text);
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (const uint8_t b : digest) {
        // High half first, leading zero kept: 0x0A becomes "0a", so the text always has 64 digits.
        hex.push_back(kHex[b >> 4]);
        hex.push_back(kHex[b & 0xF]);
    }
    return hex;
}

}  // namespace game
