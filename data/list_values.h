#pragma once

// The values that the editor's drop-down lists can show, per field: the one
// place that knows them, for the editor's lists and for `sg8gen check`.

#include "data/catalog.h"
#include "data/weapons.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sg8 {

/// One item of a drop-down list: the value it stands for and its text (UTF-8).
struct ListItem {
    std::int32_t value;
    std::string_view text;  ///< 简体中文: shown through tr
};

/// A field shown in a drop-down list, with the list's items in their order.
struct FieldList {
    std::string_view field;  ///< the field's name in the field table
    std::span<const ListItem> items;

    /// Whether one of the items stands for `value`.
    constexpr bool shows(std::int32_t value) const
    {
        for (const ListItem& item : items) {
            if (item.value == value) return true;
        }
        return false;
    }
};

inline constexpr std::array<ListItem, 2> kGenderItems{{{1, N_("男")}, {2, N_("女")}}};

inline constexpr std::array<ListItem, 9> kDialogueStyleItems{{
    {1, N_("懦弱")}, {2, N_("聪颖")}, {3, N_("大智")}, {4, N_("冲动")}, {5, N_("善战")},
    {6, N_("智取")}, {7, N_("武夫")}, {8, N_("豪杰")}, {9, N_("万能")},
}};

/// The weapon codes the editor offers, one of each name, in code order.
inline constexpr std::array<ListItem, 5> kWeaponTypeItems = [] {
    std::array<ListItem, 5> items{};
    std::size_t next = 0;
    for (const WeaponCode& weapon : kWeaponCodes) {
        if (weapon.offeredByEditor) items[next++] = {weapon.code, weapon.name};
    }
    return items;
}();

/// management, farming, commerce and craft.
inline constexpr std::array<ListItem, 3> kAbilityItems{{{0, N_("缺")}, {1, N_("平")}, {2, N_("良")}}};

inline constexpr std::array<ListItem, 4> kAdvisorTraitItems{{{0, N_("无")}, {1, N_("内政")}, {2, N_("人事")}, {3, N_("谋略")}}};

/// Every field the editor shows in a drop-down list, in field order.
inline constexpr std::array<FieldList, 8> kFieldLists{{
    {"weaponType", kWeaponTypeItems},
    {"gender", kGenderItems},
    {"dialogueStyle", kDialogueStyleItems},
    {"management", kAbilityItems},
    {"farming", kAbilityItems},
    {"commerce", kAbilityItems},
    {"craft", kAbilityItems},
    {"advisorTrait", kAdvisorTraitItems},
}};

/// The list of the field with this name; nothing for a field not shown in a list.
constexpr const FieldList* fieldList(std::string_view field)
{
    for (const FieldList& list : kFieldLists) {
        if (list.field == field) return &list;
    }
    return nullptr;
}

/// The name the general list gives a value of a field it shows by name (gender,
/// weaponType), in the current language; nothing for a value it shows as a
/// number, and for other fields.
inline std::optional<std::string_view> mainListName(std::string_view field, std::int32_t value)
{
    if (field == "weaponType") {
        if (const std::optional<std::string_view> name = weaponName(value)) return tr(*name);
    }
    if (field == "gender") {
        for (const ListItem& item : kGenderItems) {
            if (item.value == value) return tr(item.text);
        }
    }
    return std::nullopt;
}

/// The text of the item a drop-down list adds for a value none of its items
/// stands for: the general list's name of the value with the number,
/// "远攻法器（1）", or else "其他（99）".
inline std::string extraItemText(std::string_view field, std::int32_t value)
{
    const std::optional<std::string_view> name = mainListName(field, value);
    return trf("{1}（{2}）", {name ? *name : tr("其他"), std::to_string(value)});
}

}  // namespace sg8
