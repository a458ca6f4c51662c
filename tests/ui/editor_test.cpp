// The editor worked as a user works it: a double-click on a row opens it on that
// general, the boxes and lists show the record, typing is capped in bytes, 确认
// stores what the controls hold and redraws the row, 取消 and the close box store
// nothing.

#include "toolkit/application.h"
#include "data/list_values.h"
#include "main_window_fixture.h"

#include <climits>
#include <stdexcept>

using namespace sg8;
using namespace sg8::testing;

namespace {

using IntMember = std::int32_t CustomGeneral::*;

// Every test starts with three generals loaded in this order: the worked example at row 0,
// fullGeneral(2) at row 1 and fullGeneral(3) at row 2. Row numbers and ids in the tests rely on
// that order.
class EditorTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        load({workedExampleGeneral(), fullGeneral(2), fullGeneral(3)});
    }

    // Writes generals.bytes with the given records, opens it and checks that the list shows one
    // row per record. Tests call it again inside loops so that each case starts from a file of its
    // own. A failed ASSERT here only leaves this helper, so the calling test goes on.
    void load(const GeneralList& generals)
    {
        path_ = fixture("generals.bytes", generals, 5);
        open(path_);
        ASSERT_EQ(driver::shownRowCount(window(), kList), static_cast<int>(generals.size()));
    }

    /// Clicks the row, double-clicks it, and returns the editor that opened.
    Window& openEditorOn(int row)
    {
        // The row is selected first, then double-clicked, as a user's two clicks would do.
        driver::clickRow(window(), kList, row);
        driver::doubleClickRow(window(), kList, row);
        // It throws instead of asserting because it returns a reference, and gtest's ASSERT macros
        // work only in functions that return void. The exception still fails the test and names
        // the row.
        if (!driver::waitUntil([] { return driver::findWindow("EditorWindow") != nullptr; })) {
            throw std::runtime_error("no editor opened on row " + std::to_string(row));
        }
        return *driver::findWindow("EditorWindow");
    }

    // Waiting for the window to close means that model_ and the list are read only after the
    // editor has stored its record and the row has been redrawn.
    void confirm(Window& editor)
    {
        driver::click(editor, "按钮_确认");
        waitUntilClosed();
    }

    void cancel(Window& editor)
    {
        driver::click(editor, "按钮_取消");
        waitUntilClosed();
    }

    /// Waits until the editor is gone, its row redrawn.
    void waitUntilClosed() { ASSERT_TRUE(driver::waitUntil([] { return !driver::windowExists("EditorWindow"); })); }

    /// Selects what the box holds and types `text` over it (Delete when empty).
    static void retype(Window& editor, std::string_view box, std::string_view text)
    {
        // Selecting everything first makes typing replace the old text. Empty text can't be typed,
        // so Delete clears the selection instead.
        driver::selectAllText(editor, box);
        if (text.empty()) {
            driver::pressKey(editor, box, "Delete");
        } else {
            driver::typeText(editor, box, text);
        }
    }

    // Reads the list as shown, not the model. The columns these tests use: 1 the full name, 3 性别,
    // 6 武力, 8 义理, 9 武器类型.
    std::string cell(int row, int column) { return driver::shownCell(window(), kList, row, column); }

    std::filesystem::path path_;
};

TEST_F(EditorTest, ShowsItsCaptionAndEachBoxBesideItsLabel)
{
    Window& editor = openEditorOn(0);
    EXPECT_EQ(editor.caption(), tr("自创武将"));
    EXPECT_EQ(driver::shownText(editor, "按钮_确认"), tr("确认"));
    EXPECT_EQ(driver::shownText(editor, "按钮_取消"), tr("取消"));

    // What each box holds is read off the label in front of it, on the same line.
    const struct {
        const char* label;
        const char* caption;
        const char* control;
    } labelled[] = {
        {"标签1", "姓", "编辑框_姓"},           {"标签2", "名", "编辑框_名"},
        {"标签3", "字号", "编辑框_字号"},       {"标签4", "列传", "编辑框_列传"},
        {"标签5", "性别", "组合框_性别"},       {"标签6", "对话风格", "组合框_对话"},
        {"标签7", "语音", "编辑框_语音"},       {"标签8", "头像ID", "编辑框_头像"},
        {"标签9", "立绘代码", "编辑框_立绘"},   {"标签10", "模型代码", "编辑框_模型"},
        {"标签31", "模型头盔", "编辑框_模型头盔"}, {"标签32", "模型左肩", "编辑框_模型肩膀左"},
        {"标签33", "模型右肩", "编辑框_模型肩膀右"}, {"标签11", "关系", "编辑框_关系"},
        {"标签12", "武器类型", "组合框_武器"},  {"标签13", "出生年", "编辑框_出生年"},
        {"标签14", "寿命", "编辑框_寿命"},      {"标签16", "体力", "编辑框_基础体力"},
        {"标签17", "武力", "编辑框_基础武力"},  {"标签18", "智力", "编辑框_基础智力"},
        {"标签19", "义理", "编辑框_义理"},      {"标签25", "管理", "组合框_管理"},
        {"标签26", "务农", "组合框_务农"},      {"标签27", "经商", "组合框_经商"},
        {"标签28", "技工", "组合框_技工"},      {"标签29", "辅臣特性", "组合框_辅臣特性"},
        {"标签20", "战技一", "编辑框_战技1"},   {"标签21", "战技二", "编辑框_战技2"},
        {"标签22", "战技三", "编辑框_战技3"},   {"标签30", "军师技", "编辑框_军师技"},
        {"标签23", "特技一", "编辑框_特技1"},   {"标签24", "特技二", "编辑框_特技2"},
    };
    const driver::Rect client = driver::clientArea(editor);
    // Two rectangles share a line when their vertical spans overlap. For example, top 10 with
    // height 20 and top 25 with height 20 share one, because 10 < 45 and 25 < 30.
    const auto sameLine = [](const driver::Rect& a, const driver::Rect& b) {
        return a.top < b.top + b.height && b.top < a.top + a.height;
    };
    for (const auto& pair : labelled) {
        SCOPED_TRACE(pair.caption);
        EXPECT_EQ(driver::shownText(editor, pair.label), tr(pair.caption));
        const driver::Rect label = driver::controlRect(editor, pair.label);
        const driver::Rect box = driver::controlRect(editor, pair.control);
        EXPECT_TRUE(liesWithin(label, client));
        EXPECT_TRUE(liesWithin(box, client));
        EXPECT_TRUE(sameLine(label, box));
        EXPECT_LT(label.left, box.left);
        // Nothing else starts between the label and its box on that line.
        for (const auto& other : labelled) {
            for (const std::string_view name : {other.label, other.control}) {
                if (name == pair.label || name == pair.control) continue;
                const driver::Rect between = driver::controlRect(editor, name);
                EXPECT_FALSE(sameLine(between, label) && between.left > label.left && between.left < box.left)
                    << name << " stands between " << pair.caption << " and its box";
            }
        }
    }
    // The death year follows the lifespan box; the buttons sit below the group, 确认 first.
    const driver::Rect lifespan = driver::controlRect(editor, "编辑框_寿命");
    // 标签15 is the death-year label; FillShowsTheRecord checks its text.
    const driver::Rect deathYear = driver::controlRect(editor, "标签15");
    EXPECT_TRUE(sameLine(lifespan, deathYear));
    EXPECT_GE(deathYear.left, lifespan.left + lifespan.width);
    const driver::Rect group = driver::controlRect(editor, "分组框1");
    const driver::Rect ok = driver::controlRect(editor, "按钮_确认");
    const driver::Rect cancelButton = driver::controlRect(editor, "按钮_取消");
    for (const driver::Rect& button : {ok, cancelButton}) {
        EXPECT_TRUE(liesWithin(button, client));
        EXPECT_GE(button.top, group.top + group.height);
    }
    // 确认 ends before 取消 begins, so 确认 is on the left.
    EXPECT_LT(ok.left + ok.width, cancelButton.left);
    cancel(editor);
}

TEST_F(EditorTest, DoubleClickOpensTheClickedRowOnly)
{
    // Below the last row, with no row selected: nothing opens.
    driver::doubleClickRow(window(), kList, -1);
    // Events are processed so that an editor the double-click might have opened would exist before
    // the check.
    processEvents();
    EXPECT_FALSE(driver::windowExists("EditorWindow"));

    Window& third = openEditorOn(2);
    EXPECT_EQ(driver::shownText(third, "分组框1"), trf("武将ID：{1}", {"3"}));
    cancel(third);

    Window& second = openEditorOn(1);
    EXPECT_EQ(driver::shownText(second, "分组框1"), trf("武将ID：{1}", {"2"}));
    // The main window takes no input meanwhile, and doesn't close.
    driver::click(window(), "按钮3");
    driver::doubleClickRow(window(), kList, 0);
    driver::closeWindow(window());
    processEvents();
    EXPECT_TRUE(takeShownMessages().empty());
    EXPECT_EQ(driver::findWindow("EditorWindow"), &second);
    EXPECT_EQ(driver::shownText(second, "分组框1"), trf("武将ID：{1}", {"2"}));
    EXPECT_NE(driver::findWindow("MainWindow"), nullptr);
    cancel(second);
}

TEST_F(EditorTest, FillShowsTheRecord)
{
    Window& editor = openEditorOn(1);
    // Numbers come from fullGeneral(2), so they follow that helper, and the death-year label is
    // its birthYear plus its lifespan. The biography's line break shows in the box as CR LF.
    const CustomGeneral g = fullGeneral(2);
    const struct {
        const char* control;
        std::string shown;
    } expected[] = {
        {"分组框1", trf("武将ID：{1}", {"2"})},
        {"编辑框_姓", "张"},
        {"编辑框_名", "三"},
        {"编辑框_字号", "子义"},
        {"编辑框_列传", "生于乱世。\r\n以勇闻名。"},
        {"编辑框_头像", std::to_string(g.portraitId)},
        {"编辑框_立绘", "ill_01"},
        {"编辑框_模型", "m_zhang"},
        {"编辑框_模型头盔", "h1"},
        {"编辑框_模型肩膀左", "l1"},
        {"编辑框_模型肩膀右", "r1"},
        {"组合框_武器", inLanguage("双手兵器")},
        {"组合框_性别", inLanguage("女")},
        {"编辑框_语音", "v3"},
        {"组合框_对话", inLanguage("冲动")},
        {"编辑框_关系", std::to_string(g.relation)},
        {"编辑框_义理", std::to_string(g.righteousness)},
        {"编辑框_出生年", std::to_string(g.birthYear)},
        {"编辑框_寿命", std::to_string(g.lifespan)},
        {"标签15", trf("{1}年死亡", {std::to_string(g.birthYear + g.lifespan)})},
        {"编辑框_基础体力", std::to_string(g.baseStamina)},
        {"编辑框_基础武力", std::to_string(g.baseStrength)},
        {"编辑框_基础智力", std::to_string(g.baseIntelligence)},
        {"编辑框_战技1", std::to_string(g.battleSkill1)},
        {"编辑框_战技2", std::to_string(g.battleSkill2)},
        {"编辑框_战技3", std::to_string(g.battleSkill3)},
        {"编辑框_军师技", std::to_string(g.strategistSkill)},
        {"编辑框_特技1", std::to_string(g.specialSkill1)},
        {"编辑框_特技2", std::to_string(g.specialSkill2)},
        {"组合框_管理", inLanguage("平")},
        {"组合框_务农", inLanguage("良")},
        {"组合框_经商", inLanguage("缺")},
        {"组合框_技工", inLanguage("平")},
        {"组合框_辅臣特性", inLanguage("谋略")},
    };
    for (const auto& control : expected) {
        EXPECT_EQ(driver::shownText(editor, control.control), control.shown) << control.control;
    }
    cancel(editor);
}

// The stored codes are not the item indexes. The weapon items 0 to 4 store 2, 4, 5, 7 and 8. The
// gender items store 1 and 2, and the dialogue items 0 and 8 store 1 and 9. The four skill lists
// and 辅臣特性 store the index itself. A column of -1 means no cell in the row shows the field.
TEST_F(EditorTest, ListsOfferTheirItemsAndStoreThePickedOne)
{
    Window& editor = openEditorOn(0);
    EXPECT_EQ(driver::comboItems(editor, "组合框_武器"),
              (std::vector<std::string>{inLanguage("远攻法器"), inLanguage("远射长弓"), inLanguage("单手兵器"),
                                        inLanguage("双手兵器"), inLanguage("长柄兵器")}));
    EXPECT_EQ(driver::comboItems(editor, "组合框_性别"), (std::vector<std::string>{inLanguage("男"), inLanguage("女")}));
    cancel(editor);

    const struct {
        const char* control;
        int item;
        const char* name;
        IntMember field;
        std::int32_t stored;
        int column = -1;  // the row's cell that shows the field, if any
    } picks[] = {
        {"组合框_武器", 0, "远攻法器", &CustomGeneral::weaponType, 2, 9},
        {"组合框_武器", 1, "远射长弓", &CustomGeneral::weaponType, 4, 9},
        {"组合框_武器", 2, "单手兵器", &CustomGeneral::weaponType, 5, 9},
        {"组合框_武器", 3, "双手兵器", &CustomGeneral::weaponType, 7, 9},
        {"组合框_武器", 4, "长柄兵器", &CustomGeneral::weaponType, 8, 9},
        {"组合框_性别", 0, "男", &CustomGeneral::gender, 1, 3},
        {"组合框_性别", 1, "女", &CustomGeneral::gender, 2, 3},
        {"组合框_对话", 0, "懦弱", &CustomGeneral::dialogueStyle, 1},
        {"组合框_对话", 8, "万能", &CustomGeneral::dialogueStyle, 9},
        {"组合框_管理", 0, "缺", &CustomGeneral::management, 0},
        {"组合框_务农", 2, "良", &CustomGeneral::farming, 2},
        {"组合框_经商", 1, "平", &CustomGeneral::commerce, 1},
        {"组合框_技工", 2, "良", &CustomGeneral::craft, 2},
        {"组合框_辅臣特性", 1, "内政", &CustomGeneral::advisorTrait, 1},
        {"组合框_辅臣特性", 2, "人事", &CustomGeneral::advisorTrait, 2},
    };
    for (const auto& pick : picks) {
        SCOPED_TRACE(std::string(pick.control) + " " + pick.name);
        // Each pick reopens row 1 and confirms only its own change, so every case starts from the
        // record as the previous pick left it.
        Window& picking = openEditorOn(1);
        driver::pickItem(picking, pick.control, pick.item);
        EXPECT_EQ(driver::shownText(picking, pick.control), tr(pick.name));
        confirm(picking);
        // Reads the picked field through its member pointer.
        EXPECT_EQ(model_.generals[1].*pick.field, pick.stored);
        if (pick.column >= 0) {
            EXPECT_EQ(cell(1, pick.column), tr(pick.name));
        }
    }
}

TEST_F(EditorTest, CancelAndCloseBoxStoreNothing)
{
    // These are taken after the load, with no unsaved edits yet, so the checks also show that
    // nothing was marked changed.
    const GeneralList before = model_.generals;
    const std::vector<std::string> rowBefore = row(1);
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "取消");
        Window& editor = openEditorOn(1);
        retype(editor, "编辑框_姓", "李");
        driver::pickItem(editor, "组合框_武器", 0);
        retype(editor, "编辑框_基础武力", "1");
        if (closeBox) {
            driver::closeWindow(editor);
            waitUntilClosed();
        } else {
            cancel(editor);
        }
        EXPECT_TRUE(model_.generals == before);
        EXPECT_FALSE(model_.unsavedEdits);
        EXPECT_EQ(row(1), rowBefore);
    }
}

// An untouched 确认 must store a record equal in every field, even the ones no control shows, and
// must not mark the file as changed.
TEST_F(EditorTest, UnchangedConfirmStoresAnEqualRecord)
{
    const std::vector<std::string> rowBefore = row(1);
    confirm(openEditorOn(1));
    EXPECT_TRUE(model_.generals[1] == fullGeneral(2));  // the id and the opaque fields too
    EXPECT_EQ(row(1), rowBefore);
    confirm(openEditorOn(0));
    EXPECT_TRUE(model_.generals[0] == workedExampleGeneral());
    EXPECT_FALSE(model_.unsavedEdits);
}

// A list shows the record's own value, an extra item where no item carries it;
// confirmed untouched, it keeps the value.
TEST_F(EditorTest, ValuesOutsideTheListsShowAsThemselvesAndSurviveAConfirm)
{
    // Each case loads a single general with one list field set. Where no item carries the value,
    // the list shows the extra item that extraItemText builds for that field and value. Weapon 8
    // and advisor 0 are values an item carries, so they show that item's name. INT_MIN and INT_MAX
    // are the ends of the int32 range.
    const struct {
        const char* name;
        const char* control;
        IntMember field;
        std::int32_t value;
        std::string shown;
    } cases[] = {
        {"gender 5", "组合框_性别", &CustomGeneral::gender, 5, extraItemText("gender", 5)},
        {"gender 0", "组合框_性别", &CustomGeneral::gender, 0, extraItemText("gender", 0)},
        {"gender INT_MIN, no overflow", "组合框_性别", &CustomGeneral::gender, INT_MIN, extraItemText("gender", INT_MIN)},
        {"dialogue 10", "组合框_对话", &CustomGeneral::dialogueStyle, 10, extraItemText("dialogueStyle", 10)},
        {"dialogue -3", "组合框_对话", &CustomGeneral::dialogueStyle, -3, extraItemText("dialogueStyle", -3)},
        {"weapon 1", "组合框_武器", &CustomGeneral::weaponType, 1, extraItemText("weaponType", 1)},
        {"weapon 3", "组合框_武器", &CustomGeneral::weaponType, 3, extraItemText("weaponType", 3)},
        {"weapon 6", "组合框_武器", &CustomGeneral::weaponType, 6, extraItemText("weaponType", 6)},
        {"weapon 8", "组合框_武器", &CustomGeneral::weaponType, 8, inLanguage("长柄兵器")},
        {"management 3", "组合框_管理", &CustomGeneral::management, 3, extraItemText("management", 3)},
        {"craft -7", "组合框_技工", &CustomGeneral::craft, -7, extraItemText("craft", -7)},
        {"farming INT_MAX", "组合框_务农", &CustomGeneral::farming, INT_MAX, extraItemText("farming", INT_MAX)},
        {"advisor 4", "组合框_辅臣特性", &CustomGeneral::advisorTrait, 4, extraItemText("advisorTrait", 4)},
        {"advisor 0", "组合框_辅臣特性", &CustomGeneral::advisorTrait, 0, inLanguage("无")},
    };
    for (const auto& outside : cases) {
        SCOPED_TRACE(outside.name);
        CustomGeneral general = fullGeneral(40);
        general.*outside.field = outside.value;
        load({general});

        Window& editor = openEditorOn(0);
        EXPECT_EQ(driver::shownText(editor, outside.control), outside.shown);
        confirm(editor);

        // An equal record with no unsaved edits shows that the extra item maps back to exactly the
        // loaded value.
        EXPECT_TRUE(model_.generals[0] == general);
        EXPECT_FALSE(model_.unsavedEdits);
    }
}

// An empty box stores 0, full-width digits read as ordinary ones, and a leading minus is kept. The
// box itself still shows the text as typed.
TEST_F(EditorTest, NumberBoxesReadWholeNumbers)
{
    const struct {
        const char* typed;
        std::int32_t stored;
    } cases[] = {
        {"", 0},
        {"１２", 12},  // full-width digits
        {"-45", -45},
    };
    for (const auto& number : cases) {
        SCOPED_TRACE(number.typed);
        Window& editor = openEditorOn(0);
        retype(editor, "编辑框_头像", number.typed);
        EXPECT_EQ(driver::shownText(editor, "编辑框_头像"), number.typed);
        confirm(editor);
        EXPECT_EQ(model_.generals[0].portraitId, number.stored);
    }
}

TEST_F(EditorTest, EditedSurnameRedrawsTheRow)
{
    Window& editor = openEditorOn(1);
    retype(editor, "编辑框_姓", "王");
    driver::pickItem(editor, "组合框_武器", 4);
    retype(editor, "编辑框_基础武力", "95");
    confirm(editor);

    // Column 1 joins 姓 and 名: "王" and "三" give "王三". Item 4 of the weapon list stores code 8.
    EXPECT_EQ(cell(1, 1), "王三");
    EXPECT_EQ(cell(1, 6), "95");
    EXPECT_EQ(cell(1, 9), tr("长柄兵器"));
    EXPECT_TRUE(model_.unsavedEdits);
    CustomGeneral expected = fullGeneral(2);
    expected.surname = utf8Text("王");
    expected.weaponType = 8;
    expected.baseStrength = 95;
    EXPECT_TRUE(model_.generals[1] == expected);  // id and the opaque fields as they were
    EXPECT_TRUE(model_.generals[0] == workedExampleGeneral());
    EXPECT_TRUE(model_.generals[2] == fullGeneral(3));
    EXPECT_EQ(cell(0, 1), "甲");
    EXPECT_EQ(cell(2, 1), "张三");

    // Saved without a backup: the file holds the edit.
    save(MessageResult::No);
    // The file must equal the three records encoded with the same 5 that the fixture wrote, so
    // only row 1's bytes differ.
    EXPECT_EQ(fileBytes(path_), encoded({workedExampleGeneral(), expected, fullGeneral(3)}, 5));
    EXPECT_FALSE(model_.unsavedEdits);
}

TEST_F(EditorTest, TypingLimitsCountBytes)
{
    // Limits count bytes with each Chinese character as two. The biography test's own count shows
    // this: 148 times 一 is 296 bytes.
    Window& editor = openEditorOn(0);
    // 姓's limit is soft: a second Chinese character goes beyond its 3 bytes and is kept.
    retype(editor, "编辑框_姓", "张三");
    EXPECT_EQ(driver::shownText(editor, "编辑框_姓"), "张三");
    driver::typeText(editor, "编辑框_姓", "a");
    EXPECT_EQ(driver::shownText(editor, "编辑框_姓"), "张三a");

    // "ab子" is 1 + 1 + 2 = 4 bytes, the box's limit, so "c" is refused.
    retype(editor, "编辑框_字号", "ab子c");
    EXPECT_EQ(driver::shownText(editor, "编辑框_字号"), "ab子");

    // Boxes without a limit take anything.
    retype(editor, "编辑框_模型", "很长很长的模型代码");
    EXPECT_EQ(driver::shownText(editor, "编辑框_模型"), "很长很长的模型代码");
    confirm(editor);
    EXPECT_EQ(model_.generals[0].surname.utf8().bytes(), "张三a");
    EXPECT_EQ(model_.generals[0].courtesyName.utf8().bytes(), "ab子");
    EXPECT_EQ(model_.generals[0].modelCode.utf8().bytes(), "很长很长的模型代码");
}

TEST_F(EditorTest, LongerTextFromTheFileIsKept)
{
    // The three texts exceed limits that apply only to typing, so loading them must not cut them.
    CustomGeneral general = workedExampleGeneral();
    general.surname = utf8Text("欧阳");          // 4 bytes, over the 3 of the box's soft limit
    general.givenName = utf8Text("ABCDEF");      // 6 bytes
    general.courtesyName = utf8Text("孔明先生");  // 8 bytes, over the 4 the box lets a user type
    load({general});
    Window& editor = openEditorOn(0);
    EXPECT_EQ(driver::shownText(editor, "编辑框_姓"), "欧阳");
    EXPECT_EQ(driver::shownText(editor, "编辑框_字号"), "孔明先生");
    // Caret position 4 is after the fourth character, the end of "孔明先生".
    driver::placeCaret(editor, "编辑框_字号", 4);
    driver::typeText(editor, "编辑框_字号", "x");
    EXPECT_EQ(driver::shownText(editor, "编辑框_字号"), "孔明先生");  // no typing past the limit

    driver::placeCaret(editor, "编辑框_名", 6);
    driver::pressKey(editor, "编辑框_名", "Backspace");  // still over the limit, but shorter: allowed
    EXPECT_EQ(driver::shownText(editor, "编辑框_名"), "ABCDE");
    confirm(editor);
    EXPECT_EQ(model_.generals[0].surname.utf8().bytes(), "欧阳");
    EXPECT_EQ(model_.generals[0].givenName.utf8().bytes(), "ABCDE");
    EXPECT_EQ(model_.generals[0].courtesyName.utf8().bytes(), "孔明先生");
}

// Trace: 148 characters make 296 bytes, the CR LF makes 298, and 传 makes 300. That reaches the
// limit, so 记 and "a" are dropped. The stored text's size of 300 shows that the record counts
// bytes the same way.
TEST_F(EditorTest, BiographyLimitIsThreeHundredBytes)
{
    std::string line;
    for (int i = 0; i < 148; ++i) line += "一";  // 296 bytes
    Window& editor = openEditorOn(0);
    driver::placeCaret(editor, "编辑框_列传", 0);
    driver::typeText(editor, "编辑框_列传", line);
    driver::typeText(editor, "编辑框_列传", "\n");     // a line break, CR LF: 298
    driver::typeText(editor, "编辑框_列传", "传记a");  // 传 fits (300); 记 and a don't
    EXPECT_EQ(driver::shownText(editor, "编辑框_列传"), line + "\r\n传");
    confirm(editor);
    EXPECT_EQ(model_.generals[0].biography.utf8().bytes(), line + "\r\n传");
    EXPECT_EQ(model_.generals[0].biography.text().size(), 300u);
}

// Every change to the lifespan box recomputes the label from both boxes, with a sum wider than 32
// bits: 2147483647 + 1 shows 2147483648. A box that can't be read, such as "abc" or an empty one,
// counts as 0. So "abc" gives 2147483647 + 0, and clearing the birth year and then the lifespan
// gives 0 + 0. At the end, -10 + 5 gives -5.
TEST_F(EditorTest, DeathYearFollowsTheLifespanBox)
{
    Window& editor = openEditorOn(0);  // born 180, lifespan 60
    const auto deathYear = [&editor] { return driver::shownText(editor, "标签15"); };
    EXPECT_EQ(deathYear(), trf("{1}年死亡", {"240"}));

    retype(editor, "编辑框_出生年", "2147483647");
    EXPECT_EQ(deathYear(), trf("{1}年死亡", {"240"}));  // the birth year box alone changes nothing
    retype(editor, "编辑框_寿命", "");
    EXPECT_EQ(deathYear(), trf("{1}年死亡", {"2147483647"}));
    driver::typeText(editor, "编辑框_寿命", "1");
    EXPECT_EQ(deathYear(), trf("{1}年死亡", {"2147483648"}));  // no overflow
    retype(editor, "编辑框_寿命", "abc");
    EXPECT_EQ(deathYear(), trf("{1}年死亡", {"2147483647"}));
    // Birth year cleared first, then the lifespan: 0; the other order keeps the birth year.
    retype(editor, "编辑框_出生年", "");
    retype(editor, "编辑框_寿命", "");
    EXPECT_EQ(deathYear(), trf("{1}年死亡", {"0"}));
    retype(editor, "编辑框_出生年", "-10");
    retype(editor, "编辑框_寿命", "5");
    EXPECT_EQ(deathYear(), trf("{1}年死亡", {"-5"}));
    confirm(editor);
    EXPECT_EQ(model_.generals[0].birthYear, -10);
    EXPECT_EQ(model_.generals[0].lifespan, 5);
}

TEST_F(EditorTest, TextsOutsideTheCodePageSurvive)
{
    CustomGeneral general = workedExampleGeneral();
    general.surname = utf8Text("𠀀");  // outside code page 936
    general.voice = utf8Text("v😀");
    general.courtesyName = utf8Text("\xE5\xAD");  // not UTF-8 at all: a character cut short
    load({general});
    // Makes sure the load kept the surname's exact UTF-8 before the editor is tested on it.
    ASSERT_TRUE(model_.generals[0].surname.hasExactUtf8());

    Window& editor = openEditorOn(0);
    EXPECT_EQ(driver::shownText(editor, "编辑框_姓"), "𠀀");
    EXPECT_EQ(driver::shownText(editor, "编辑框_语音"), "v😀");
    EXPECT_EQ(cell(0, 1), "𠀀");
    // Edit another box; the untouched ones keep their exact bytes.
    retype(editor, "编辑框_名", "乙");
    // A character outside the code page typed by the user is kept exactly too.
    retype(editor, "编辑框_模型", "m🐉");
    confirm(editor);

    const CustomGeneral& stored = model_.generals[0];
    EXPECT_TRUE(stored.surname == general.surname);
    EXPECT_TRUE(stored.voice == general.voice);
    // The cut-short bytes are stored unchanged even though the box was never edited.
    EXPECT_EQ(stored.courtesyName.utf8().bytes(), "\xE5\xAD");
    EXPECT_EQ(stored.modelCode.utf8().bytes(), "m🐉");
    // Column 1 joins the kept surname with the new 名.
    EXPECT_EQ(cell(0, 1), "𠀀乙");

    save(MessageResult::No);
    const std::string saved = fileBytes(path_);
    // The saved file must contain each text's UTF-8 bytes as they are.
    for (const char* text : {"𠀀", "v😀", "m🐉"}) EXPECT_NE(saved.find(text), std::string::npos) << text;
}

TEST_F(EditorTest, SecondEditStartsFromTheFirst)
{
    // Row 1 is captured first to show that later edits of rows 2 and 0 leave it as it was.
    const std::vector<std::string> middleRow = row(1);
    Window& first = openEditorOn(2);
    retype(first, "编辑框_关系", "77");
    confirm(first);
    Window& second = openEditorOn(2);
    // The second editor fills from the record the first one confirmed, not from the file.
    EXPECT_EQ(driver::shownText(second, "编辑框_关系"), "77");
    EXPECT_EQ(model_.generals[2].relation, 77);
    cancel(second);
    EXPECT_EQ(model_.generals[2].relation, 77);

    // An edit of another row leaves the first edit and every other record as they were.
    Window& other = openEditorOn(0);
    retype(other, "编辑框_义理", "9");
    confirm(other);
    EXPECT_EQ(model_.generals[0].righteousness, 9);
    EXPECT_EQ(model_.generals[2].relation, 77);
    EXPECT_TRUE(model_.generals[1] == fullGeneral(2));
    // Column 8 shows 义理, so the edit of row 0 is redrawn there.
    EXPECT_EQ(cell(0, 8), "9");
    EXPECT_EQ(row(1), middleRow);
}

}  // namespace
