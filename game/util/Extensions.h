#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/util/Stream.h"

namespace game {

// Value, stream and scene helpers shared across the game.
class Extensions {
public:
    static constexpr std::chrono::sys_seconds UnixEpoch{};
    static constexpr size_t kCopyChunk = 8192;

    // (v.x, 0, v.y): a flat 2D offset laid on the ground plane.
    static engine::Vec3 FromXY(const engine::Vec2& v) { return {v.x, 0.0F, v.y}; }
    // (v.x, 0, v.z): v flattened onto the ground plane.
    static engine::Vec3 ToXZ(const engine::Vec3& v) { return {v.x, 0.0F, v.z}; }

    // Copies the rest of src into dest at dest's position and returns the bytes copied.
    // A stream that cannot seek is copied in chunks through Write, which moves dest's position;
    // a seekable one is read straight into dest's storage, which grows to fit and keeps its
    // position. A source that ends before its reported length stops the copy where it ends.
    // Raises std::length_error when the count would not fit an int.
    static int CopyToEx(Stream& src, MemoryStream& dest);

    // Makes ms hold exactly the blen bytes of b from offset, positioned at 0. A range outside
    // b raises std::out_of_range and leaves ms untouched.
    static void SetData(MemoryStream& ms, std::span<const uint8_t> b, int offset, int blen);

    // s with its characters in reverse order. Text is UTF-8 and reversed by whole characters;
    // bytes that are not valid UTF-8 count as one character each.
    static std::string Reverse(std::string_view s);

    // Depth-first search for a transform called name. A child matches only when it is the first
    // child of its parent that the parent's Find(name) reaches, so of two siblings of the same
    // name only the first can be found; a root matches by its own name.
    static engine::Transform* FindRecursive(engine::Transform& current, std::string_view name);

    // Sets layer on obj and everything below it, except that an object on except_layer keeps
    // its layer and stops the walk there. A layer outside 0-31 raises std::out_of_range.
    static void SetLayerRecursive(engine::GameObject& obj, int layer, int except_layer);

    // Seconds since UnixEpoch, with fractions.
    template <class Duration>
    static double ToStamp(std::chrono::sys_time<Duration> instant) {
        return std::chrono::duration<double>(instant - UnixEpoch).count();
    }

    // Whether a failed storage operation failed because the storage is full: errno ENOSPC or
    // EDQUOT, or a Windows result whose low 16 bits are 0x70 (disk full) or 0x27 (handle disk
    // full). Errors that carry no platform code (not a std::system_error) are never "full".
    static bool IsStorageFullException(const std::exception& error);
    static bool IsStorageFullException(const std::error_code& code);
};

}  // namespace game
