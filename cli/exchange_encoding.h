#pragma once

#include "data/codepage.h"
#include "data/error.h"

#include <optional>
#include <string>
#include <string_view>

namespace sg8::cli {

/// What a text file read for import was in, and its text in UTF-8: the file's
/// own bytes after `byteOrderMark` bytes where it was UTF-8, else `converted`.
struct DecodedText {
    std::string encoding;  ///< "UTF-8", "带 BOM 的 UTF-8", "UTF-16（小端，带 BOM）", "GBK（代码页 936）"…
    std::size_t byteOrderMark = 0;
    std::optional<std::string> converted;
    /// The code page the text was in (GBK or Big5), whose missing characters a
    /// spreadsheet wrote as "?"; nullptr for UTF-8 and UTF-16, which hold them all.
    const CodePageConverter* codePage = nullptr;

    std::string_view utf8(std::string_view bytes) const
    {
        return converted ? std::string_view(*converted) : bytes.substr(byteOrderMark);
    }
};

/// Reads a spreadsheet's text as Excel and WPS save it on Chinese Windows:
/// UTF-8 with or without a byte-order mark, UTF-16 with a byte-order mark, and
/// text that isn't UTF-8 as code page 936 (GBK, Simplified Chinese Windows) or
/// 950 (Big5, Traditional Chinese Windows), whichever reads as Chinese. Text that is mostly UTF-8 with a few
/// bytes that aren't stays UTF-8, so that the reader can name the field that
/// holds them. An error when they are none of these.
Result<DecodedText> decodeSpreadsheetText(std::string_view bytes);

/// The encoding of a spreadsheet's text that is read as it is, without
/// converting: UTF-8 with a byte-order mark (by the text's first bytes, `start`),
/// or without one where the whole text is well-formed UTF-8. Nothing for any
/// other: decodeSpreadsheetText then reads the whole text.
/// Text that is all ASCII without a byte-order mark is taken as what a
/// spreadsheet writes in a code page that holds no Chinese (Windows-1252 on
/// English Windows): its code page is then one that holds ASCII alone.
std::optional<DecodedText> utf8SpreadsheetText(std::string_view start, bool wellFormedUtf8, bool ascii = false);

/// A code page that holds ASCII alone: every other character is "?".
const CodePageConverter& asciiCodePage();

}  // namespace sg8::cli
