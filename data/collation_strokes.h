#pragma once

#include <string>
#include <string_view>

namespace sg8 {

/// The first and the last character of kStrokeTable.
inline constexpr char32_t kStrokeTableFirst = 0x3400;
inline constexpr char32_t kStrokeTableLast = 0x9FFF;

/// The stroke counts of the Chinese characters from kStrokeTableFirst to
/// kStrokeTableLast, one digit each (made from ICU's Traditional Chinese collation
/// by scripts/make-stroke-table.sh; see there for the digits).
extern const char kStrokeTable[];

/// The stroke count of a Chinese character, Simplified or Traditional; 0 for a
/// character the table doesn't count.
int strokeCount(char32_t c);

/// The sort key of a UTF-8 text by strokes, the same on every system: character
/// by character, Chinese characters first, by stroke count and then by code point
/// (which keeps characters of one radical together); Chinese characters the table
/// doesn't count after them by code point; then every other character by code
/// point, ASCII letters without case. Bytes that are no UTF-8 count as U+FFFD.
std::string strokeSortKey(std::string_view utf8);

}  // namespace sg8
