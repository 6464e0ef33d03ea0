#pragma once

#include <string>
#include <string_view>

namespace metagen {

// UTF-8 checks for text that comes from outside data.
class Utf8 {
public:
    // Length in bytes of the valid UTF-8 sequence at the start of s, or 0 when s starts with
    // an invalid one (overlong forms, surrogates and code points above U+10FFFF are invalid).
    static size_t ValidSequenceLength(std::string_view s);
    // Replaces each maximal invalid subpart with U+FFFD, as a strict UTF-8 decoder would;
    // valid text is left as it is.
    static void Sanitize(std::string& text);
};

}  // namespace metagen
