/*
 * Expands a format string in one left-to-right pass, copying plain characters, collapsing doubled
 * braces and replacing placeholders with text already converted by the caller. Inserted values are
 * not scanned again, so braces inside them stay as they are, and values that no placeholder names
 * are ignored. Errors go through BadFormat, which throws, so no partial result is returned.
 */
#include "game/util/Format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace game {

namespace {

[[noreturn]] void BadFormat(std::string_view format, std::string_view why) {
    throw std::invalid_argument("Format \"" + std::string(format) + "\": " + std::string(why));
}

bool IsInteger(std::string_view text) {
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
    }
    // The cast matters because isdigit is undefined for negative char values, which bytes above
    // 0x7F can be.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// "D" followed by an optional minimum digit count, as in "{0:D2}".
std::string ApplySpecifier(std::string_view format, std::string_view specifier,
                           const std::string& value) {
    if (specifier.empty() || (specifier.front() != 'D' && specifier.front() != 'd')) {
        BadFormat(format, "unknown format \"" + std::string(specifier) + "\"");
    }
    // Zero means no padding, which is what a bare "D" gives.
    size_t width = 0;
    const std::string_view digits = specifier.substr(1);
    if (!digits.empty()) {
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), width);
        // The end test rejects trailing text such as "D3x", and the cap of 99 bounds how many
        // zeros a format can ask for.
        if (ec != std::errc{} || end != digits.data() + digits.size() || width > 99) {
            BadFormat(format, "bad digit count in \"" + std::string(specifier) + "\"");
        }
    }
    if (!IsInteger(value)) {
        BadFormat(format, "\"" + value + "\" is not an integer");
    }
    // The sign is set aside so that zeros go after it and do not count it: -7 with D3 gives -007.
    // Longer numbers are never cut.
    const bool negative = value.front() == '-';
    const std::string_view magnitude = std::string_view(value).substr(negative ? 1 : 0);
    std::string out = negative ? "-" : "";
    if (magnitude.size() < width) {
        out.append(width - magnitude.size(), '0');
    }
    out.append(magnitude);
    return out;
}

}  // namespace

std::string FormatList(std::string_view format, std::span<const std::string> values) {
    std::string out;
    out.reserve(format.size());
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // Closing braces that end a placeholder are consumed below, so one met here must be half
        // of a "}}" pair.
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            BadFormat(format, "unmatched '}'");
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // The first closing brace ends the placeholder, so "{{{0}}}" with the value 5 gives "{5}".
        const size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos) {
            BadFormat(format, "unmatched '{'");
        }
        const std::string_view body = format.substr(i + 1, close - i - 1);
        const size_t colon = body.find(':');
        // For "{1:D3}" this takes "1" and leaves "D3" as the specifier. Without a colon, npos
        // makes substr take the whole body.
        const std::string_view indexText = body.substr(0, colon);
        size_t index = 0;
        const auto [end, ec] =
            std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        // The index must be digits alone: "{}", "{-1}" and "{0 }" all fail here.
        if (indexText.empty() || ec != std::errc{} || end != indexText.data() + indexText.size()) {
            BadFormat(format, "bad placeholder {" + std::string(body) + "}");
        }
        if (index >= values.size()) {
            BadFormat(format, "placeholder {" + std::string(body) + "} has no value (" +
                                  std::to_string(values.size()) + " given)");
        }
        // Tests for the colon rather than for an empty specifier, so "{0:}" is rejected as an
        // unknown format.
        if (colon == std::string_view::npos) {
            out.append(values[index]);
        } else {
            out.append(ApplySpecifier(format, body.substr(colon + 1), values[index]));
        }
        i = close + 1;
    }
    return out;
}

}  // namespace game
