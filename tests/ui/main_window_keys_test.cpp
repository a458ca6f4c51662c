// The main window and the editor from the keyboard, undo and redo of confirmed
// edits, the caption that names the file and its unsaved mark, 另存为…, and a
// window that grows.

#include "main_window_fixture.h"
#include "ui/main/main_window_design.h"

using namespace sg8;
using namespace sg8::testing;

namespace {

// Keyboard suite fixture: SetUp prepares three full generals but loads nothing, so each test
// decides when they are opened and under which file name, and can compare model_.generals against
// generals_ to prove a whole record came back.
class MainWindowKeysTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Ids 1, 2 and 3 tell the rows apart. fullGeneral gives every edited field a value other
        // than its default, so comparing whole records after an undo catches any field that
        // returns wrong, not just 武力.
        generals_ = {fullGeneral(1), fullGeneral(2), fullGeneral(3)};
        // A given name the code page can't hold keeps its exact bytes through undo.
        generals_[1].givenName = utf8Text("鿰");
    }

    /// Opens the editor on `row` with Enter, sets 武力 and confirms with Enter.
    void editStrength(int row, std::string_view strength)
    {
        // The row is clicked first so that Enter acts on it. The editor is looked up at once,
        // without waiting, so it must already exist when pressKey returns.
        driver::clickRow(window(), "超级列表框1", row);
        driver::pressKey(window(), "超级列表框1", "Enter");
        Window* editor = driver::findWindow("EditorWindow");
        ASSERT_NE(editor, nullptr);
        retype(*editor, "编辑框_基础武力", strength);
        // Enter in a single-line box confirms the editor. editorClosed then waits until the main
        // window is no longer busy with the modal, so the model holds the new value before the
        // caller checks it.
        driver::pressKey(*editor, "编辑框_基础武力", "Enter");
        ASSERT_TRUE(editorClosed());
    }

    std::string caption() { return window().caption(); }

    GeneralList generals_;
};

/// The main window's caption, in the suite's language.
std::string mainCaption() { return inLanguage(kMainWindowCaption); }

// Traces the caption. It is bare with no file, "name - caption" after a load, gains an asterisk
// after the name once an edit is unsaved, and loses it again when Ctrl+S saves.
TEST_F(MainWindowKeysTest, CaptionNamesTheFileAndMarksUnsavedEdits)
{
    EXPECT_EQ(caption(), mainCaption());
    // With no file open, the list shows a hint that names the 打开 command in the suite's language.
    EXPECT_NE(driver::shownText(window(), "超级列表框1").find(tr("打开")), std::string::npos);
    EXPECT_EQ(driver::shownText(window(), "超级列表框1"), tr(kNoFileHint));

    load(generals_, "存档1.bytes");
    EXPECT_EQ(caption(), "存档1.bytes - " + mainCaption());
    editStrength(0, "5");
    EXPECT_EQ(caption(), "存档1.bytes* - " + mainCaption());
    // Ctrl+S asks the backup question; No is prepared so the save goes ahead without writing a
    // .bak file.
    setNextAnswer(MessageResult::No);
    driver::pressKey(window(), "超级列表框1", "Ctrl+S");
    EXPECT_EQ(caption(), "存档1.bytes - " + mainCaption());
    EXPECT_EQ(generalsIn(folder_ / "存档1.bytes")[0].baseStrength, 5);
}

TEST_F(MainWindowKeysTest, UndoAndRedoBringWholeRecordsBackAndKnowTheSavedState)
{
    load(generals_);
    editStrength(1, "5");
    CustomGeneral edited = generals_[1];
    edited.baseStrength = 5;
    EXPECT_TRUE(model_.generals[1] == edited);

    // Undo restores the whole stored record. Because this returns the model to the state as
    // loaded, unsavedEdits is cleared rather than left set.
    driver::pressKey(window(), "超级列表框1", "Ctrl+Z");
    EXPECT_TRUE(model_.generals == generals_);
    EXPECT_EQ(model_.generals[1].givenName.utf8View(), "鿰");
    EXPECT_FALSE(model_.unsavedEdits);  // back to the file as loaded
    EXPECT_EQ(cell(1, 6), std::to_string(generals_[1].baseStrength));
    // A second undo with an empty history must change nothing and raise no box.
    driver::pressKey(window(), "超级列表框1", "Ctrl+Z");  // nothing left to undo
    EXPECT_TRUE(model_.generals == generals_);

    // Redo marks the edit unsaved again and redraws row 1's 武力 cell.
    driver::pressKey(window(), "超级列表框1", "Ctrl+Y");
    EXPECT_TRUE(model_.generals[1] == edited);
    EXPECT_TRUE(model_.unsavedEdits);
    EXPECT_EQ(cell(1, 6), "5");

    // Saved here: undoing leaves edits unsaved, redoing back to here leaves none.
    setNextAnswer(MessageResult::No);
    // 按钮2 saves here, after the redo. This becomes the saved point that the later unsavedEdits
    // checks are measured against.
    driver::click(window(), "按钮2");
    editStrength(2, "6");
    // One undo of the row-2 edit returns to the saved point, so nothing is unsaved. A second undo
    // goes past it to the state as loaded. That state now differs from the file on disk, so edits
    // count as unsaved even though the model equals generals_.
    driver::pressKey(window(), "超级列表框1", "Ctrl+Z");
    EXPECT_FALSE(model_.unsavedEdits);
    driver::pressKey(window(), "超级列表框1", "Ctrl+Z");
    EXPECT_TRUE(model_.unsavedEdits);
    EXPECT_TRUE(model_.generals == generals_);
    driver::pressKey(window(), "超级列表框1", "Ctrl+Y");
    EXPECT_FALSE(model_.unsavedEdits);

    // A new edit after an undo drops what could be redone.
    editStrength(0, "7");
    // The new edit on row 0 dropped the redo of row 2's 6. Ctrl+Y therefore has nothing to bring
    // back, and row 2 keeps its original 武力.
    driver::pressKey(window(), "超级列表框1", "Ctrl+Y");
    EXPECT_EQ(model_.generals[2].baseStrength, generals_[2].baseStrength);
}

// The No answer discards the first file's edit. After the new load, undo must not reach into the
// old history, and the freshly loaded file counts as saved.
TEST_F(MainWindowKeysTest, OpeningAnotherFileClearsTheHistory)
{
    load(generals_);
    editStrength(0, "5");
    setNextAnswer(MessageResult::No);  // don't save first
    load({fullGeneral(8)}, "other.bytes");
    driver::pressKey(window(), "超级列表框1", "Ctrl+Z");
    EXPECT_TRUE(model_.generals == GeneralList{fullGeneral(8)});
    EXPECT_FALSE(model_.unsavedEdits);
}

TEST_F(MainWindowKeysTest, EditorKeysConfirmCancelAndLeaveEnterToTheBiography)
{
    load(generals_);
    // F2 opens too; Escape cancels.
    driver::clickRow(window(), "超级列表框1", 0);
    // F2 opens the editor on the selected row, as Enter does. The group box caption names the
    // general's id, which shows which record is being edited.
    driver::pressKey(window(), "超级列表框1", "F2");
    Window* editor = driver::findWindow("EditorWindow");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(driver::shownText(*editor, "分组框1"), trf("武将ID：{1}", {"1"}));
    retype(*editor, "编辑框_基础武力", "9");
    // Escape cancels, so the retyped 9 must never reach the model.
    driver::pressKey(*editor, "编辑框_基础武力", "Escape");
    ASSERT_TRUE(editorClosed());
    EXPECT_TRUE(model_.generals == generals_);

    // Enter in 列传 starts a new line; Enter elsewhere confirms.
    driver::pressKey(window(), "超级列表框1", "Enter");
    editor = driver::findWindow("EditorWindow");
    ASSERT_NE(editor, nullptr);
    driver::selectAllText(*editor, "编辑框_列传");
    // The "\n" typed into 列传 adds a line and leaves the editor open, as checked next. The model
    // then stores the break as CR LF.
    driver::typeText(*editor, "编辑框_列传", "一\n二");
    EXPECT_EQ(driver::findWindow("EditorWindow"), editor);
    // Enter in the single-line 姓 box confirms the whole editor, the new biography included.
    driver::pressKey(*editor, "编辑框_姓", "Enter");
    ASSERT_TRUE(editorClosed());
    EXPECT_EQ(model_.generals[0].biography.utf8View(), "一\r\n二");
}

TEST_F(MainWindowKeysTest, OpenAndSaveFromTheKeyboard)
{
    const std::filesystem::path path = folder_.path() / "keys.bytes";
    // The file is written directly and opened with Ctrl+O instead of 打开. The wait checks both that
    // the load has ended and that three generals arrived.
    writeFile(path, encodeSaveFile(generals_, 0));
    setNextFileName(pathToUtf8(path));
    driver::pressKey(window(), "超级列表框1", "Ctrl+O");
    ASSERT_TRUE(driver::waitUntil([this] { return !main_->loading() && model_.generals.size() == 3; }));
    editStrength(2, "42");
    setNextAnswer(MessageResult::No);
    driver::pressKey(window(), "超级列表框1", "Ctrl+S");
    EXPECT_EQ(generalsIn(path)[2].baseStrength, 42);
    EXPECT_FALSE(model_.unsavedEdits);
}

TEST_F(MainWindowKeysTest, TabFollowsReadingOrder)
{
    load(generals_);
    window().focus("按钮1");
    // Starting from 按钮1, each Tab must move focus to the next control in this list, ending on the
    // list view.
    for (const char* next : {"按钮2", "按钮_另存为", "按钮_备份", "搜索框", "按钮3", "超级列表框1"}) {
        driver::pressKey(window(), "", "Tab");
        EXPECT_EQ(window().focusedControl(), next);
    }
    Window* editor = openEditor(0);
    ASSERT_NE(editor, nullptr);
    editor->focus("编辑框_姓");
    // In the editor, Tab goes down the first column from 姓 and then through the model boxes.
    for (const char* next : {"编辑框_名", "编辑框_字号", "编辑框_列传", "组合框_性别", "组合框_对话", "编辑框_语音",
                             "编辑框_头像", "编辑框_立绘", "编辑框_模型", "编辑框_模型头盔", "编辑框_模型肩膀左"}) {
        driver::pressKey(*editor, "", "Tab");
        EXPECT_EQ(editor->focusedControl(), next);
    }
    // The editor is cancelled so that TearDown finds none left open.
    driver::click(*editor, "按钮_取消");
    ASSERT_TRUE(editorClosed());
}

// 另存为 writes the current model to the chosen file and leaves the original's bytes alone. It then
// makes the copy the open file: the caption names it and no edits remain unsaved.
TEST_F(MainWindowKeysTest, SaveAsWritesAnotherFileWhichThenStaysOpen)
{
    const std::filesystem::path original = load(generals_);
    const ByteString originalBytes = readWholeFile(original);
    editStrength(0, "5");
    const std::filesystem::path copy = folder_ / "副本.bytes";
    setNextFileName(pathToUtf8(copy));
    driver::click(window(), "按钮_另存为");
    EXPECT_TRUE(generalsIn(copy) == model_.generals);
    EXPECT_EQ(readWholeFile(original), originalBytes);
    EXPECT_EQ(caption(), "副本.bytes - " + mainCaption());
    EXPECT_FALSE(model_.unsavedEdits);
    // The toolkit's record of the last dialog must show a save dialog, not an open one.
    ASSERT_TRUE(lastFileDialog().has_value());
    EXPECT_TRUE(lastFileDialog()->save);
}

TEST_F(MainWindowKeysTest, TheListGrowsWithTheWindowAndLabelsSitCentredOnTheirFields)
{
    const driver::Rect list = driver::controlRect(window(), "超级列表框1");
    const driver::Rect about = driver::controlRect(window(), "按钮3");
    // The window grows by 300 by 200. The list must take all of the growth in both directions, 关于
    // must move right with the edge, and 打开 must stay at its left margin of 8.
    driver::resizeWindow(window(), 860 + 300, 511 + 200);
    // The test waits until the list reports its new width before measuring, instead of measuring
    // right after the resize.
    driver::waitUntil([&] { return driver::controlRect(window(), "超级列表框1").width == list.width + 300; }, 1000);
    const driver::Rect grown = driver::controlRect(window(), "超级列表框1");
    EXPECT_EQ(grown.width, list.width + 300);
    EXPECT_EQ(grown.height, list.height + 200);
    EXPECT_EQ(driver::controlRect(window(), "按钮3").left, about.left + 300);
    EXPECT_EQ(driver::controlRect(window(), "按钮1").left, 8);

    // The count follows the list's bottom edge.
    EXPECT_EQ(driver::controlRect(window(), "标签1").top, grown.top + grown.height + 8);

    // Comparing top*2+height avoids halving odd heights. For example, a label at top 10 and height
    // 15 gives 35, and a box at top 8 and height 20 gives 36; the tolerance of 2 below is
    // therefore one pixel of centre.
    auto middle = [](const driver::Rect& r) { return r.top * 2 + r.height; };  // twice the centre
    load(generals_);
    Window* editor = openEditor(0);
    ASSERT_NE(editor, nullptr);
    // The pairs come from different parts of the editor, including a drop-down list (组合框_武器).
    const std::pair<const char*, const char*> pairs[] = {
        {"标签1", "编辑框_姓"},   {"标签7", "编辑框_语音"},   {"标签31", "编辑框_模型头盔"},
        {"标签12", "组合框_武器"}, {"标签30", "编辑框_军师技"}, {"标签24", "编辑框_特技2"},
    };
    for (const auto& [label, field] : pairs) {
        // Within a pixel: a drop-down list's field is as tall as the system makes it.
        EXPECT_NEAR(middle(driver::controlRect(*editor, label)), middle(driver::controlRect(*editor, field)), 2) << label;
    }
    // The editor is cancelled so that TearDown finds none left open.
    driver::click(*editor, "按钮_取消");
    ASSERT_TRUE(editorClosed());
}

}  // namespace
