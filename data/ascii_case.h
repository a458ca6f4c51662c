#pragma once

#include <string_view>

namespace sg8 {

/// True when the two are the same but for the case of the ASCII letters A to Z
/// (key names, locale names, English labels); any other byte must match exactly.
constexpr bool equalIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace sg8
