/*
 * Describes the custom-general editor window: one group box holding a grid of labels, text boxes
 * and drop-down lists, with confirm and cancel buttons below it. Label captions, typing limits and
 * limit notices come from the field table through fieldLabel, and drop-down items come from the
 * core's item lists, so the design follows those tables. Texts formatted here are kept in a static
 * deque, because kept hands out only views of them. The control table's order is its Tab order,
 * with each label just before its box.
 */
#include "ui/editor/editor_design.h"

#include "data/catalog.h"
#include "data/field_labels.h"
#include "data/list_values.h"

#include <deque>
#include <span>
#include <string>

namespace sg8 {

namespace {

constexpr ControlKind kLabel = ControlKind::Label;
constexpr ControlKind kEdit = ControlKind::EditBox;
constexpr ControlKind kList = ControlKind::ComboBox;

ControlDesign list(std::string_view name, int left, int top, int width, std::vector<ComboItem> items)
{
    // Every drop-down sits in the group box and is 20 pixels high; the caller gives its items.
    return {kList, name, "分组框1", left, top, width, 20, "", std::move(items)};
}

/// A text made for the design, kept as long as the design.
std::string_view kept(std::string text)
{
    // A deque, because adding at its end leaves the earlier strings where they are, so views
    // handed out before stay valid.
    static std::deque<std::string> texts;
    // Returns a view of the stored string, not of the argument, which is gone once this returns.
    return texts.emplace_back(std::move(text));
}

/// The caption of a field's label, from the one table of labels.
std::string_view labelOf(std::string_view field) { return tr(fieldLabel(*findField(field))->label); }

/// A field's text box with the field's typing limit; the notice names the field.
/// Under a soft limit a longer text is kept (a 姓 such as 诸葛 or a 名 such as
/// 飞燕 is longer than the design's one character) and the box is marked.
ControlDesign limitedEdit(std::string_view name, std::string_view field, int left, int top, int width,
                          bool softLimit = false)
{
    // The field must be in the table, since findField's result is dereferenced directly. The limit
    // counts code-page-936 bytes, so a limit of 4 takes two Chinese characters or four Latin
    // letters.
    const int byteLimit = fieldLabel(*findField(field))->typingLimit;
    // The parent is the group box, and the byte limit goes in the slot after the items and the
    // columns.
    ControlDesign edit{kEdit, name, "分组框1", left, top, width, 20, "", {}, {}, byteLimit};
    edit.softLimit = softLimit;
    const std::string bytes = std::to_string(byteLimit);
    // The notice names the field and its limit. The soft form says a longer text is still saved in
    // full, while the hard form gives only the maximum.
    edit.limitNotice =
        kept(softLimit ? trf("{1}超过了原来的输入框允许的 {2} 个字节（一个汉字占 2 个字节），仍会完整保存",
                             {labelOf(field), bytes})
                       : trf("{1}最多 {2} 个字节（一个汉字占 2 个字节）", {labelOf(field), bytes}));
    return edit;
}

/// A drop-down list's items as the core lists them; only the weapon list numbers its items.
std::vector<ComboItem> itemsOf(std::span<const ListItem> items, bool numbered = false)
{
    std::vector<ComboItem> combo;
    for (const ListItem& item : items) {
        // Only a numbered list carries each item's value with it.
        combo.push_back({tr(item.text), numbered ? std::optional<std::int32_t>(item.value) : std::nullopt});
    }
    return combo;
}

}  // namespace

// The grid's rows lie at group-box tops 16, 48, 80, 104, 136, 168, 200, 232 and 264, each 20
// pixels high, so the last row ends at 284, inside the box's 296.
const WindowDesign& editorWindowDesign()
{
    // Built once, on the first call. The client area is 591 − 6 by 379 − 25, that is 585 by 354.
    // The group box ends at 8 + 296 = 304, and the buttons run from 309 to 341. The biography box
    // takes the field's typing limit directly, with no notice and no soft limit.
    static const WindowDesign design{
        "EditorWindow",
        tr("自创武将"),
        591,
        379,
        {
            {ControlKind::GroupBox, "分组框1", "", 8, 8, 568, 296},
            {kLabel, "标签1", "分组框1", 8, 16, 24, 20, labelOf("surname")},
            limitedEdit("编辑框_姓", "surname", 32, 16, 56, true),
            {kLabel, "标签2", "分组框1", 96, 16, 24, 20, labelOf("givenName")},
            limitedEdit("编辑框_名", "givenName", 120, 16, 56, true),
            {kLabel, "标签3", "分组框1", 184, 16, 24, 20, labelOf("courtesyName")},
            limitedEdit("编辑框_字号", "courtesyName", 216, 16, 56),
            {kLabel, "标签4", "分组框1", 280, 16, 24, 20, labelOf("biography")},
            {ControlKind::MultiLineEditBox, "编辑框_列传", "分组框1", 312, 16, 248, 52, "", {}, {},
             fieldLabel(*findField("biography"))->typingLimit},
            {kLabel, "标签5", "分组框1", 8, 48, 80, 20, labelOf("gender")},
            list("组合框_性别", 40, 48, 40, itemsOf(kGenderItems)),
            {kLabel, "标签6", "分组框1", 88, 48, 80, 20, labelOf("dialogueStyle")},
            list("组合框_对话", 142, 48, 56, itemsOf(kDialogueStyleItems)),
            {kLabel, "标签7", "分组框1", 200, 48, 80, 20, labelOf("voice")},
            {kEdit, "编辑框_语音", "", 232, 56, 80, 20},
            {kLabel, "标签8", "分组框1", 8, 80, 40, 20, labelOf("portraitId")},
            {kEdit, "编辑框_头像", "分组框1", 48, 80, 40, 20},
            {kLabel, "标签9", "分组框1", 96, 80, 56, 20, labelOf("illustrationCode")},
            {kEdit, "编辑框_立绘", "分组框1", 152, 80, 75, 20},
            {kLabel, "标签10", "分组框1", 240, 80, 56, 20, labelOf("modelCode")},
            {kEdit, "编辑框_模型", "分组框1", 296, 80, 264, 20},
            {kLabel, "标签31", "分组框1", 8, 104, 56, 20, labelOf("modelHelmet")},
            {kEdit, "编辑框_模型头盔", "", 72, 112, 120, 20},
            {kLabel, "标签32", "分组框1", 192, 104, 56, 20, labelOf("modelLeftShoulder")},
            {kEdit, "编辑框_模型肩膀左", "分组框1", 248, 104, 120, 20},
            {kLabel, "标签33", "分组框1", 376, 104, 56, 20, labelOf("modelRightShoulder")},
            {kEdit, "编辑框_模型肩膀右", "分组框1", 432, 104, 120, 20},
            {kLabel, "标签11", "分组框1", 8, 136, 80, 20, labelOf("relation")},
            {kEdit, "编辑框_关系", "分组框1", 40, 136, 64, 20},
            {kLabel, "标签12", "分组框1", 112, 136, 80, 20, labelOf("weaponType")},
            list("组合框_武器", 168, 136, 80, itemsOf(kWeaponTypeItems, true)),
            {kLabel, "标签13", "分组框1", 256, 136, 80, 20, labelOf("birthYear")},
            {kEdit, "编辑框_出生年", "分组框1", 296, 136, 56, 20},
            {kLabel, "标签14", "分组框1", 360, 136, 80, 20, labelOf("lifespan")},
            {kEdit, "编辑框_寿命", "分组框1", 392, 136, 56, 20},
            {kLabel, "标签15", "分组框1", 464, 136, 80, 20, kept(trf("{1}年死亡", {"140"}))},
            {kLabel, "标签16", "分组框1", 8, 168, 80, 20, labelOf("baseStamina")},
            {kEdit, "编辑框_基础体力", "分组框1", 40, 168, 64, 20},
            {kLabel, "标签17", "分组框1", 112, 168, 80, 20, labelOf("baseStrength")},
            {kEdit, "编辑框_基础武力", "分组框1", 144, 168, 64, 20},
            {kLabel, "标签18", "分组框1", 216, 168, 80, 20, labelOf("baseIntelligence")},
            {kEdit, "编辑框_基础智力", "分组框1", 248, 168, 64, 20},
            {kLabel, "标签19", "分组框1", 320, 168, 80, 20, labelOf("righteousness")},
            {kEdit, "编辑框_义理", "分组框1", 352, 168, 64, 20},
            {kLabel, "标签25", "分组框1", 8, 200, 80, 20, labelOf("management")},
            list("组合框_管理", 48, 200, 48, itemsOf(kAbilityItems)),
            {kLabel, "标签26", "分组框1", 112, 200, 80, 20, labelOf("farming")},
            list("组合框_务农", 144, 200, 48, itemsOf(kAbilityItems)),
            {kLabel, "标签27", "分组框1", 216, 200, 80, 20, labelOf("commerce")},
            list("组合框_经商", 248, 200, 48, itemsOf(kAbilityItems)),
            {kLabel, "标签28", "分组框1", 320, 200, 80, 20, labelOf("craft")},
            list("组合框_技工", 352, 200, 48, itemsOf(kAbilityItems)),
            {kLabel, "标签29", "分组框1", 424, 200, 80, 20, labelOf("advisorTrait")},
            list("组合框_辅臣特性", 480, 200, 80, itemsOf(kAdvisorTraitItems)),
            {kLabel, "标签20", "分组框1", 8, 232, 80, 20, labelOf("battleSkill1")},
            {kEdit, "编辑框_战技1", "分组框1", 56, 232, 64, 20},
            {kLabel, "标签21", "分组框1", 136, 232, 80, 20, labelOf("battleSkill2")},
            {kEdit, "编辑框_战技2", "分组框1", 184, 232, 64, 20},
            {kLabel, "标签22", "分组框1", 264, 232, 80, 20, labelOf("battleSkill3")},
            {kEdit, "编辑框_战技3", "分组框1", 312, 232, 64, 20},
            {kLabel, "标签30", "分组框1", 400, 232, 80, 20, labelOf("strategistSkill")},
            {kEdit, "编辑框_军师技", "", 456, 240, 64, 20},
            {kLabel, "标签23", "分组框1", 8, 264, 80, 20, labelOf("specialSkill1")},
            {kEdit, "编辑框_特技1", "分组框1", 56, 264, 64, 20},
            {kLabel, "标签24", "分组框1", 136, 264, 80, 20, labelOf("specialSkill2")},
            {kEdit, "编辑框_特技2", "分组框1", 184, 264, 64, 20},
            {ControlKind::Button, "按钮_确认", "", 176, 309, 80, 32, tr("确认")},
            {ControlKind::Button, "按钮_取消", "", 328, 309, 80, 32, tr("取消")},
        },
    };
    return design;
}

}  // namespace sg8
