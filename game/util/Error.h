#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "game/util/Format.h"

namespace game {

// What a failed check raises: the check's message, or the default one.
class CheckError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Checks that raise CheckError when their condition is false and do nothing otherwise. The
// message form carries the text as it is; the format form fills "{0}", "{1}", ... with the
// values' text forms (see Format). Assert and Verify behave the same; the configuration uses
// Verify, so that its failures read as data errors rather than programming errors.
class Error {
public:
    static constexpr std::string_view kDefaultMessage = "Check failed";

    static void Assert(bool condition) { Check(condition, kDefaultMessage); }
    static void Assert(bool condition, std::string_view msg) { Check(condition, msg); }
    template <class First, class... Rest>
    static void Assert(bool condition, std::string_view fmt, const First& first,
                       const Rest&... rest) {
        if (!condition) {
            throw CheckError(Format(fmt, first, rest...));
        }
    }

    static void Verify(bool condition) { Check(condition, kDefaultMessage); }
    static void Verify(bool condition, std::string_view msg) { Check(condition, msg); }
    template <class First, class... Rest>
    static void Verify(bool condition, std::string_view fmt, const First& first,
                       const Rest&... rest) {
        if (!condition) {
            throw CheckError(Format(fmt, first, rest...));
        }
    }

private:
    static void Check(bool condition, std::string_view msg) {
        if (!condition) {
            throw CheckError(std::string(msg));
        }
    }
};

}  // namespace game
