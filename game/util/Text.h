#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <exception>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

// The text form of a value, as the game writes values into log lines and messages: strings as
// they are, a null C string or nullptr as nothing, booleans as "True" and "False", numbers in
// their shortest decimal form, enumerations as their number, errors as their message, an empty
// optional as nothing, and anything else through its stream operator.
template <class T>
std::string ToText(const T& value);

namespace detail {

template <class T>
concept Streamable = requires(std::ostream& os, const T& v) {
    os << v;
};

template <class T>
concept StringLike = std::is_convertible_v<const T&, std::string_view> &&
                     !std::is_same_v<std::decay_t<T>, std::nullptr_t> &&
                     !std::is_pointer_v<std::decay_t<T>>;

template <class T>
std::string NumberText(T value) {
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof(buf), value);
    return std::string(buf, result.ptr);
}

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

}  // namespace detail

template <class T>
std::string ToText(const T& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, std::nullptr_t>) {
        return {};
    } else if constexpr (std::is_same_v<V, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<V, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_same_v<std::decay_t<V>, const char*> ||
                         std::is_same_v<std::decay_t<V>, char*>) {
        const char* text = value;
        return text == nullptr ? std::string{} : std::string(text);
    } else if constexpr (detail::StringLike<V>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_arithmetic_v<V>) {
        return detail::NumberText(value);
    } else if constexpr (std::is_enum_v<V>) {
        return detail::NumberText(static_cast<std::underlying_type_t<V>>(value));
    } else if constexpr (std::is_base_of_v<std::exception, V>) {
        return value.what();
    } else if constexpr (detail::IsOptional<V>::value) {
        return value.has_value() ? ToText(*value) : std::string{};
    } else {
        static_assert(detail::Streamable<V>, "ToText needs a value with a text form");
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

// A message of any printable type, turned into text once where it is passed. Strings are viewed
// rather than copied; they only need to live until the call that takes the message returns.
class Message {
public:
    Message() = default;
    Message(std::nullptr_t) {}
    Message(const char* text) : _view(text == nullptr ? std::string_view{} : text) {}
    Message(std::string_view text) : _view(text) {}
    Message(const std::string& text) : _view(text) {}
    template <class T>
    requires(!std::is_convertible_v<const T&, std::string_view> &&
             !std::is_same_v<std::remove_cvref_t<T>, Message>) Message(const T& value)
        : _owned(ToText(value)), _view(_owned) {}

    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;

    std::string_view text() const { return _view; }

private:
    std::string _owned;
    std::string_view _view;
};

}  // namespace game
