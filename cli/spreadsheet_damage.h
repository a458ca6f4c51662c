#pragma once

#include "data/codepage.h"

#include <optional>
#include <string>
#include <string_view>

namespace sg8::cli {

/// How a spreadsheet seems to have damaged the save's text `saved` into the
/// sheet's text `sheet`, in words ("开头的 0 被去掉了"), or nothing when the two
/// are the same or differ in a way no spreadsheet makes. The damages known:
/// - characters the sheet's code page (`sheetCodePage`: GBK or Big5; nullptr for
///   a Unicode sheet) lacks, each turned into "?" (one beyond U+FFFF into "?" or "??");
/// - a number's leading zeros dropped ("007" → "7");
/// - a number rewritten in another form of the same value: scientific
///   ("1E3" → "1.00E+03"), with thousands separators ("1234567" → "1,234,567"),
///   or other digits after the point ("1.50" → "1.5");
/// - a number rounded: to the digits a scientific form shows ("123456789012" →
///   "1.23457E+11"), or a long digit string kept as a float's 15 digits
///   ("123456789012345678" → "123456789012346000");
/// - line ends changed between CR LF and LF.
std::optional<std::string> spreadsheetDamage(std::string_view saved, std::string_view sheet,
                                             const CodePageConverter* sheetCodePage);

/// Whether `sheet` is `saved` with one or more characters that `codePage` lacks
/// written as "?" (one beyond U+FFFF as "?" or "??"), as a spreadsheet saves text in a code page.
bool lostToCodePage(std::string_view saved, std::string_view sheet, const CodePageConverter& codePage);

}  // namespace sg8::cli
