// The keyboard as a player works it, the same on every window system: the
// program's run ends when its window closes; Enter presses the button that has
// the focus; the focus shows where Tab put it and a list's selection stays in
// sight without it; the keyboard keeps working once the focused button turned
// itself off; and an edit box the keyboard or a new window lands on has its text
// selected.

#include "data/backup_history.h"
#include "main_window_fixture.h"
#include "toolkit/application.h"

using namespace sg8;
using namespace sg8::testing;

namespace {

constexpr std::string_view kDiffList = "列表_差异";

class KeyboardFocusTest : public MainWindowFixture {
protected:
    /// Opens two generals, sets 武力 of each and saves: the history keeps the
    /// file as opened, which differs from it in one field of each general.
    void editAndSave()
    {
        path_ = load({fullGeneral(1), fullGeneral(2)});
        for (int row = 0; row < 2; ++row) {
            Window* editor = openEditor(row);
            ASSERT_NE(editor, nullptr);
            retype(*editor, "编辑框_基础武力", std::to_string(11 + row));
            driver::click(*editor, "按钮_确认");
            ASSERT_TRUE(editorClosed());
        }
        setNextAnswer(MessageResult::No);  // no .bak
        driver::click(window(), "按钮2");
        ASSERT_EQ(listBackupVersions(path_).size(), 1u);
    }

    /// Opens the backups window with 备份… and gives it, or nullptr.
    Window* openBackups()
    {
        driver::click(window(), "按钮_备份");
        driver::waitUntil([] { return driver::findWindow("BackupsWindow") != nullptr; }, 2000);
        return driver::findWindow("BackupsWindow");
    }

    /// Waits for the comparison window and its result.
    static Window* comparisonShown()
    {
        driver::waitUntil([] { return driver::findWindow("ComparisonWindow") != nullptr; }, 2000);
        Window* comparison = driver::findWindow("ComparisonWindow");
        if (comparison) driver::waitUntil([comparison] { return driver::shownRowCount(*comparison, kDiffList) > 0; });
        return comparison;
    }

    /// Closes the comparison and the backups windows with Escape and 关闭.
    void closeBackups(Window& comparison, Window& backups)
    {
        driver::pressKey(comparison, "", "Escape");
        ASSERT_TRUE(driver::waitUntil([] { return !driver::windowExists("ComparisonWindow"); }));
        driver::click(backups, "按钮_关闭");
        ASSERT_TRUE(driver::waitUntil([this] { return !main_->busyWithModal(); }));
    }

    std::filesystem::path path_;
};

TEST_F(KeyboardFocusTest, ClosingTheRunningWindowEndsTheRunOnlyWhenTheQuestionLetsItGo)
{
    path_ = load({fullGeneral(1)});
    Window* editor = openEditor(0);
    ASSERT_NE(editor, nullptr);
    retype(*editor, "编辑框_基础武力", "11");
    driver::click(*editor, "按钮_确认");
    ASSERT_TRUE(editorClosed());
    const std::string onDisk = fileBytes(path_);

    int argc = 1;
    char name[] = "sg8window_tests";
    char* argv[] = {name, nullptr};
    Application application(argc, argv);
    application.useLanguage(currentLanguage());
    const struct {
        MessageResult saveFirst;
        bool runEnds;
        int waitMs;
    } cases[] = {
        {MessageResult::Cancel, false, 500},  // the window stays, and so does the run
        {MessageResult::No, true, 20000},
    };
    for (const auto& c : cases) {
        const bool ended = driver::runEndsBy(application, window(), [this, &c] {
            setNextAnswer(c.saveFirst);
            driver::closeWindow(window());
        }, c.waitMs);
        EXPECT_EQ(ended, c.runEnds) << static_cast<int>(c.saveFirst);
        EXPECT_EQ(window().isVisible(), !c.runEnds);
        const std::vector<ShownMessage> asked = takeShownMessages();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].style, MessageStyle::YesNoCancel);
    }
    EXPECT_EQ(fileBytes(path_), onDisk);
}

TEST_F(KeyboardFocusTest, EnterPressesTheFocusedButtonAndConfirmsInANumberBox)
{
    load({fullGeneral(1)});
    const std::filesystem::path other = fixture("其他.bytes", {fullGeneral(5), fullGeneral(6)});
    // From the list Tab goes round to 打开; Enter there opens the other file.
    driver::pressKey(window(), kList, "Tab");
    ASSERT_EQ(window().focusedControl(), "按钮1");
    setNextFileName(pathToUtf8(other));
    driver::pressKey(window(), "", "Enter");
    ASSERT_TRUE(driver::waitUntil([this] { return !main_->loading() && driver::shownRowCount(window(), kList) == 2; }));
    EXPECT_TRUE(window().caption().starts_with("其他.bytes")) << window().caption();
    EXPECT_EQ(driver::findWindow("EditorWindow"), nullptr);

    // In the editor Enter means 确认, except on 取消, which it presses.
    driver::pressKey(window(), kList, "Enter");
    ASSERT_TRUE(driver::waitUntil([] { return driver::findWindow("EditorWindow") != nullptr; }));
    Window* editor = driver::findWindow("EditorWindow");
    retype(*editor, "编辑框_基础武力", "55");
    driver::pressKey(*editor, "编辑框_姓", "Shift+Tab");
    ASSERT_EQ(editor->focusedControl(), "按钮_取消");
    driver::pressKey(*editor, "", "Enter");
    ASSERT_TRUE(editorClosed());
    EXPECT_EQ(model_.generals[0].baseStrength, fullGeneral(5).baseStrength);

    driver::pressKey(window(), kList, "Enter");
    ASSERT_TRUE(driver::waitUntil([] { return driver::findWindow("EditorWindow") != nullptr; }));
    editor = driver::findWindow("EditorWindow");
    retype(*editor, "编辑框_基础武力", "55");
    driver::pressKey(*editor, "编辑框_基础武力", "Enter");
    ASSERT_TRUE(editorClosed());
    EXPECT_EQ(model_.generals[0].baseStrength, 55);
}

TEST_F(KeyboardFocusTest, EnterOnCompareInTheBackupsWindowCompares)
{
    editAndSave();
    Window* backups = openBackups();
    ASSERT_NE(backups, nullptr);
    driver::clickRow(*backups, "列表_版本", 0);
    for (int i = 0; i < 4 && backups->focusedControl() != "按钮_比较"; ++i) driver::pressKey(*backups, "", "Tab");
    ASSERT_EQ(backups->focusedControl(), "按钮_比较");
    driver::pressKey(*backups, "", "Enter");
    Window* comparison = comparisonShown();
    ASSERT_NE(comparison, nullptr);
    EXPECT_EQ(driver::shownRowCount(*comparison, kDiffList), 2);
    closeBackups(*comparison, *backups);
}

TEST_F(KeyboardFocusTest, TabShowsWhereTheFocusIs)
{
    load({fullGeneral(1)});
    // A button: as it looks without the focus, then with the focus Tab put there.
    const std::vector<std::uint32_t> unfocused = driver::controlPicture(window(), "按钮1");
    driver::pressKey(window(), kList, "Tab");
    ASSERT_EQ(window().focusedControl(), "按钮1");
    EXPECT_NE(driver::controlPicture(window(), "按钮1"), unfocused);

    // A drop-down list of the editor, reached with Tab from the box before it.
    Window* editor = openEditor(0);
    ASSERT_NE(editor, nullptr);
    const std::vector<std::uint32_t> list = driver::controlPicture(*editor, "组合框_武器");
    driver::pressKey(*editor, "编辑框_关系", "Tab");
    ASSERT_EQ(editor->focusedControl(), "组合框_武器");
    EXPECT_NE(driver::controlPicture(*editor, "组合框_武器"), list);
    driver::pressKey(*editor, "", "Escape");
    ASSERT_TRUE(editorClosed());
}

TEST_F(KeyboardFocusTest, TheSelectedRowStaysInSightWhenTheListLosesTheFocus)
{
    editAndSave();
    Window* backups = openBackups();
    ASSERT_NE(backups, nullptr);
    driver::clickRow(*backups, "列表_版本", 0);
    driver::click(*backups, "按钮_比较");
    Window* comparison = comparisonShown();
    ASSERT_NE(comparison, nullptr);
    ASSERT_EQ(driver::shownRowCount(*comparison, kDiffList), 2);

    // The list without the focus, first row selected and then the second: were the
    // selection hidden, both would look alike.
    std::vector<std::uint32_t> pictures[2];
    for (int row = 0; row < 2; ++row) {
        driver::clickRow(*comparison, kDiffList, row);
        driver::pressKey(*comparison, kDiffList, "Tab");
        ASSERT_EQ(comparison->focusedControl(), "按钮_恢复此武将");
        ASSERT_EQ(driver::shownSelectedRow(*comparison, kDiffList), row);
        pictures[row] = driver::controlPicture(*comparison, kDiffList);
    }
    EXPECT_NE(pictures[0], pictures[1]);
    closeBackups(*comparison, *backups);
}

TEST_F(KeyboardFocusTest, TheKeyboardKeepsWorkingAfterBringingAGeneralBack)
{
    editAndSave();
    Window* backups = openBackups();
    ASSERT_NE(backups, nullptr);
    // Each way brings back the general of the first row left: 1, then 2.
    for (const bool bySpace : {true, false}) {
        SCOPED_TRACE(bySpace ? "Space" : "click");
        const std::size_t record = bySpace ? 0 : 1;
        driver::clickRow(*backups, "列表_版本", 0);
        driver::click(*backups, "按钮_比较");
        Window* comparison = comparisonShown();
        ASSERT_NE(comparison, nullptr);
        driver::clickRow(*comparison, kDiffList, 0);
        if (bySpace) {
            driver::pressKey(*comparison, kDiffList, "Tab");
            ASSERT_EQ(comparison->focusedControl(), "按钮_恢复此武将");
            driver::pressKey(*comparison, "", "Space");
        } else {
            driver::click(*comparison, "按钮_恢复此武将");
        }
        // The general came back, the button turned itself off while comparing anew,
        // and the keyboard is still in the window.
        ASSERT_TRUE(driver::waitUntil([&] {
            return model_.generals[record] == fullGeneral(static_cast<std::int32_t>(record) + 1);
        }));
        EXPECT_FALSE(comparison->focusedControl().empty());
        const std::string before = comparison->focusedControl();
        driver::pressKey(*comparison, "", "Tab");
        EXPECT_NE(comparison->focusedControl(), before);
        EXPECT_FALSE(comparison->focusedControl().empty());
        driver::pressKey(*comparison, "", "Escape");
        ASSERT_TRUE(driver::waitUntil([] { return !driver::windowExists("ComparisonWindow"); }));
    }
    driver::click(*backups, "按钮_关闭");
    ASSERT_TRUE(driver::waitUntil([this] { return !main_->busyWithModal(); }));
}

TEST_F(KeyboardFocusTest, AnEditBoxReachedByTheKeyboardOrAnOpeningWindowHasItsTextSelected)
{
    load({fullGeneral(1)});
    Window* editor = openEditor(0);
    ASSERT_NE(editor, nullptr);
    // The editor opens on its first box, 姓, its text selected: typing replaces it.
    ASSERT_EQ(editor->focusedControl(), "编辑框_姓");
    EXPECT_EQ(driver::selectedText(*editor, "编辑框_姓"), "张");
    // Tab and Shift+Tab land on boxes with their text selected, 列传 too.
    const struct {
        const char* from;
        const char* chord;
        const char* to;
        std::string text;
    } moves[] = {
        {"编辑框_姓", "Tab", "编辑框_名", "三"},
        {"编辑框_字号", "Tab", "编辑框_列传", "生于乱世。\r\n以勇闻名。"},
        {"编辑框_列传", "Shift+Tab", "编辑框_字号", "子义"},
    };
    for (const auto& move : moves) {
        driver::placeCaret(*editor, move.from, 0);
        driver::pressKey(*editor, "", move.chord);
        ASSERT_EQ(editor->focusedControl(), move.to) << move.from;
        EXPECT_EQ(driver::selectedText(*editor, move.to), move.text) << move.to;
    }
    driver::pressKey(*editor, "", "Escape");
    ASSERT_TRUE(editorClosed());
}

}  // namespace
