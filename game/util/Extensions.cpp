/*
 * Copies bytes between streams, reverses text, walks scene trees and classifies storage errors,
 * with file-local helpers doing much of the work. CopyToEx picks its path by whether the source
 * can seek, and both paths count through AddToCount so that the int result cannot overflow. The
 * exception form of IsStorageFullException unwraps the error code and hands it to the code form,
 * which chooses a test by error category.
 */
#include "game/util/Extensions.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <stdexcept>
#include <vector>

#include "engine/core/Layers.h"
#include "game/util/StorageError.h"

namespace game {

namespace {

void AddToCount(int& count, size_t n) {
    // Compares n with the room left instead of adding first, so nothing overflows; with count at
    // INT_MAX - 5, an n of 6 throws. count must not be negative.
    if (n > static_cast<size_t>(INT_MAX - count)) {
        throw std::length_error("CopyToEx: more bytes than an int can count");
    }
    count += static_cast<int>(n);
}

int CopyInChunks(Stream& src, MemoryStream& dest) {
    std::array<uint8_t, Extensions::kCopyChunk> chunk{};
    int copied = 0;
    for (;;) {
        const size_t n = src.Read(chunk);
        if (n == 0) {
            return copied;
        }
        // Counted before the write, so the chunk that would pass the limit is not written, though
        // earlier chunks stay in dest.
        AddToCount(copied, n);
        dest.Write(std::span<const uint8_t>(chunk.data(), n));
    }
}

int CopyIntoStorage(Stream& src, MemoryStream& dest) {
    const size_t srcLength = src.Length();
    const size_t srcPosition = src.Position();
    // A position at or past the end leaves nothing to copy; the test keeps the unsigned
    // subtraction from wrapping.
    const size_t n = srcPosition < srcLength ? srcLength - srcPosition : 0;
    int copied = 0;
    // Starting from zero, this only checks that n fits an int. It runs before dest is touched and
    // makes the cast on return lossless.
    AddToCount(copied, n);

    const size_t start = dest.Position();
    const size_t oldLength = dest.Length();
    if (start > SIZE_MAX - n) {
        throw std::length_error("CopyToEx: destination too large");
    }
    // The storage must reach start + n before the loop takes subspans of it. Bytes beyond that
    // range are kept when dest is already longer.
    if (oldLength < start + n) {
        dest.SetLength(start + n);
    }
    size_t got = 0;
    while (got < n) {
        // One read may return fewer bytes than asked, so the loop continues from start + got until
        // n is reached or a read gives 0.
        const size_t r = src.Read(dest.GetBuffer().subspan(start + got, n - got));
        if (r == 0) {
            break;  // the source was shorter than it said
        }
        got += r;
    }
    // Takes back the unused growth but never cuts below the old length: with old length 10, start
    // 4 and 8 bytes read, the result is 12; with 3 read it stays 10.
    if (got < n) {
        dest.SetLength(std::max(oldLength, start + got));
        dest.SetPosition(start);
    }
    return static_cast<int>(got);
}

// How many bytes the UTF-8 character starting at s[i] takes; 1 for a byte that starts none.
size_t CharacterLength(std::string_view s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t length = 1;
    // C0, C1 and F5 upwards never start a UTF-8 character, and 80 to BF only continue one, so
    // these keep length 1.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    }
    if (i + length > s.size()) {
        return 1;
    }
    for (size_t k = 1; k < length; ++k) {
        // Continuation bytes have the form 10xxxxxx. If one is missing, the lead byte counts alone
        // and the next byte is examined afresh.
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}

bool FindRecursiveMatches(engine::Transform& current, std::string_view name) {
    // Compares addresses, not names, so a later sibling with the same name fails here.
    if (engine::Transform* parent = current.parent()) {
        return parent->Find(name) == &current;
    }
    return current.gameObject().name() == name;
}

void SetLayerBelow(engine::GameObject& obj, int layer, int except_layer) {
    // Tested before anything is set, so if the starting object is on except_layer, nothing changes
    // at all.
    if (obj.layer() == except_layer) {
        return;
    }
    obj.SetLayer(layer);
    for (const auto& child : obj.children()) {
        SetLayerBelow(*child, layer, except_layer);
    }
}

bool IsWindowsDiskFull(int value) {
    // The mask drops the upper half of a Windows result: 0x80070070 leaves 0x70.
    const unsigned low = static_cast<unsigned>(value) & 0xFFFFU;
    return low == 0x70U || low == 0x27U;  // ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL
}

bool IsPosixDiskFull(int value) {
#ifdef EDQUOT
    if (value == EDQUOT) {
        return true;
    }
#endif
    return value == ENOSPC;
}

}  // namespace

int Extensions::CopyToEx(Stream& src, MemoryStream& dest) {
    return src.CanSeek() ? CopyIntoStorage(src, dest) : CopyInChunks(src, dest);
}

void Extensions::SetData(MemoryStream& ms, std::span<const uint8_t> b, int offset, int blen) {
    // The offset is checked before it is subtracted, so the difference cannot wrap. For a buffer
    // of 10, offset 8 with blen 3 throws as 3 > 2, while offset 10 with blen 0 passes.
    if (offset < 0 || blen < 0 || static_cast<size_t>(offset) > b.size() ||
        static_cast<size_t>(blen) > b.size() - static_cast<size_t>(offset)) {
        throw std::out_of_range("SetData: " + std::to_string(blen) + " bytes from offset " +
                                std::to_string(offset) + " lie outside a buffer of " +
                                std::to_string(b.size()));
    }
    ms.SetLength(0);
    ms.SetPosition(0);
    ms.Write(b.subspan(static_cast<size_t>(offset), static_cast<size_t>(blen)));
    ms.SetPosition(0);
}

std::string Extensions::Reverse(std::string_view s) {
    std::string out(s.size(), '\0');
    // Fills out from the back while reading s from the front. For "aé" (61 C3 A9), end goes 3, 2,
    // 0: "a" lands at index 2 and "é" at 0 with its two bytes in order.
    size_t end = s.size();
    for (size_t i = 0; i < s.size();) {
        const size_t length = CharacterLength(s, i);
        end -= length;
        out.replace(end, length, s.substr(i, length));
        i += length;
    }
    return out;
}

engine::Transform* Extensions::FindRecursive(engine::Transform& current, std::string_view name) {
    if (FindRecursiveMatches(current, name)) {
        return &current;
    }
    for (int i = 0; i < current.childCount(); ++i) {
        if (engine::Transform* found = FindRecursive(current.GetChild(i), name)) {
            return found;
        }
    }
    return nullptr;
}

void Extensions::SetLayerRecursive(engine::GameObject& obj, int layer, int except_layer) {
    if (layer < 0 || layer >= engine::Layers::kCount) {
        throw std::out_of_range("SetLayerRecursive: layer " + std::to_string(layer) +
                                " is outside 0-31");
    }
    SetLayerBelow(obj, layer, except_layer);
}

bool Extensions::IsStorageFullException(const std::error_code& code) {
    const std::error_category& category = code.category();
    if (category == WindowsResultCategory()) {
        return IsWindowsDiskFull(code.value());
    }
#ifdef _WIN32
    if (category == std::system_category()) {
        return IsWindowsDiskFull(code.value());
    }
#else
    if (category == std::system_category() || category == std::generic_category()) {
        return IsPosixDiskFull(code.value());
    }
#endif
    // Other categories are left to the standard mapping of their codes onto portable error
    // conditions.
    return code == std::errc::no_space_on_device;
}

bool Extensions::IsStorageFullException(const std::exception& error) {
    if (const auto* withCode = dynamic_cast<const std::system_error*>(&error)) {
        return IsStorageFullException(withCode->code());
    }
    return false;
}

}  // namespace game
