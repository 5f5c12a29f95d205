#pragma once
// White space in data text (numbers, enum lists): the C locale's, whatever the process locale.

#include <string_view>

namespace engine {

/// ' ', '\t', '\n', '\v', '\f' or '\r'.
constexpr bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/// `text` without the white space at either end.
constexpr std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace engine
