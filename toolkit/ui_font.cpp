/*
 * Builds the ordered font list: six Latin faces lead only for English, and the three Chinese faces
 * are appended for every language, so every list ends with them.
 */
#include "toolkit/ui_font.h"

namespace sg8 {

std::vector<std::string_view> uiFontFamilies(Language language)
{
    std::vector<std::string_view> families;
    if (language == Language::English) {
        families = {"Segoe UI", "Tahoma", "Arial", "Liberation Sans", "Nimbus Sans", "DejaVu Sans"};
    }
    for (std::string_view chinese : {"Microsoft YaHei", "SimSun", "WenQuanYi Micro Hei"}) families.push_back(chinese);
    return families;
}

}  // namespace sg8
