#include <gtest/gtest.h>

#include "game/meta/Utf8.h"

namespace {

TEST(Utf8, SanitizeReplacesEachMaximalInvalidSubpart) {
    const std::string r = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"a\xFF"
         "b",
         "a" + r + "b"},
        {"\x80\x80", r + r},                  // lone continuation bytes
        {"\xC0\xAF", r + r},                  // overlong slash
        {"\xE0\x80\x80", r + r + r},          // overlong three-byte form
        {"\xED\xA0\x80", r + r + r},          // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
        {"\xE2\x82", r},                      // cut short at the end
        {"\xE2\x82"
         "x",
         r + "x"},  // cut short before ASCII
        {"\xF0\x9F\x98", r},
    };
    for (const auto& [in, out] : cases) {
        std::string text = in;
        metagen::Utf8::Sanitize(text);
        EXPECT_EQ(text, out);
    }
}

}  // namespace
