/*
 * Streams data through OpenSSL's AES-128-CBC in both directions, with a key derived from a
 * password and a fixed IV. Encrypt and Decrypt get the key from KeyFor, which asks a process-wide
 * cache before running the slow derivation, and pass it with the IV to the CBC functions. Those
 * set up a context in NewCbc and hand it to RunCipher, the loop both directions share. Output is
 * written chunk by chunk, so when a CipherError comes out of the loop, dst may already hold part
 * of the result.
 */
#include "game/persist/AES.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "game/persist/Digest.h"

#ifndef VARNOLT_SAVE_SALT_KEY
#error "VARNOLT_SAVE_SALT_KEY comes from game/persist/CMakeLists.txt"
#endif
#ifndef VARNOLT_SAVE_IV_KEY
#error "VARNOLT_SAVE_IV_KEY comes from game/persist/CMakeLists.txt"
#endif

namespace game {

const std::string_view AES::SaltKey = VARNOLT_SAVE_SALT_KEY;
const std::string_view AES::VIKey = VARNOLT_SAVE_IV_KEY;

// The minus 1 leaves out the terminating zero that sizeof counts. IV() relies on the length: it
// copies all of VIKey into a 16-byte Block without a check of its own.
static_assert(sizeof(VARNOLT_SAVE_SALT_KEY) - 1 == AES::kBlockSize, "SaltKey is 16 characters");
static_assert(sizeof(VARNOLT_SAVE_IV_KEY) - 1 == AES::kBlockSize, "VIKey is 16 characters");

namespace {

constexpr size_t kChunk = 8192;
// A game uses one password; a few more slots serve tools and tests without letting the cache grow.
constexpr size_t kMaxCachedKeys = 8;

// Takes the oldest error from this thread's OpenSSL queue and clears the rest, so that a later
// failure cannot report a leftover reason. With an empty queue the text is just what.
std::string OpenSslReason(const char* what) {
    std::string text = what;
    if (const unsigned long code = ERR_get_error(); code != 0) {
        char reason[256];
        ERR_error_string_n(code, reason, sizeof(reason));
        text += ": ";
        text += reason;
    }
    ERR_clear_error();
    return text;
}

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

class KeyCache {
public:
    // The key is copied out while the lock is held, so the caller never refers to an entry that a
    // Clear on another thread removes. On a miss key is left untouched.
    bool Find(const Sha256& digest, AES::Key& key) {
        std::lock_guard lock(_mutex);
        const auto it = _keys.find(digest);
        if (it == _keys.end()) {
            return false;
        }
        key = it->second;
        return true;
    }
    void Put(const Sha256& digest, const AES::Key& key) {
        std::lock_guard lock(_mutex);
        // A full cache is emptied, not trimmed: the ninth distinct password leaves only its own
        // key, and the others are derived again when next asked for.
        if (_keys.size() >= kMaxCachedKeys) {
            _keys.clear();
        }
        _keys[digest] = key;
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _keys.clear();
    }

private:
    std::mutex _mutex;
    std::map<Sha256, AES::Key> _keys;
};

// A function-local static is built on first use, and the language makes that safe when several
// threads arrive at once.
KeyCache& Cache() {
    static KeyCache cache;
    return cache;
}

std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// OpenSSL takes these lengths as int, and the public functions return int; a larger size raises
// here instead of turning negative in the cast.
int ToCount(size_t n) {
    if (n > static_cast<size_t>(std::numeric_limits<int>::max())) {
        throw CipherError("AES: more data than a save can hold");
    }
    return static_cast<int>(n);
}

// Runs src through an initialised context into dst. When padZeros, the plain text is completed
// to a whole block with zero bytes before the cipher is finished.
size_t RunCipher(EVP_CIPHER_CTX* ctx, metagen::Stream& src, metagen::Stream& dst, bool padZeros,
                 size_t& consumed) {
    std::vector<uint8_t> in(kChunk);
    // The context can hold back part of a block from one call and release it in the next, so an
    // update may give more bytes than it was fed; one extra block covers that.
    std::vector<uint8_t> out(kChunk + AES::kBlockSize);
    size_t written = 0;
    consumed = 0;
    auto update = [&](const uint8_t* data, size_t n) {
        int outLen = 0;
        if (EVP_CipherUpdate(ctx, out.data(), &outLen, data, static_cast<int>(n)) != 1) {
            throw CipherError(OpenSslReason("AES update failed"));
        }
        dst.Write({out.data(), static_cast<size_t>(outLen)});
        written += static_cast<size_t>(outLen);
    };
    // Reads may be of any size up to kChunk. The context carries an incomplete block over to the
    // next update, so chunks need not be multiples of 16.
    for (size_t n = src.Read(in); n > 0; n = src.Read(in)) {
        update(in.data(), n);
        consumed += n;
    }
    // With 20 plain bytes, 20 % 16 is 4, so 12 zeros are added and 32 bytes come out. A length of
    // 0 or 32 adds nothing, so empty input gives empty output. The zeros are not counted in
    // consumed.
    if (padZeros && consumed % AES::kBlockSize != 0) {
        const std::array<uint8_t, AES::kBlockSize> zeros{};
        update(zeros.data(), AES::kBlockSize - consumed % AES::kBlockSize);
    }
    // With OpenSSL's own padding off, this step has no bytes to add but fails if a partial block
    // is left over. That is how deciphering notices a file cut short.
    int outLen = 0;
    if (EVP_CipherFinal_ex(ctx, out.data(), &outLen) != 1) {
        throw CipherError(OpenSslReason(padZeros ? "AES final block failed"
                                                 : "AES: data is not a whole number of blocks"));
    }
    dst.Write({out.data(), static_cast<size_t>(outLen)});
    written += static_cast<size_t>(outLen);
    return written;
}

CipherCtx NewCbc(const AES::Key& key, const AES::Block& iv, bool encrypt) {
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(),
                                  encrypt ? 1 : 0) != 1) {
        throw CipherError(OpenSslReason("AES init failed"));
    }
    // Padding is ours: zeros on the way in, nothing removed on the way out.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    return ctx;
}

}  // namespace

// Password, salt, iteration count, hash and output length all shape the key, so changing any of
// them leaves existing saves undecipherable.
AES::Key AES::DeriveKey(std::string_view password, std::span<const uint8_t> salt, int iterations) {
    Key key{};
    if (PKCS5_PBKDF2_HMAC(password.data(), ToCount(password.size()), salt.data(),
                          ToCount(salt.size()), iterations, EVP_sha1(),
                          static_cast<int>(key.size()), key.data()) != 1) {
        throw CipherError(OpenSslReason("PBKDF2 failed"));
    }
    return key;
}

// The cache is not locked between Find and Put. Two threads may derive the same key at once, which
// costs time but no correctness, as both store the same bytes.
AES::Key AES::KeyFor(std::string_view password) {
    const Sha256 digest = Sha256Of(password);
    Key key{};
    if (Cache().Find(digest, key)) {
        return key;
    }
    key = DeriveKey(password, Bytes(SaltKey));
    Cache().Put(digest, key);
    return key;
}

void AES::ClearKeyCache() {
    Cache().Clear();
}

AES::Block AES::IV() {
    Block iv{};
    const auto bytes = Bytes(VIKey);
    std::copy(bytes.begin(), bytes.end(), iv.begin());
    return iv;
}

// Returns the plain size without the zeros: 20 for the 20-byte example, although 32 bytes were
// written.
int AES::EncryptCbc(const Key& key, const Block& iv, metagen::Stream& src, metagen::Stream& dst) {
    CipherCtx ctx = NewCbc(key, iv, true);
    size_t consumed = 0;
    RunCipher(ctx.get(), src, dst, true, consumed);
    return ToCount(consumed);
}

int AES::DecryptCbc(const Key& key, const Block& iv, metagen::Stream& src, metagen::Stream& dst) {
    CipherCtx ctx = NewCbc(key, iv, false);
    size_t consumed = 0;
    return ToCount(RunCipher(ctx.get(), src, dst, false, consumed));
}

int AES::Encrypt(metagen::Stream& src, metagen::Stream& dst, std::string_view password) {
    return EncryptCbc(KeyFor(password), IV(), src, dst);
}

int AES::Decrypt(metagen::Stream& src, metagen::Stream& dst, std::string_view password) {
    return DecryptCbc(KeyFor(password), IV(), src, dst);
}

}  // namespace game
