/*
 * Checks a value a user gives for a general's field, and reads a field's number from typed text.
 * Text values go through typingLimitProblem, a NUL search and charactersOutsideCodePage. That last
 * one decodes the UTF-8 with codePointAt and tests each character with codePageHolds. Int values
 * go through listValueProblem. generalValueProblems runs these checks over kFields, and
 * fieldNumberFromText tries list texts, then kItemWords, then a plain number.
 */
#include "data/field_value_check.h"

#include "data/ascii_case.h"
#include "data/catalog.h"
#include "data/field_labels.h"
#include "data/language.h"
#include "data/numbers.h"
#include "data/utf8_sequence.h"

#include <array>

namespace sg8 {
namespace {

// The order in which fieldNumberFromText tries the languages; the first list item whose text
// matches in any of them wins.
constexpr std::array<Language, 3> kLanguages{Language::SimplifiedChinese, Language::TraditionalChinese,
                                             Language::English};

/// Other words for a list's items than their texts, in any language.
struct ItemWord {
    std::string_view field;
    std::string_view word;
    std::int32_t value;
};
// These words must match exactly, not ignoring case. Each counts only for the field it names, and
// only after every list text has failed.
constexpr std::array<ItemWord, 2> kItemWords{{
    {"gender", "男性", 1},
    {"gender", "女性", 2},
}};

/// The code point of the well-formed UTF-8 sequence of `length` bytes at `at`.
char32_t codePointAt(std::string_view utf8, std::size_t at, std::size_t length)
{
    // Needs a well-formed sequence of 1 to 4 bytes. The lead byte keeps 7 − length payload bits:
    // C3 A9 gives C3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
    const auto lead = static_cast<unsigned char>(utf8[at]);
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[at + k]) & 0x3F);
    return c;
}

std::u16string utf16Of(char32_t c)
{
    // Above U+FFFF the result is a surrogate pair: U+1F600 − 0x10000 = 0xF600, whose top ten bits
    // 0x3D and low ten bits 0x200 give D83D DE00.
    if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
    return {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)), static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
}

/// Up to three characters of the text that code page 936 can't hold, "😀、한", or empty.
std::string charactersOutsideCodePage(std::string_view utf8)
{
    // Bytes that start no valid sequence are skipped silently, and ASCII is never reported.
    // Scanning stops at three distinct characters; a repeat is spotted by searching the joined
    // text.
    std::string found;
    int count = 0;
    for (std::size_t at = 0; at < utf8.size() && count < 3;) {
        const std::size_t length = utf8SequenceLength(utf8, at);
        if (length == 0) {
            ++at;
            continue;
        }
        const char32_t c = codePointAt(utf8, at, length);
        if (c >= 0x80 && !codePageHolds(codePage936(), c)) {
            const std::string_view character = utf8.substr(at, length);
            if (found.find(character) == std::string::npos) {
                found = found.empty() ? std::string(character) : trf("{1}、{2}", {found, character});
                ++count;
            }
        }
        at += length;
    }
    return found;
}

}  // namespace

// An empty list gives an empty string. The separator goes through trf, so it follows the current
// language.
std::string listedValues(const FieldList& list)
{
    std::string values;
    for (const ListItem& item : list.items) {
        const std::string value = std::to_string(item.value) + " " + std::string(tr(item.text));
        values = values.empty() ? value : trf("{1}、{2}", {values, value});
    }
    return values;
}

std::optional<std::string> listValueProblem(const FieldInfo& field, std::int32_t value)
{
    const FieldList* list = fieldList(field.name);
    if (!list || list->shows(value)) return std::nullopt;
    return trf("是 {1}，编辑器的列表中没有这个值（列表中的值：{2}）", {std::to_string(value), listedValues(*list)});
}

std::optional<std::string> typingLimitProblem(const FieldInfo& field, const GeneralText& text)
{
    const FieldLabel* label = fieldLabel(field);
    // A field with no label, or with a typingLimit of 0, has no limit.
    if (!label || label->typingLimit == 0) return std::nullopt;
    // Cheap test first: a text of no more UTF-8 bytes than the limit is no longer in code page 936.
    if (text.utf8View().size() <= static_cast<std::size_t>(label->typingLimit)) return std::nullopt;
    const std::size_t bytes = text.text().size();
    if (bytes <= static_cast<std::size_t>(label->typingLimit)) return std::nullopt;
    return trf("有 {1} 字节，编辑器原来的输入框只为 {2} 字节而设",
               {std::to_string(bytes), std::to_string(label->typingLimit)});
}

bool codePageHolds(const CodePageConverter& converter, char32_t c)
{
    if (c < 0x80) return true;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    const std::u16string units = utf16Of(c);
    const std::string bytes = converter.fromUtf16(units);
    // The character is held only when conversion gives bytes, those bytes are not a lone "?", and
    // they convert back to the same units. ASCII returned above, so a real "?" never reaches this
    // line.
    return !bytes.empty() && bytes != "?" && converter.toUtf16(bytes) == units;
}

std::vector<std::string> intValueProblems(const FieldInfo& field, std::int32_t value)
{
    std::vector<std::string> problems;
    if (std::optional<std::string> problem = listValueProblem(field, value)) problems.push_back(std::move(*problem));
    return problems;
}

std::vector<std::string> textValueProblems(const FieldInfo& field, std::string_view utf8)
{
    std::vector<std::string> problems;
    if (std::optional<std::string> problem = typingLimitProblem(field, GeneralText::fromUtf8(utf8))) {
        problems.push_back(std::move(*problem));
    }
    if (utf8.find('\0') != std::string_view::npos) {
        problems.push_back(std::string(tr("含有 NUL 字符（U+0000），游戏读到那里就当文本已结束")));
    }
    if (const std::string outside = charactersOutsideCodePage(utf8); !outside.empty()) {
        problems.push_back(trf("含有游戏的代码页（GBK）没有的字符：{1}，游戏中显示不出来", {outside}));
    }
    return problems;
}

std::vector<std::string> generalValueProblems(const CustomGeneral& general, const CustomGeneral* before)
{
    std::vector<std::string> problems;
    for (const FieldInfo& field : kFields) {
        // The id and the opaque fields are never checked.
        if (field.index == 0 || field.opaque) continue;
        std::vector<std::string> found;
        if (field.kind == FieldKind::Int) {
            const std::int32_t value = general.intField(field.index);
            // Given before, an unchanged value is skipped even when it has a problem.
            if (before && before->intField(field.index) == value) continue;
            found = intValueProblems(field, value);
        } else {
            const GeneralText& text = general.textField(field.index);
            if (before && before->textField(field.index) == text) continue;
            found = textValueProblems(field, text.utf8View());
        }
        for (const std::string& problem : found) problems.push_back(trf("{1}的新值{2}", {fieldTitle(field), problem}));
    }
    return problems;
}

Result<std::int32_t> fieldNumberFromText(const FieldInfo& field, std::string_view utf8)
{
    // An empty text, or one of only spaces and tabs, is 0 for every field, before any list lookup.
    const std::size_t first = utf8.find_first_not_of(" \t");
    if (first == std::string_view::npos) return 0;
    const FieldList* list = fieldList(field.name);
    if (list) {
        // The trimmed word serves only the list and item-word matches; parseWholeInt below still
        // gets the untrimmed text.
        const std::string_view word = utf8.substr(first, utf8.find_last_not_of(" \t") + 1 - first);
        for (const ListItem& item : list->items) {
            for (const Language language : kLanguages) {
                bool found = false;
                // Only ASCII case is ignored: "male" matches "Male", but Chinese text must match
                // exactly.
                if (equalIgnoringAsciiCase(word, translationIn(language, item.text, found))) return item.value;
            }
        }
        for (const ItemWord& other : kItemWords) {
            if (other.field == field.name && other.word == word) return other.value;
        }
    }
    Result<std::int32_t> number = parseWholeInt(utf8);
    // A number the list lacks is still returned, and listValueProblem reports it separately. Only
    // a failed parse for a list field gets the allowed values appended to its message.
    if (number || !list) return number;
    Error error = number.error();
    error.message = trf("{1}；可用的值：{2}", {error.message, listedValues(*list)});
    return error;
}

}  // namespace sg8
