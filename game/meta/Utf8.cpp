/*
 * Checks UTF-8 and repairs it in place. ScanSequence judges one sequence at a time;
 * ValidSequenceLength reports its length, and Sanitize walks the whole text with it, putting
 * U+FFFD where a sequence is broken.
 */
#include "game/meta/Utf8.h"

namespace metagen {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// How far a sequence starting at s is valid: the full length when it is complete and valid,
// else the length of its maximal valid prefix (at least 1), with complete set to false.
size_t ScanSequence(std::string_view s, bool& complete) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    complete = false;
    if (b0 < 0x80) {
        complete = true;
        return 1;
    }
    size_t need = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        if (b0 == 0xE0) {
            lo = 0xA0;  // no overlong forms
        } else if (b0 == 0xED) {
            hi = 0x9F;  // no surrogates
        }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        if (b0 == 0xF0) {
            lo = 0x90;
        } else if (b0 == 0xF4) {
            hi = 0x8F;  // nothing above U+10FFFF
        }
    } else {
        // 0x80 to 0xC1 and 0xF5 to 0xFF cannot start a sequence, so they count as one bad byte.
        return 1;
    }
    size_t i = 1;
    for (; i <= need; ++i) {
        if (i >= s.size()) {
            return i;
        }
        const auto b = static_cast<unsigned char>(s[i]);
        // Only the second byte has a narrowed range. For E2 82 41 the scan stops at 41 and returns
        // 2, so the letter A survives the repair.
        const unsigned char min = i == 1 ? lo : 0x80;
        const unsigned char max = i == 1 ? hi : 0xBF;
        if (b < min || b > max) {
            return i;
        }
    }
    complete = true;
    return i;
}

}  // namespace

size_t Utf8::ValidSequenceLength(std::string_view s) {
    // Empty and invalid input both give 0, so a caller cannot tell them apart by the result.
    if (s.empty()) {
        return 0;
    }
    bool complete = false;
    const size_t n = ScanSequence(s, complete);
    return complete ? n : 0;
}

void Utf8::Sanitize(std::string& text) {
    // Plain ASCII text returns after this scan, without allocating.
    size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) {
        ++i;
    }
    if (i == text.size()) {
        return;
    }
    std::string out;
    bool repaired = false;
    const std::string_view all(text);
    size_t copied_to = 0;
    while (i < all.size()) {
        bool complete = false;
        const size_t n = ScanSequence(all.substr(i), complete);
        if (!complete) {
            if (!repaired) {
                out.reserve(text.size() + 8);
                repaired = true;
            }
            // Valid stretches are copied in one go up to each break. For 61 FF 62 this appends 61
            // and the replacement, sets copied_to to 2, and leaves 62 for the final append.
            out.append(all.substr(copied_to, i - copied_to));
            out.append(kReplacement);
            copied_to = i + n;
        }
        i += n;
    }
    if (repaired) {
        out.append(all.substr(copied_to));
        text = std::move(out);
    }
}

}  // namespace metagen
