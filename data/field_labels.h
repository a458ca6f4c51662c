#pragma once

// What the editor calls each field it shows, and how many bytes its box lets the
// user type: the one table of these, for the CLI's field names, the CSV header,
// the warnings of `sg8gen set` and `sg8gen check`, and the comparison of versions.

#include "data/catalog.h"
#include "data/fields.h"

#include <array>
#include <string>
#include <string_view>

namespace sg8 {

/// A field the editor shows: the caption of its label (UTF-8, 简体中文: shown
/// through tr, or as fieldDisplayName gives it) and the most bytes
/// of code page 936 text that its box lets the user type (0: no limit).
struct FieldLabel {
    std::string_view field;  ///< the field's name in the field table
    std::string_view label;
    int typingLimit = 0;
};

/// The 32 fields the editor shows, in field order. The id (shown in a caption,
/// never edited) and the opaque fields have no label.
inline constexpr std::array<FieldLabel, 32> kFieldLabels{{
    {"surname", N_("姓"), 3},
    {"givenName", N_("名"), 3},
    {"courtesyName", N_("字号"), 4},
    {"biography", N_("列传"), 300},
    {"portraitId", N_("头像ID")},
    {"illustrationCode", N_("立绘代码")},
    {"modelCode", N_("模型代码")},
    {"modelHelmet", N_("模型头盔")},
    {"modelLeftShoulder", N_("模型左肩")},
    {"modelRightShoulder", N_("模型右肩")},
    {"weaponType", N_("武器类型")},
    {"gender", N_("性别")},
    {"dialogueStyle", N_("对话风格")},
    {"voice", N_("语音")},
    {"relation", N_("关系")},
    {"righteousness", N_("义理")},
    {"birthYear", N_("出生年")},
    {"lifespan", N_("寿命")},
    {"baseStamina", N_("体力")},
    {"baseStrength", N_("武力")},
    {"baseIntelligence", N_("智力")},
    {"battleSkill1", N_("战技一")},
    {"battleSkill2", N_("战技二")},
    {"battleSkill3", N_("战技三")},
    {"strategistSkill", N_("军师技")},
    {"specialSkill1", N_("特技一")},
    {"specialSkill2", N_("特技二")},
    {"management", N_("管理")},
    {"farming", N_("务农")},
    {"commerce", N_("经商")},
    {"craft", N_("技工")},
    {"advisorTrait", N_("辅臣特性")},
}};

/// The label of a field, or nothing for a field the editor doesn't show.
const FieldLabel* fieldLabel(const FieldInfo& field);

/// What a user calls the field, in the current language: its label, or its key
/// where it has none.
std::string_view fieldDisplayName(const FieldInfo& field);

/// How output names a field: by the current language's label with the key after
/// it ("武力（baseStrength）"), or by the key alone (`--keys en`).
enum class FieldNaming { LabelAndKey, Key };
void setFieldNaming(FieldNaming naming);

/// A field's name in output, as setFieldNaming says: "武力（baseStrength）", the
/// key alone for a field the editor doesn't show, or the key alone throughout.
std::string fieldTitle(const FieldInfo& field);

/// The field with this key or this name for the user (as findFieldByLabel takes
/// it), or nullptr: the one lookup of a field a user names. A label is taken in
/// any of the program's languages ("武力", "Strength"; English without regard to
/// case), whichever one the program speaks: a file or a command written in one
/// language works in the others.
const FieldInfo* findFieldByKeyOrLabel(std::string_view name);

/// The field's name for the user, by its index in the field table, in the
/// current language: the editor's label ("武力"), "ID" for the id and "隐藏字段22"
/// and so on for the fields the editor neither shows nor edits; empty for an
/// index outside the table.
std::string_view fieldLabel(int index);

/// The field's name for the user (as fieldLabel(int) gives it) in each of the
/// program's languages: 简体中文, 繁體中文, English.
std::array<std::string_view, 3> fieldLabelsOf(const FieldInfo& field);

/// The field with this name for the user (as fieldLabel(int) gives it in any of
/// the program's languages), or nullptr.
const FieldInfo* findFieldByLabel(std::string_view label);

}  // namespace sg8
