/*
 * Maps each edited general field to its editor control and converts between a field's stored
 * integer and a list control's selection. kEditorBindings pairs a field name with a control's
 * design name and a FieldControl rule, and fieldIndexOf resolves that name through findField.
 * designedSelection and itemForValue turn a stored value into a list item, and valueOfSelection
 * turns a picked item back into a value. deathYearText builds the death-year caption from birth
 * year and lifespan.
 */
#include "ui/editor/editor_mapping.h"

#include "data/catalog.h"
#include "data/field_labels.h"
#include "data/fields.h"
#include "data/weapons.h"

#include <stdexcept>
#include <string>

namespace sg8 {

// The editor fills and reads back controls in this order. Every field string must name an entry in
// the field table, or fieldIndexOf throws when the editor opens.
const std::array<EditorBinding, 32> kEditorBindings{{
    {"surname", "编辑框_姓", FieldControl::TextBox},
    {"givenName", "编辑框_名", FieldControl::TextBox},
    {"courtesyName", "编辑框_字号", FieldControl::TextBox},
    {"biography", "编辑框_列传", FieldControl::TextBox},
    {"portraitId", "编辑框_头像", FieldControl::NumberBox},
    {"illustrationCode", "编辑框_立绘", FieldControl::TextBox},
    {"modelCode", "编辑框_模型", FieldControl::TextBox},
    {"modelHelmet", "编辑框_模型头盔", FieldControl::TextBox},
    {"modelLeftShoulder", "编辑框_模型肩膀左", FieldControl::TextBox},
    {"modelRightShoulder", "编辑框_模型肩膀右", FieldControl::TextBox},
    {"weaponType", "组合框_武器", FieldControl::WeaponList},
    {"gender", "组合框_性别", FieldControl::ListFromOne},
    {"voice", "编辑框_语音", FieldControl::TextBox},
    {"dialogueStyle", "组合框_对话", FieldControl::ListFromOne},
    {"relation", "编辑框_关系", FieldControl::NumberBox},
    {"righteousness", "编辑框_义理", FieldControl::NumberBox},
    {"birthYear", "编辑框_出生年", FieldControl::NumberBox},
    {"lifespan", "编辑框_寿命", FieldControl::NumberBox},
    {"baseStamina", "编辑框_基础体力", FieldControl::NumberBox},
    {"baseStrength", "编辑框_基础武力", FieldControl::NumberBox},
    {"baseIntelligence", "编辑框_基础智力", FieldControl::NumberBox},
    {"battleSkill1", "编辑框_战技1", FieldControl::NumberBox},
    {"battleSkill2", "编辑框_战技2", FieldControl::NumberBox},
    {"battleSkill3", "编辑框_战技3", FieldControl::NumberBox},
    {"strategistSkill", "编辑框_军师技", FieldControl::NumberBox},
    {"specialSkill1", "编辑框_特技1", FieldControl::NumberBox},
    {"specialSkill2", "编辑框_特技2", FieldControl::NumberBox},
    {"management", "组合框_管理", FieldControl::ListFromZero},
    {"farming", "组合框_务农", FieldControl::ListFromZero},
    {"commerce", "组合框_经商", FieldControl::ListFromZero},
    {"craft", "组合框_技工", FieldControl::ListFromZero},
    {"advisorTrait", "组合框_辅臣特性", FieldControl::ListFromZero},
}};

int fieldIndexOf(const EditorBinding& binding)
{
    const FieldInfo* field = findField(binding.field);
    // A binding that names no field is a programming error, so it throws std::logic_error instead
    // of returning a sentinel index.
    if (!field) throw std::logic_error("no field named " + std::string(binding.field));
    return field->index;
}

std::string_view editorLabel(const EditorBinding& binding) { return tr(fieldLabel(fieldIndexOf(binding))); }

// Only weapons the editor offers are counted, so the index skips the others in kWeaponCodes. If
// the first two codes are offered and the third is not, the fourth code gets index 2. A code that
// is absent or not offered gives -1.
std::int32_t weaponComboIndex(std::int32_t weaponType)
{
    std::int32_t index = 0;
    for (const WeaponCode& weapon : kWeaponCodes) {
        if (!weapon.offeredByEditor) continue;
        if (weapon.code == weaponType) return index;
        ++index;
    }
    return -1;
}

std::int64_t designedSelection(FieldControl how, std::int32_t value)
{
    switch (how) {
    // The value is widened to 64 bits so that subtracting 1 from INT32_MIN cannot overflow. A
    // value of 1 selects item 0, and 0 gives -1, meaning no selection.
    case FieldControl::ListFromOne: return std::int64_t{value} - 1;
    case FieldControl::WeaponList: return weaponComboIndex(value);
    case FieldControl::ListFromZero: return value;
    case FieldControl::TextBox:
    // Text and number boxes have no list selection and fall through to -1.
    case FieldControl::NumberBox: break;
    }
    return -1;
}

std::optional<int> itemForValue(FieldControl how, std::int32_t value, int itemCount)
{
    const std::int64_t index = designedSelection(how, value);
    if (how == FieldControl::WeaponList && index < 0) return std::nullopt;
    // Any index outside 0..itemCount-1 gives nothing instead of being clamped. For example,
    // ListFromZero value 7 with 5 items gives nullopt, so the caller adds an extra item for it.
    if (index < 0 || index >= itemCount) return std::nullopt;
    return static_cast<int>(index);
}

std::int32_t valueOfSelection(FieldControl how, int selection, std::int32_t itemNumber)
{
    switch (how) {
    case FieldControl::ListFromOne: return selection + 1;
    // The weapon list stores the picked item's own number (its weapon code), not the item's
    // position in the list.
    case FieldControl::WeaponList: return selection < 0 ? -1 : itemNumber;
    case FieldControl::ListFromZero:
    case FieldControl::TextBox:
    case FieldControl::NumberBox: break;
    }
    // ListFromZero stores the position itself, so a list with nothing picked stores -1.
    return selection;
}

Text deathYearText(std::int32_t birthYear, std::int32_t lifespan)
{
    // The sum is taken in double so it cannot wrap: 2147483647 plus 1 gives 2147483648, not a
    // negative number.
    const double deathYear = static_cast<double>(birthYear) + static_cast<double>(lifespan);
    return Text::fromUtf8(trf("{1}年死亡", {textToUtf8(doubleToText(deathYear)).bytes()}));
}

}  // namespace sg8
