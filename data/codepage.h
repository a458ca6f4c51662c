#pragma once

#include <string>
#include <string_view>

namespace sg8 {

/// The system's bridge between a code page (936, or 950 for text from
/// Traditional Chinese Windows) and UTF-16. ICU provides it on
/// Linux, MultiByteToWideChar/WideCharToMultiByte on Windows.
class CodePageConverter {
public:
    virtual ~CodePageConverter() = default;
    /// The code page's bytes to UTF-16; a byte sequence that isn't in it becomes U+FFFD.
    virtual std::u16string toUtf16(std::string_view gbk) const = 0;
    /// UTF-16 (no lone surrogates) to the code page; a character it can't hold becomes "?".
    virtual std::string fromUtf16(std::u16string_view utf16) const = 0;
};

/// Appends the UTF-8 form of the code point `c` (at most U+10FFFF, no surrogate).
void appendUtf8(std::string& out, char32_t c);

/// The converter of the platform the program was built for: code page 936
/// (GBK), the save file's.
const CodePageConverter& codePage936();
/// Code page 950 (Big5), what Traditional Chinese Windows' programs write; only
/// ever read, from files the user brings.
const CodePageConverter& codePage950();

}  // namespace sg8
