#pragma once

#include "data/catalog.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sg8 {

/// A weapon code of the game and its name. The editor offers one code of each
/// name; the others name the same weapons and only come from files.
struct WeaponCode {
    std::int32_t code;
    std::string_view name;  ///< UTF-8, 简体中文: shown through tr
    bool offeredByEditor;
};

/// The weapon codes 1 to 8, in order.
inline constexpr std::array<WeaponCode, 8> kWeaponCodes{{
    {1, N_("远攻法器"), false},
    {2, N_("远攻法器"), true},
    {3, N_("远射长弓"), false},
    {4, N_("远射长弓"), true},
    {5, N_("单手兵器"), true},
    {6, N_("双手兵器"), false},
    {7, N_("双手兵器"), true},
    {8, N_("长柄兵器"), true},
}};

/// The name of a weapon code in 简体中文 (shown through tr); nothing for a code outside 1 to 8.
inline std::optional<std::string_view> weaponName(std::int32_t code)
{
    for (const WeaponCode& weapon : kWeaponCodes) {
        if (weapon.code == code) return weapon.name;
    }
    return std::nullopt;
}

}  // namespace sg8
