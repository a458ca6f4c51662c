/*
 * Builds Chinese sort keys with the Windows API. Traditional Chinese goes to the stroke key. Other
 * languages convert the UTF-8 to UTF-16 with MultiByteToWideChar, then call LCMapStringEx twice
 * for zh-CN: first to learn the key's size, then to fill it. Trailing zero bytes are stripped from
 * the key.
 */
#include "data/collation.h"

#include "data/catalog.h"
#include "data/collation_strokes.h"

#include <windows.h>

#include <vector>

namespace sg8 {

std::string chineseSortKey(std::string_view utf8) { return chineseSortKey(utf8, currentLanguage()); }

std::string chineseSortKey(std::string_view utf8, Language language)
{
    if (language == Language::TraditionalChinese) return strokeSortKey(utf8);
    // An empty text gives an empty key.
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    const int wide = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    // When the text can't be converted, its own bytes serve as the key.
    if (wide <= 0) return std::string(utf8);
    std::vector<wchar_t> text(static_cast<std::size_t>(wide));
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), wide);
    // zh-CN sorts by pinyin by default; the key is a byte string (LCMAP_SORTKEY).
    const wchar_t* const locale = L"zh-CN";
    // With no buffer, the call returns the number of bytes the key needs.
    const int needed = LCMapStringEx(locale, LCMAP_SORTKEY, text.data(), wide, nullptr, 0, nullptr, nullptr, 0);
    if (needed <= 0) return std::string(utf8);
    std::string key(static_cast<std::size_t>(needed), '\0');
    LCMapStringEx(locale, LCMAP_SORTKEY, text.data(), wide, reinterpret_cast<LPWSTR>(key.data()), needed, nullptr,
                  nullptr, 0);
    while (!key.empty() && key.back() == '\0') key.pop_back();
    return key;
}

}  // namespace sg8
