#pragma once

// What the general list shows of a general, and the count of generals: the same
// texts in the main window and in `sg8gen list`.

#include "data/catalog.h"
#include "data/general.h"
#include "data/text.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sg8 {

/// The headers of the general list's ten columns, left to right (UTF-8, 简体中文:
/// shown through tr).
inline constexpr std::array<std::string_view, 10> kGeneralColumnHeaders{
    "ID", N_("武将"), N_("字号"), N_("性别"), N_("寿命"), N_("体力"), N_("武力"), N_("智力"), N_("义理"), N_("武器类型"),
};

/// The list's name of a weapon code in the current language; a code outside 1 to
/// 8 shows as the number itself.
Text weaponText(std::int32_t weaponType);

/// "男" for 1, "女" for 2 (in the current language); any other value shows as the number itself.
Text genderText(std::int32_t gender);

/// The ten cells of a general's row, in UTF-8, columns 0 to 9. Texts show their
/// exact characters, also those code page 936 can't hold.
std::array<std::string, 10> generalRowCells(const CustomGeneral& general);

/// " 总武将数：<n>个", with one leading blank, in the current language.
Text countLabelText(std::int32_t count);

}  // namespace sg8
