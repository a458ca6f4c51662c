// What the editor stores: an untouched drop-down list keeps the record's value
// even where the list has no item for it, and a number box whose text is no
// whole number, or one that doesn't fit in 32 bits, is refused with the editor
// left open, not read leniently or wrapped.

#include "data/fields.h"
#include "data/list_values.h"
#include "ui/main/sentence.h"
#include "main_window_fixture.h"

#include <climits>

using namespace sg8;
using namespace sg8::testing;

namespace {

using EditorValuesTest = MainWindowFixture;

// One row of the list test: a record value, the list control that shows it, and the item the
// editor must select for it.
struct ListCase {
    const char* field;
    const char* list;
    // The value written into the record before the editor opens. It includes INT_MIN and INT_MAX,
    // so the extra item's number text is checked at both ends of the 32-bit range.
    std::int32_t value;
    const char* shown;  ///< the selected item in 简体中文: the one that carries the value, else the extra item
    bool extraItem;     ///< whether the selected item is the one added for the value
};

/// The case's selected item in the suite's language.
std::string shownItem(const ListCase& c)
{
    // For an extra item, the expected text comes from extraItemText for the field and value, not
    // from the table. Under Simplified Chinese, the check below also pins the wording that
    // extraItemText builds.
    const std::string shown = c.extraItem ? extraItemText(c.field, c.value) : inLanguage(c.shown);
    if (currentLanguage() == Language::SimplifiedChinese) {
        EXPECT_EQ(shown, c.shown);
    }
    return shown;
}

// Each field has values with no item of their own, which expect an extra item, and one value with
// a real item, which expects none. weaponType 1 and 6 show a name before the number yet still
// count as extra items.
const ListCase kListCases[] = {
    {"gender", "组合框_性别", 3, "其他（3）", true},
    {"gender", "组合框_性别", 7, "其他（7）", true},
    {"gender", "组合框_性别", 0, "其他（0）", true},
    {"gender", "组合框_性别", 2, "女", false},
    {"weaponType", "组合框_武器", 42, "其他（42）", true},
    {"weaponType", "组合框_武器", 1, "远攻法器（1）", true},
    {"weaponType", "组合框_武器", 6, "双手兵器（6）", true},
    {"weaponType", "组合框_武器", 8, "长柄兵器", false},
    {"dialogueStyle", "组合框_对话", 99, "其他（99）", true},
    {"dialogueStyle", "组合框_对话", INT_MIN, "其他（-2147483648）", true},
    {"management", "组合框_管理", 9, "其他（9）", true},
    {"management", "组合框_管理", -3, "其他（-3）", true},
    {"management", "组合框_管理", 2, "良", false},
    {"craft", "组合框_技工", INT_MAX, "其他（2147483647）", true},
    {"advisorTrait", "组合框_辅臣特性", 77, "其他（77）", true},
    {"advisorTrait", "组合框_辅臣特性", 3, "谋略", false},
};

// Starts from fullGeneral(2) and overwrites the int field located by findField's index. The result
// of findField is dereferenced without a check, so `field` must name a known field.
CustomGeneral withValue(const char* field, std::int32_t value)
{
    CustomGeneral general = fullGeneral(2);
    general.intField(findField(field)->index) = value;
    return general;
}

// For each case, the test loads a one-record file, opens the editor, checks the selected item and
// the list, confirms with one unrelated edit, saves, and rereads the file.
TEST_F(EditorValuesTest, AnUntouchedListKeepsItsValueThroughConfirmAndSave)
{
    for (const ListCase& c : kListCases) {
        SCOPED_TRACE(std::string(c.field) + " = " + std::to_string(c.value));
        const std::filesystem::path path = load({withValue(c.field, c.value)});
        Window* editor = openEditor(0);
        ASSERT_NE(editor, nullptr);
        const std::string shown = shownItem(c);
        EXPECT_EQ(driver::shownText(*editor, c.list), shown);
        const std::vector<std::string> items = driver::comboItems(*editor, c.list);
        // The extra item is expected to be appended as the last item. When the value has a real
        // item, the last item must not be an extra item for that value, so the value is not listed
        // twice.
        if (c.extraItem) {
            EXPECT_EQ(items.back(), shown);
        } else {
            EXPECT_NE(items.back(), extraItemText(c.field, c.value)) << items.back();
        }
        // This gives the confirm a real change to store, while the untouched list's value must
        // still come through unchanged.
        retype(*editor, "编辑框_基础武力", "77");
        driver::click(*editor, "按钮_确认");
        ASSERT_TRUE(editorClosed());

        // The whole record is compared with ==, so any field the editor rewrites, not just the
        // list's own, would show up here.
        CustomGeneral expected = withValue(c.field, c.value);
        expected.baseStrength = 77;
        EXPECT_TRUE(model_.generals[0] == expected);
        setNextAnswer(MessageResult::No);  // no .bak
        // Saves to the loaded path. The file must then hold exactly the expected record, and the
        // model must report no unsaved edits.
        driver::click(window(), "按钮2");
        const GeneralList saved = generalsIn(path);
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_TRUE(saved[0] == expected);
        EXPECT_FALSE(model_.unsavedEdits);
    }
}

// Every list field gets a value with no item, including a negative value and INT_MIN. A confirm
// with nothing touched must not count as an edit.
TEST_F(EditorValuesTest, UnchangedConfirmOfValuesOutsideEveryListLeavesNothingUnsaved)
{
    CustomGeneral odd = fullGeneral(2);
    odd.gender = 5;
    odd.weaponType = 99;
    odd.dialogueStyle = 12;
    odd.management = 7;
    odd.farming = -2;
    odd.commerce = 3;
    odd.craft = INT_MIN;
    odd.advisorTrait = -3;
    load({odd});
    // Captured before the editor opens and compared after the confirm, so the table row is not
    // redrawn with different text.
    const std::string weaponCell = cell(0, 9);
    Window* editor = openEditor(0);
    ASSERT_NE(editor, nullptr);
    driver::click(*editor, "按钮_确认");
    ASSERT_TRUE(editorClosed());
    EXPECT_TRUE(model_.generals[0] == odd);
    EXPECT_FALSE(model_.unsavedEdits);
    EXPECT_EQ(cell(0, 9), weaponCell);
}

TEST_F(EditorValuesTest, PickingAnItemStoresItAndTheExtraItemStoresTheRecordsValue)
{
    // Record 0 has gender 5 and record 1 has weaponType 99; neither value has an item of its own.
    load({withValue("gender", 5), withValue("weaponType", 99)});
    // 男 stores 1.
    Window* editor = openEditor(0);
    ASSERT_NE(editor, nullptr);
    driver::pickItem(*editor, "组合框_性别", 0);
    driver::click(*editor, "按钮_确认");
    ASSERT_TRUE(editorClosed());
    EXPECT_EQ(model_.generals[0].gender, 1);

    // A weapon picked and then the extra item again: the record's 99 stays.
    editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    // Item 5 is the extra item here, as the next check shows. Returning to it after item 2 must
    // restore 99, not keep item 2's code.
    driver::pickItem(*editor, "组合框_武器", 2);
    driver::pickItem(*editor, "组合框_武器", 5);
    EXPECT_EQ(driver::shownText(*editor, "组合框_武器"), extraItemText("weaponType", 99));
    driver::click(*editor, "按钮_确认");
    ASSERT_TRUE(editorClosed());
    EXPECT_EQ(model_.generals[1].weaponType, 99);

    // A weapon picked: its code.
    editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    // Item 2 alone stores its own code, 5, replacing the record's 99.
    driver::pickItem(*editor, "组合框_武器", 2);
    driver::click(*editor, "按钮_确认");
    ASSERT_TRUE(editorClosed());
    EXPECT_EQ(model_.generals[1].weaponType, 5);
}

TEST_F(EditorValuesTest, ANumberBoxThatHoldsNoStorableNumberIsRefusedWithTheEditorLeftOpen)
{
    // These are the tails that follow the label and the typed text. The pointer identity of
    // kTooBig is also used below to choose the expected caption.
    constexpr const char* kTooBig = "”超出了可以保存的整数范围（-2147483648 到 2147483647）。";
    constexpr const char* kNotWhole = "”不是整数。";
    const struct {
        const char* box;
        const char* label;
        const char* typed;
        const char* says;  ///< what follows "label：“typed"
    } refused[] = {
        {"编辑框_基础武力", "武力", "99999999999", kTooBig},
        {"编辑框_基础武力", "武力", "2147483648", kTooBig},
        {"编辑框_出生年", "出生年", "-2147483649", kTooBig},
        {"编辑框_头像", "头像ID", "４２９４９６７２９７", kTooBig},  // full-width digits, 2^32 + 1
        {"编辑框_特技2", "特技二", "99999999999abc", kTooBig},   // the range is the first fault named
        {"编辑框_基础武力", "武力", "1OO", kNotWhole},             // letter O
        {"编辑框_基础武力", "武力", "9o", kNotWhole},
        {"编辑框_基础智力", "智力", "abc", kNotWhole},
        {"编辑框_出生年", "出生年", "12.5", kNotWhole},
        {"编辑框_寿命", "寿命", "-", kNotWhole},
        {"编辑框_头像", "头像ID", "1 2", kNotWhole},
        {"编辑框_战技1", "战技一", "０x１", kNotWhole},
    };
    load({fullGeneral(2)});
    // A snapshot taken once. Every refusal must leave record 0 equal to it, because each pass
    // cancels before the next one opens.
    const CustomGeneral before = model_.generals[0];
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed);
        Window* editor = openEditor(0);
        ASSERT_NE(editor, nullptr);
        retype(*editor, "编辑框_关系", "5");  // a good edit beside it is not stored either
        retype(*editor, r.box, r.typed);
        // Answers the single refusal message. The fixture's answer queue is consumed by that
        // message.
        setNextAnswer(MessageResult::Ok);
        driver::click(*editor, "按钮_确认");
        // Exactly one message per refusal: only the first bad box is reported, even though the
        // other box holds a good edit.
        const std::vector<ShownMessage> shown = takeShownMessages();
        ASSERT_EQ(shown.size(), 1u);
        const std::string& text = shown[0].text;
        // The translated label and the typed text, verbatim, must both appear, whatever the
        // language.
        EXPECT_NE(text.find(tr(r.label)), std::string::npos) << text;
        EXPECT_NE(text.find(r.typed), std::string::npos) << text;
        EXPECT_EQ(shown[0].caption, tr(r.says == kTooBig ? "数值超出范围" : "不是整数"));
        if (currentLanguage() == Language::SimplifiedChinese) {
            // In Chinese the text starts with the label, a full-width colon and an opening quote,
            // then the typed text and the tail. The tail supplies the closing quote.
            EXPECT_TRUE(text.starts_with(std::string(r.label) + "：“" + r.typed + r.says)) << text;
        }
        // asSentence must leave the text unchanged, so the message is already in sentence form.
        EXPECT_EQ(asSentence(text), text);
        EXPECT_FALSE(shown[0].caption.ends_with("："));
        // The editor stays the window found as EditorWindow, with focus moved to the refused box.
        ASSERT_EQ(driver::findWindow("EditorWindow"), editor);
        EXPECT_EQ(editor->focusedControl(), r.box);
        EXPECT_TRUE(model_.generals[0] == before);
        EXPECT_FALSE(model_.unsavedEdits);
        // Cancelling closes the editor, so the next case opens a fresh one on the unchanged
        // record.
        driver::click(*editor, "按钮_取消");
        ASSERT_TRUE(editorClosed());
    }
}

// Accepted forms are the 32-bit bounds, full-width digits and minus sign, blank text (read as 0),
// and ASCII or U+3000 spaces around an optional plus.
TEST_F(EditorValuesTest, WholeNumbersAreReadWithTheBoxsAllowances)
{
    const struct {
        const char* typed;
        std::int32_t stored;
    } accepted[] = {
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"１２", 12},         // full-width digits
        {"－３", -3},          // and sign
        {"", 0},
        {"   ", 0},
        {" +7 ", 7},
        {"\u3000８\u3000", 8},  // full-width spaces around
    };
    load({fullGeneral(2)});
    // The same record is reused for every row; each confirm overwrites baseStrength with the row's
    // value.
    for (const auto& a : accepted) {
        SCOPED_TRACE(a.typed);
        Window* editor = openEditor(0);
        ASSERT_NE(editor, nullptr);
        retype(*editor, "编辑框_基础武力", a.typed);
        driver::click(*editor, "按钮_确认");
        ASSERT_TRUE(editorClosed());
        EXPECT_EQ(model_.generals[0].baseStrength, a.stored);
    }
}

}  // namespace
