#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// A rectangle of an atlas in pixels, rows counted from the top.
struct AtlasRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The pixels behind a UI texture, kept on the CPU and packed shelf by shelf: each new region
// goes on the current row while it fits, else on a new row below. The image grows downwards
// (doubling its height up to maxHeight) when a region fits nowhere, so regions already given
// keep their pixel positions; texture coordinates are taken from the current size at draw
// time. The rows changed since the last upload are tracked for the renderer.
class AtlasImage {
public:
    AtlasImage(int width, int height, int maxHeight, int channels);

    int width() const { return _width; }
    int height() const { return _height; }
    int channels() const { return _channels; }
    const std::vector<uint8_t>& pixels() const { return _pixels; }

    // Room for width x height pixels with padding empty pixels around it; none when even
    // the largest image has no room left.
    std::optional<AtlasRegion> Allocate(int width, int height, int padding = 1);
    // Copies rows of source (tightly packed, channels() bytes a pixel) into region.
    void Write(const AtlasRegion& region, const uint8_t* source);

    // Bumped each time the image grows: the GPU copy must be made anew.
    int generation() const { return _generation; }
    // Rows [dirtyBegin, dirtyEnd) changed since ClearDirty; empty when dirtyBegin >= dirtyEnd.
    int dirtyBegin() const { return _dirtyBegin; }
    int dirtyEnd() const { return _dirtyEnd; }
    void ClearDirty();

private:
    void MarkDirty(int begin, int end);
    bool Grow();

    int _width;
    int _height;
    int _maxHeight;
    int _channels;
    std::vector<uint8_t> _pixels;
    int _shelfX = 0;
    int _shelfY = 0;
    int _shelfHeight = 0;
    int _generation = 0;
    int _dirtyBegin = 0;
    int _dirtyEnd = 0;
};

}  // namespace engine
