#pragma once

// What the editor calls each field it shows, and how many bytes its box lets the
// user type: the one table of these, for the CLI's field names, the CSV header,
// the warnings of `sg8gen set` and `sg8gen check`, and the comparison of versions.

#include "data/fields.h"

#include <array>
#include <string_view>

namespace sg8 {

/// A field the editor shows: the caption of its label (UTF-8) and the most bytes
/// of code page 936 text that its box lets the user type (0: no limit).
struct FieldLabel {
    std::string_view field;  ///< the field's name in the field table
    std::string_view label;
    int typingLimit = 0;
};

/// The 32 fields the editor shows, in field order. The id (shown in a caption,
/// never edited) and the opaque fields have no label.
inline constexpr std::array<FieldLabel, 32> kFieldLabels{{
    {"surname", "姓", 3},
    {"givenName", "名", 3},
    {"courtesyName", "字号", 4},
    {"biography", "列传", 300},
    {"portraitId", "头像ID"},
    {"illustrationCode", "立绘代码"},
    {"modelCode", "模型代码"},
    {"modelHelmet", "模型头盔"},
    {"modelLeftShoulder", "模型左肩"},
    {"modelRightShoulder", "模型右肩"},
    {"weaponType", "武器类型"},
    {"gender", "性别"},
    {"dialogueStyle", "对话风格"},
    {"voice", "语音"},
    {"relation", "关系"},
    {"righteousness", "义理"},
    {"birthYear", "出生年"},
    {"lifespan", "寿命"},
    {"baseStamina", "体力"},
    {"baseStrength", "武力"},
    {"baseIntelligence", "智力"},
    {"battleSkill1", "战技一"},
    {"battleSkill2", "战技二"},
    {"battleSkill3", "战技三"},
    {"strategistSkill", "军师技"},
    {"specialSkill1", "特技一"},
    {"specialSkill2", "特技二"},
    {"management", "管理"},
    {"farming", "务农"},
    {"commerce", "经商"},
    {"craft", "技工"},
    {"advisorTrait", "辅臣特性"},
}};

/// The label of a field, or nothing for a field the editor doesn't show.
const FieldLabel* fieldLabel(const FieldInfo& field);

/// What a user calls the field: its label, or its key where it has none.
std::string_view fieldDisplayName(const FieldInfo& field);

/// The field with this key or this label, or nullptr.
const FieldInfo* findFieldByKeyOrLabel(std::string_view name);

/// The field's name for the user, by its index in the field table: the editor's
/// label ("武力"), "ID" for the id and "隐藏字段22" and so on for the fields the
/// editor neither shows nor edits; empty for an index outside the table.
std::string_view fieldLabel(int index);

/// The field with this name for the user (as fieldLabel(int) gives it), or nullptr.
const FieldInfo* findFieldByLabel(std::string_view label);

}  // namespace sg8
