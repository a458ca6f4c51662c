#include "data/language.h"

#include <cstdlib>

namespace sg8 {

std::string systemUiLocale()
{
    // As gettext reads them: LANGUAGE is a list of languages in order of choice.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string locale(value);
        return locale.substr(0, locale.find(':'));
    }
    return "C";
}

}  // namespace sg8
