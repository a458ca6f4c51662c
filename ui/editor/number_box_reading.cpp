#include "ui/editor/number_box_reading.h"

#include "data/numbers.h"

#include <string_view>

namespace sg8 {

namespace {

// Whether the text holds nothing but blanks (full-width ones included).
bool isBlank(std::string_view utf8)
{
    constexpr std::string_view kFullWidthSpace = "\u3000";
    while (!utf8.empty()) {
        if (utf8.front() == ' ' || utf8.front() == '\t') {
            utf8.remove_prefix(1);
        } else if (utf8.starts_with(kFullWidthSpace)) {
            utf8.remove_prefix(kFullWidthSpace.size());
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

std::variant<std::int32_t, NumberBoxFault> readNumberBox(const std::string& utf8)
{
    if (isBlank(utf8)) return std::int32_t{0};
    const Result<std::int32_t> whole = parseWholeInt(std::string_view(utf8));
    if (whole.ok()) return whole.value();
    // A number too long for 32 bits is named as such even with more typed after it.
    if (!textToIntIfFits(utf8ToText(ByteString(utf8)))) return NumberBoxFault::TooBig;
    return NumberBoxFault::NotWhole;
}

}  // namespace sg8
