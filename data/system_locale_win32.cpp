#include "data/language.h"

#include <windows.h>

namespace sg8 {

std::string systemUiLocale()
{
    // The language of Windows' own menus and dialogs, which the user chose.
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    const int length = LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name,
                                        LOCALE_NAME_MAX_LENGTH, 0);
    std::string locale;
    for (int i = 0; i + 1 < length; ++i) locale += static_cast<char>(name[i] < 0x80 ? name[i] : '?');
    return locale;
}

}  // namespace sg8
