/*
 * Renders an SVG into a PNG of a fixed pixel size and writes the size and 9-slice border beside
 * it. RasteriseSprite drives the rest: it reads the optional metadata, fills in a missing size
 * from the SVG, checks the border against the final size, draws, and then puts the PNG and the
 * metadata in place. Both outputs go to a ".part" file first and are renamed when complete. The C
 * objects of librsvg and cairo are held by unique_ptr, so the exceptions thrown by Fail release
 * them.
 */
#include "tools/sprites/SpriteRaster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace tools {

namespace {

// An RsvgHandle is a GObject, so it is released by dropping its reference and not by a free
// function of its own.
struct HandleFree {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Marked noreturn so that callers can treat the code after a failed check as reachable only with
// good values.
[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what) {
    throw SpriteError(file.string() + ": " + what);
}

// Takes ownership of the error and frees it, so the caller must not use the pointer afterwards.
// The text is copied first, and trailing spaces and newlines are cut so that it fits on one line
// of output. Null gives "unknown error".
std::string TakeMessage(GError* error) {
    std::string message = error != nullptr ? error->message : "unknown error";
    if (error != nullptr) {
        g_error_free(error);
    }
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    return message;
}

// Accepts 0 as well, which means "not given" for a size and "no border" for an edge. A number such
// as 12.0 is refused, since JSON parses it as a float.
int PositiveInt(const nlohmann::json& v, const std::filesystem::path& file, const char* what) {
    if (!v.is_number_integer() || v.get<int>() < 0) {
        Fail(file, std::string(what) + " must be a whole number of pixels, 0 or more");
    }
    return v.get<int>();
}

void WriteMeta(const std::filesystem::path& file, const SpriteMeta& meta) {
    // nlohmann turns a list of pairs that start with a string into an object, and the inner lists
    // of numbers into arrays, giving {"border":[4,4,4,4],"size":[64,32]}.
    const nlohmann::json out = {
        {"size", {meta.width, meta.height}},
        {"border", {meta.border[0], meta.border[1], meta.border[2], meta.border[3]}}};
    const auto partial = std::filesystem::path(file.string() + ".part");
    {
        std::ofstream stream(partial, std::ios::trunc);
        stream << out.dump() << "\n";
        if (!stream) {
            Fail(file, "cannot be written");
        }
    }
    std::filesystem::rename(partial, file);
}

}  // namespace

// Only the last extension is replaced: "ui/ok.svg" gives "ui/ok.sprite.json", and "ui/a.b.svg"
// gives "ui/a.b.sprite.json".
std::filesystem::path MetaFileOf(const std::filesystem::path& svg) {
    return svg.parent_path() / (svg.stem().string() + ".sprite.json");
}

// Without a metadata file the result is all zeros, which RasteriseSprite takes as "use the SVG's
// size, no border". Whether the border fits is checked there too, because the size may not be
// known until the SVG is loaded.
SpriteMeta ReadSpriteMeta(const std::filesystem::path& svg) {
    SpriteMeta meta;
    const std::filesystem::path file = MetaFileOf(svg);
    if (!std::filesystem::exists(file)) {
        return meta;
    }
    std::ifstream in(file);
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        Fail(file, std::string("is not JSON: ") + e.what());
    }
    if (!json.is_object()) {
        Fail(file, "must be an object with \"size\" and \"border\"");
    }
    for (const auto& [key, value] : json.items()) {
        if (key == "size") {
            if (!value.is_array() || value.size() != 2) {
                Fail(file, "\"size\" must be [width, height]");
            }
            meta.width = PositiveInt(value[0], file, "the width");
            meta.height = PositiveInt(value[1], file, "the height");
        } else if (key == "border") {
            if (!value.is_array() || value.size() != 4) {
                Fail(file, "\"border\" must be [left, bottom, right, top]");
            }
            for (size_t i = 0; i < 4; ++i) {
                meta.border[i] = PositiveInt(value[i], file, "a border");
            }
        } else {
            // Unknown keys are errors, so a misspelt "boarder" is reported instead of silently
            // giving a sprite without a border.
            Fail(file, "unknown key \"" + key + "\" (known: size, border)");
        }
    }
    return meta;
}

void RasteriseSprite(const std::filesystem::path& svg, const std::filesystem::path& png) {
    SpriteMeta meta = ReadSpriteMeta(svg);
    // GLib wants this null on entry to a call that may set it. It is still null at the render call
    // below, because a load that set it has already thrown.
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, HandleFree> handle(rsvg_handle_new_from_file(svg.c_str(), &error));
    if (!handle) {
        Fail(svg, "is not a valid SVG: " + TakeMessage(error));
    }
    double svgW = 0;
    double svgH = 0;
    const bool sized = rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &svgW, &svgH) != 0;
    // One zero is enough to drop both values: a "size" of [64, 0] takes width and height from the
    // SVG. These are rounded to whole pixels, so 23.6 becomes 24, and anything below 1 is refused.
    if (meta.width == 0 || meta.height == 0) {
        if (!sized || svgW < 1 || svgH < 1) {
            Fail(svg,
                 "has no size: give the <svg> element a width and height in pixels, or "
                 "a \"size\" in " +
                     MetaFileOf(svg).filename().string());
        }
        meta.width = static_cast<int>(std::lround(svgW));
        meta.height = static_cast<int>(std::lround(svgH));
    }
    // Opposite edges may meet but not overlap. On a 64 pixel wide sprite, left 32 and right 32
    // pass, while 40 and 30 add up to 70 and fail.
    if (meta.border[0] + meta.border[2] > meta.width ||
        meta.border[1] + meta.border[3] > meta.height) {
        Fail(MetaFileOf(svg),
             "the border (" + std::to_string(meta.border[0]) + ", " +
                 std::to_string(meta.border[1]) + ", " + std::to_string(meta.border[2]) + ", " +
                 std::to_string(meta.border[3]) + ") does not fit the " +
                 std::to_string(meta.width) + "x" + std::to_string(meta.height) + " sprite");
    }

    std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, meta.width, meta.height));
    std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(surface.get()));
    // The viewport covers the whole surface, so the drawing is scaled to the requested size
    // whatever size the SVG declares.
    const RsvgRectangle viewport{0, 0, static_cast<double>(meta.width),
                                 static_cast<double>(meta.height)};
    if (rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error) == 0) {
        Fail(svg, "cannot be drawn: " + TakeMessage(error));
    }
    cairo_surface_flush(surface.get());

    std::filesystem::create_directories(png.parent_path());
    const auto partial = std::filesystem::path(png.string() + ".part");
    if (cairo_surface_write_to_png(surface.get(), partial.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::filesystem::remove(partial);
        Fail(png, "cannot be written");
    }
    std::filesystem::rename(partial, png);
    // By now meta holds the size actually drawn, so the written file has real numbers even where
    // the source gave none.
    WriteMeta(png.parent_path() / (png.stem().string() + ".sprite.json"), meta);
}

}  // namespace tools
