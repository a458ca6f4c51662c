#include "cli/exchange_encoding.h"

#include "cli/exchange.h"
#include "data/catalog.h"
#include "data/codepage.h"

#include <algorithm>
#include <string_view>

namespace sg8::cli {
namespace {

Error plainError(std::string message)
{
    Error error;
    error.message = std::move(message);
    return error;
}

/// UTF-16 code units to UTF-8; an error at the first lone surrogate.
Result<std::string> utf16ToUtf8(const std::u16string& units)
{
    std::string out;
    out.reserve(units.size() * 3 / 2);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            return plainError(trf("第 {1} 个 UTF-16 单元是不成对的代理项，不是有效的 UTF-16 文本", {std::to_string(i + 1)}));
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

/// Whether bytes that aren't UTF-8 outnumber the multi-byte UTF-8 characters:
/// GBK text is nearly all of the first kind, a UTF-8 file with a stray byte of the second.
bool mostlyNotUtf8(std::string_view bytes)
{
    std::size_t valid = 0;
    std::size_t invalid = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        std::size_t length = 2;
        while (length <= 4 && !isValidUtf8(bytes.substr(at, length))) ++length;
        if (length <= 4 && at + length <= bytes.size()) {
            ++valid;
            at += length;
        } else {
            ++invalid;
            ++at;
        }
    }
    return invalid > valid;
}

/// How much a decoded text looks like ordinary Chinese: its Han characters and
/// full-width punctuation, less what a text in the other code page decodes to
/// (kana, Greek, Cyrillic, box drawing, private use).
long chineseTextScore(std::u16string_view text)
{
    long score = 0;
    for (const char16_t c : text) {
        if (c < 0x80) continue;
        const bool han = c >= 0x4E00 && c <= 0x9FFF;
        const bool punctuation = (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
        score += han || punctuation ? 1 : -1;
    }
    return score;
}

}  // namespace

const CodePageConverter& asciiCodePage()
{
    class AsciiOnly final : public CodePageConverter {
    public:
        std::u16string toUtf16(std::string_view bytes) const override
        {
            std::u16string out;
            for (const char c : bytes) out += static_cast<unsigned char>(c) < 0x80 ? static_cast<char16_t>(c) : u'\uFFFD';
            return out;
        }
        std::string fromUtf16(std::u16string_view utf16) const override
        {
            std::string out;
            for (std::size_t i = 0; i < utf16.size(); ++i) {
                const char16_t unit = utf16[i];
                out += unit < 0x80 ? static_cast<char>(unit) : '?';
                if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size()) ++i;  // one "?" for a pair
            }
            return out;
        }
    };
    static const AsciiOnly converter;
    return converter;
}

std::optional<DecodedText> utf8SpreadsheetText(std::string_view start, bool wellFormedUtf8, bool ascii)
{
    if (start.starts_with("\xEF\xBB\xBF")) return DecodedText{std::string(tr("带 BOM 的 UTF-8")), 3, std::nullopt, nullptr};
    if (wellFormedUtf8) return DecodedText{"UTF-8", 0, std::nullopt, ascii ? &asciiCodePage() : nullptr};
    return std::nullopt;
}

Result<DecodedText> decodeSpreadsheetText(std::string_view bytes)
{
    const std::string_view view = bytes;
    if (std::optional<DecodedText> utf8 = utf8SpreadsheetText(view, false)) return *utf8;
    const bool little = view.starts_with("\xFF\xFE");
    if (little || view.starts_with("\xFE\xFF")) {
        if (bytes.size() % 2 != 0) return plainError(trf("UTF-16 文本的字节数应为偶数，却是 {1}", {std::to_string(bytes.size())}));
        std::u16string units;
        units.reserve(bytes.size() / 2 - 1);
        for (std::size_t i = 2; i < bytes.size(); i += 2) {
            const auto first = static_cast<unsigned char>(bytes[i]);
            const auto second = static_cast<unsigned char>(bytes[i + 1]);
            units += static_cast<char16_t>(little ? first | (second << 8) : (first << 8) | second);
        }
        Result<std::string> utf8 = utf16ToUtf8(units);
        if (!utf8) return utf8.error();
        return DecodedText{std::string(little ? tr("UTF-16（小端，带 BOM）") : tr("UTF-16（大端，带 BOM）")), 0, std::move(utf8.value()), nullptr};
    }
    if (isValidUtf8(view) || !mostlyNotUtf8(view)) {
        const bool ascii = std::all_of(view.begin(), view.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        return *utf8SpreadsheetText({}, true, ascii);
    }
    if (view.find('\0') != std::string_view::npos) return plainError(std::string(tr("含有零字节，不是文本文件")));
    // Simplified Chinese Windows writes GBK, Traditional Chinese Windows Big5. A
    // text in one is often valid in the other too, so the reading that gives more
    // ordinary Chinese text wins; where both do alike, the reader's own script.
    const std::u16string gbk = codePage936().toUtf16(view);
    const std::u16string big5 = codePage950().toUtf16(view);
    const bool gbkValid = gbk.find(u'\uFFFD') == std::u16string::npos;
    const bool big5Valid = big5.find(u'\uFFFD') == std::u16string::npos;
    if (!gbkValid && !big5Valid) {
        return plainError(std::string(tr("既不是 UTF-8、UTF-16 也不是 GBK 文本（请在电子表格中另存为“CSV UTF-8”）")));
    }
    const long gbkScore = gbkValid ? chineseTextScore(gbk) : -1;
    const long big5Score = big5Valid ? chineseTextScore(big5) : -1;
    const bool readBig5 = big5Score > gbkScore ||
                          (big5Score == gbkScore && currentLanguage() == Language::TraditionalChinese);
    Result<std::string> utf8 = utf16ToUtf8(readBig5 ? big5 : gbk);
    if (!utf8) return utf8.error();
    return DecodedText{std::string(readBig5 ? tr("Big5（代码页 950）") : tr("GBK（代码页 936）")), 0,
                       std::move(utf8.value()), readBig5 ? &codePage950() : &codePage936()};
}

}  // namespace sg8::cli
