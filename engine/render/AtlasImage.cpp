/*
 * Packs rectangles into a CPU pixel buffer row by row, growing it downwards on demand. Callers
 * Allocate a region and then Write its pixels; both growth and writing widen one dirty row range,
 * which stays until ClearDirty.
 */
#include "engine/render/AtlasImage.h"

#include <algorithm>
#include <cstring>

namespace engine {

AtlasImage::AtlasImage(int width, int height, int maxHeight, int channels)
    : _width(width),
      _height(height),
      _maxHeight(std::max(height, maxHeight)),
      _channels(channels),
      _pixels(static_cast<size_t>(width) * height * channels, 0) {
    // Every row of a new image still awaits its first upload.
    MarkDirty(0, _height);
}

std::optional<AtlasRegion> AtlasImage::Allocate(int width, int height, int padding) {
    const int w = width + 2 * padding;
    const int h = height + 2 * padding;
    // Refused before the shelf moves, as no amount of growth could make it fit.
    if (w > _width || h > _maxHeight) {
        return std::nullopt;
    }
    // At width 256 with the shelf filled to 250, a padded width of 12 reaches 262 and opens a new
    // shelf below the tallest region so far.
    if (_shelfX + w > _width) {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    while (_shelfY + h > _height) {
        if (!Grow()) {
            return std::nullopt;
        }
    }
    const AtlasRegion region{_shelfX + padding, _shelfY + padding, width, height};
    _shelfX += w;
    _shelfHeight = std::max(_shelfHeight, h);
    return region;
}

bool AtlasImage::Grow() {
    if (_height >= _maxHeight) {
        return false;
    }
    _height = std::min(_height * 2, _maxHeight);
    // The width never changes, so existing rows keep their offsets and the new zeroed rows follow
    // them.
    _pixels.resize(static_cast<size_t>(_width) * _height * _channels, 0);
    ++_generation;
    MarkDirty(0, _height);
    return true;
}

void AtlasImage::Write(const AtlasRegion& region, const uint8_t* source) {
    const auto rowBytes = static_cast<size_t>(region.width) * _channels;
    for (int row = 0; row < region.height; ++row) {
        uint8_t* to =
            _pixels.data() + (static_cast<size_t>(region.y + row) * _width + region.x) * _channels;
        std::memcpy(to, source + static_cast<size_t>(row) * rowBytes, rowBytes);
    }
    MarkDirty(region.y, region.y + region.height);
}

void AtlasImage::MarkDirty(int begin, int end) {
    // An empty range is replaced, not merged: after ClearDirty, marking 40 to 52 must not stretch
    // back to row 0.
    if (_dirtyBegin >= _dirtyEnd) {
        _dirtyBegin = begin;
        _dirtyEnd = end;
        return;
    }
    _dirtyBegin = std::min(_dirtyBegin, begin);
    _dirtyEnd = std::max(_dirtyEnd, end);
}

void AtlasImage::ClearDirty() {
    _dirtyBegin = 0;
    _dirtyEnd = 0;
}

}  // namespace engine
