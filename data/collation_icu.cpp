/*
 * Builds Chinese sort keys with ICU. Traditional Chinese goes straight to the stroke key. Every
 * other language converts the UTF-8 to UTF-16 and asks ICU's "zh" collator for a sort key, growing
 * the buffer when ICU reports it was too small. When there is no collator or the text can't be
 * converted, the key is the UTF-8 bytes themselves, so sorting falls back to byte order.
 */
#include "data/collation.h"

#include "data/catalog.h"
#include "data/collation_strokes.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <memory>
#include <vector>

namespace sg8 {

namespace {

struct CollatorClose {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

using CollatorHandle = std::unique_ptr<UCollator, CollatorClose>;

CollatorHandle openCollator(const char* locale)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator* made = ucol_open(locale, &status);
    // If the "zh" collator can't be opened, the root collator is tried instead.
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        made = ucol_open("", &status);  // the root order still sorts, if not the language's way
    }
    // A null handle when even the root collator fails; chineseSortKey checks for that.
    return CollatorHandle(U_SUCCESS(status) ? made : nullptr);
}

/// The collator of the pinyin order, made once. ICU collators may be used from
/// several threads at once for reading keys.
UCollator* pinyinCollator()
{
    static const CollatorHandle pinyin = openCollator("zh");
    return pinyin.get();
}

}  // namespace

std::string chineseSortKey(std::string_view utf8) { return chineseSortKey(utf8, currentLanguage()); }

std::string chineseSortKey(std::string_view utf8, Language language)
{
    if (language == Language::TraditionalChinese) return strokeSortKey(utf8);
    UCollator* collator = pinyinCollator();
    // Without a collator, the text's own bytes serve as the key.
    if (!collator) return std::string(utf8);
    // A UTF-8 text never needs more UTF-16 units than it has bytes; the extra unit is for the
    // closing zero.
    std::vector<UChar> utf16(utf8.size() + 1);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    // Invalid UTF-8 becomes U+FFFD instead of failing the conversion.
    u_strFromUTF8WithSub(utf16.data(), static_cast<int32_t>(utf16.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return std::string(utf8);
    // A first guess: a text of 3 units gets 28 bytes.
    std::string key(static_cast<std::size_t>(length) * 4 + 16, '\0');
    for (;;) {
        const int32_t needed = ucol_getSortKey(collator, utf16.data(), length,
                                               reinterpret_cast<uint8_t*>(key.data()),
                                               static_cast<int32_t>(key.size()));
        // ucol_getSortKey returns the length it needs, closing zero included. When that length is
        // larger than the buffer, the buffer grows to exactly that size and the second pass fits.
        if (needed <= static_cast<int32_t>(key.size())) {
            key.resize(needed > 0 ? static_cast<std::size_t>(needed) - 1 : 0);  // without the closing zero
            return key;
        }
        key.resize(static_cast<std::size_t>(needed));
    }
}

}  // namespace sg8
