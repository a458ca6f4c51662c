#include "cli/spreadsheet_damage.h"

#include "data/catalog.h"
#include "data/field_value_check.h"
#include "data/utf8_sequence.h"

#include <algorithm>

namespace sg8::cli {
namespace {

/// A number as a spreadsheet writes it, reduced to its value: ±0.digits × 10^exponent.
struct Decimal {
    bool negative = false;
    std::string digits;    ///< no leading or trailing zeros; empty for zero
    int exponent = 0;
    std::size_t shown = 0;  ///< significant digits written (trailing zeros of a whole number not counted)
    bool leadingZero = false;
    bool scientific = false;
    bool grouped = false;

    bool sameValue(const Decimal& other) const
    {
        return digits == other.digits && (digits.empty() || (negative == other.negative && exponent == other.exponent));
    }
};

/// The number a text spells, with thousands separators only where `allowGroups`; nothing for any other text.
std::optional<Decimal> decimalIn(std::string_view text, bool allowGroups)
{
    Decimal number;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) number.negative = text[at++] == '-';
    std::string mantissa;
    std::size_t wholeDigits = 0;
    std::size_t group = 0;  // digits since the last separator
    bool separators = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            mantissa += c;
            ++group;
        } else if (c == ',' && allowGroups && !mantissa.empty() && (separators ? group == 3 : group <= 3)) {
            separators = true;
            group = 0;
        } else {
            break;
        }
    }
    if (separators && group != 3) return std::nullopt;
    number.grouped = separators;
    wholeDigits = mantissa.size();
    bool point = false;
    if (at < text.size() && text[at] == '.') {
        point = true;
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) mantissa += text[at];
    }
    if (mantissa.empty()) return std::nullopt;
    int exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        number.scientific = true;
        ++at;
        bool negativeExponent = false;
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) negativeExponent = text[at++] == '-';
        const std::size_t start = at;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && exponent < 100000; ++at) {
            exponent = exponent * 10 + (text[at] - '0');
        }
        if (at == start) return std::nullopt;
        if (negativeExponent) exponent = -exponent;
    }
    if (at != text.size()) return std::nullopt;
    number.leadingZero = wholeDigits > 1 && mantissa[0] == '0';
    const std::size_t firstDigit = mantissa.find_first_not_of('0');
    if (firstDigit == std::string::npos) return number;
    number.digits = mantissa.substr(firstDigit);
    number.exponent = static_cast<int>(wholeDigits) - static_cast<int>(firstDigit) + exponent;
    const bool wholeOnly = !point && !number.scientific;
    number.digits.erase(number.digits.find_last_not_of('0') + 1);
    number.shown = wholeOnly ? number.digits.size() : mantissa.size() - firstDigit;
    return number;
}

/// `number` rounded half up to `count` significant digits.
Decimal rounded(Decimal number, std::size_t count)
{
    if (number.digits.size() <= count) return number;
    const bool up = number.digits[count] >= '5';
    number.digits.resize(count);
    if (up) {
        std::size_t i = count;
        while (i > 0 && number.digits[i - 1] == '9') number.digits[--i] = '0';
        if (i == 0) {
            number.digits.insert(number.digits.begin(), '1');
            ++number.exponent;
        } else {
            ++number.digits[i - 1];
        }
    }
    number.digits.erase(number.digits.find_last_not_of('0') + 1);
    return number;
}

/// How a number became another form of itself, or nothing.
std::optional<std::string> numberDamage(std::string_view saved, std::string_view sheet)
{
    const std::optional<Decimal> before = decimalIn(saved, false);
    const std::optional<Decimal> after = decimalIn(sheet, true);
    if (!before || !after) return std::nullopt;
    // A spreadsheet drops leading zeros; it never adds them.
    if (after->leadingZero && !before->leadingZero) return std::nullopt;
    if (before->sameValue(*after)) {
        if (before->leadingZero && !after->leadingZero) return std::string(tr("开头的 0 被去掉了"));
        if (after->scientific) return std::string(tr("被改写成了科学计数法"));
        if (after->grouped) return std::string(tr("加上了千位分隔符"));
        return std::string(tr("被改写成了另一种数字写法"));
    }
    // A spreadsheet keeps at most 15 digits of a number, and its scientific form
    // shows fewer: a value that is the saved one cut to those digits is that one.
    const std::size_t kept = after->shown;
    if (kept == 0 || kept >= before->digits.size()) return std::nullopt;
    // Written out in full, a whole number loses digits only beyond a float's 15;
    // a fraction is shown to the digits that fit the cell, six or more.
    const bool fraction = before->exponent < static_cast<int>(before->digits.size());
    if (!after->scientific && before->digits.size() <= 15 && !(fraction && kept >= 6)) return std::nullopt;
    if (!rounded(*before, kept).sameValue(*after)) return std::nullopt;
    return after->scientific ? trf("被改写成了科学计数法，只留下 {1} 位有效数字", {std::to_string(kept)})
                             : trf("被当作数字四舍五入到了 {1} 位有效数字", {std::to_string(kept)});
}

/// Whether `sheet` is `saved` with characters the code page lacks replaced as the
/// code page replaces them; a character beyond U+FFFF as "??" where `pairs`.
bool lostCharacters(std::string_view saved, std::string_view sheet, const CodePageConverter& codePage, bool pairs)
{
    bool replaced = false;
    std::size_t j = 0;
    for (std::size_t at = 0; at < saved.size();) {
        const std::size_t length = std::max<std::size_t>(1, utf8SequenceLength(saved, at));
        const std::string_view character = saved.substr(at, length);
        at += length;
        if (sheet.substr(j).starts_with(character)) {
            j += length;
            continue;
        }
        if (length < 2 || utf8SequenceLength(character, 0) != length) return false;
        char32_t c = static_cast<unsigned char>(character[0]) & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(character[k]) & 0x3F);
        if (codePageHolds(codePage, c)) return false;
        const std::string_view stands = pairs && c >= 0x10000 ? "??" : "?";
        if (!sheet.substr(j).starts_with(stands)) return false;
        j += stands.size();
        replaced = true;
    }
    return replaced && j == sheet.size();
}

std::string withLfLineEnds(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

}  // namespace

bool lostToCodePage(std::string_view saved, std::string_view sheet, const CodePageConverter& codePage)
{
    return sheet.find('?') != std::string_view::npos &&
           (lostCharacters(saved, sheet, codePage, false) || lostCharacters(saved, sheet, codePage, true));
}

std::optional<std::string> spreadsheetDamage(std::string_view saved, std::string_view sheet,
                                             const CodePageConverter* sheetCodePage)
{
    if (saved == sheet) return std::nullopt;
    if (std::optional<std::string> number = numberDamage(saved, sheet)) return number;
    if (sheetCodePage && lostToCodePage(saved, sheet, *sheetCodePage)) {
        return std::string(tr("表格的编码没有的字符变成了“?”"));
    }
    if (saved.find('\r') != std::string_view::npos || sheet.find('\r') != std::string_view::npos) {
        if (withLfLineEnds(saved) == withLfLineEnds(sheet)) return std::string(tr("换行符变了（CR LF 与 LF）"));
    }
    return std::nullopt;
}

}  // namespace sg8::cli
