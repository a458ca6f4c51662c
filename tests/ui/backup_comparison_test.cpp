// 比较 in the backups window: what differs between a kept version and the open
// file, field by field, and 恢复此武将 bringing one general back as one edit of
// the open file, undone as any other. Beside it, what the backups window and the
// general list show when there is nothing to act on.

#include "data/backup_history.h"
#include "data/fields.h"
#include "main_window_fixture.h"
#include "ui/main/main_window_design.h"

using namespace sg8;
using namespace sg8::testing;

namespace {

class BackupComparisonTest : public MainWindowFixture {
protected:
    /// Opens two generals, sets 武力 of the first to 11 and saves: the history
    /// then keeps the file as opened.
    void editAndSave()
    {
        path_ = load({fullGeneral(1), fullGeneral(2)});
        Window* editor = openEditor(0);
        ASSERT_NE(editor, nullptr);
        retype(*editor, "编辑框_基础武力", "11");
        driver::click(*editor, "按钮_确认");
        ASSERT_TRUE(editorClosed());
        setNextAnswer(MessageResult::No);  // no .bak
        driver::click(window(), "按钮2");
        ASSERT_EQ(listBackupVersions(path_).size(), 1u);
    }

    Window* openBackups()
    {
        driver::click(window(), "按钮_备份");
        driver::waitUntil([] { return driver::findWindow("BackupsWindow") != nullptr; }, 2000);
        return driver::findWindow("BackupsWindow");
    }

    /// Clicks 比较 and waits for the comparison to be shown.
    Window* compare(Window& backups)
    {
        driver::click(backups, "按钮_比较");
        driver::waitUntil([] { return driver::findWindow("ComparisonWindow") != nullptr; }, 2000);
        Window* comparison = driver::findWindow("ComparisonWindow");
        if (comparison) {
            driver::waitUntil([comparison] { return !driver::shownText(*comparison, "标签_比较").empty(); });
        }
        return comparison;
    }

    std::vector<std::string> diffRow(Window& comparison, int row)
    {
        std::vector<std::string> cells;
        for (int column = 0; column < 4; ++column) cells.push_back(driver::shownCell(comparison, "列表_差异", row, column));
        return cells;
    }

    /// Waits until the comparison window has gone.
    static bool comparisonClosed()
    {
        return driver::waitUntil([] { return !driver::windowExists("ComparisonWindow"); });
    }

    bool closedAll()
    {
        return driver::waitUntil([this] { return !main_->busyWithModal(); });
    }

    std::filesystem::path path_;
};

TEST_F(BackupComparisonTest, CompareShowsEachDifferingFieldAndTheGeneralsInOneOnly)
{
    editAndSave();
    // The kept version also holds a third general, and its second has another 名
    // and a weapon code the editor's list doesn't offer.
    CustomGeneral renamed = fullGeneral(2);
    renamed.givenName = GeneralText::fromUtf8(std::string_view("飞"));
    renamed.weaponType = 1;
    CustomGeneral extra = fullGeneral(9);
    writeFile(listBackupVersions(path_).front().path, encodeSaveFile({fullGeneral(1), renamed, extra}, 5));

    Window* backups = openBackups();
    ASSERT_NE(backups, nullptr);
    Window* comparison = compare(*backups);
    ASSERT_NE(comparison, nullptr);
    const std::string strength = std::to_string(fullGeneral(1).baseStrength);
    ASSERT_EQ(driver::shownRowCount(*comparison, "列表_差异"), 4);
    // In field order per general, in the version's order of generals.
    EXPECT_EQ(diffRow(*comparison, 0), (std::vector<std::string>{"ID 1 张三", inLanguage("武力"), strength, "11"}));
    EXPECT_EQ(diffRow(*comparison, 1), (std::vector<std::string>{"ID 2 张三", inLanguage("名"), "\"飞\"", "\"三\""}));
    // A list's value as the editor's list shows it, an unlisted one as its extra item.
    EXPECT_EQ(diffRow(*comparison, 2), (std::vector<std::string>{"ID 2 张三", inLanguage("武器类型"),
                                                                  trf("{1}（{2}）", {inLanguage("远攻法器"), "1"}),
                                                                  inLanguage("双手兵器")}));
    EXPECT_EQ(diffRow(*comparison, 3),
              (std::vector<std::string>{"ID 9 张三", "", trf("有（{1}）", {trf("第 {1} 个", {"3"})}), inLanguage("没有")}));
    const std::string summary = driver::shownText(*comparison, "标签_比较");
    if (currentLanguage() == Language::SimplifiedChinese) {
        EXPECT_NE(summary.find("1 个只在备份版本中"), std::string::npos) << summary;
    } else {
        EXPECT_FALSE(summary.empty());
    }
    // A general in the version only has nothing to be put into.
    driver::clickRow(*comparison, "列表_差异", 3);
    EXPECT_FALSE(driver::isEnabled(*comparison, "按钮_恢复此武将"));
    driver::clickRow(*comparison, "列表_差异", 0);
    EXPECT_TRUE(driver::isEnabled(*comparison, "按钮_恢复此武将"));
    driver::pressKey(*comparison, "列表_差异", "Escape");
    ASSERT_TRUE(comparisonClosed());
    driver::click(*backups, "按钮_关闭");
    ASSERT_TRUE(closedAll());
}

TEST_F(BackupComparisonTest, OneGeneralIsBroughtBackAsOneEditAndUndone)
{
    editAndSave();
    const ByteString saved = readWholeFile(path_);
    // The list sorted by 武力, greatest first: the edited general (11) comes last.
    driver::clickHeader(window(), kList, 6);
    driver::clickHeader(window(), kList, 6);
    ASSERT_EQ(cell(0, 0), "2");
    Window* backups = openBackups();
    ASSERT_NE(backups, nullptr);
    Window* comparison = compare(*backups);
    ASSERT_NE(comparison, nullptr);
    ASSERT_EQ(driver::shownRowCount(*comparison, "列表_差异"), 1);
    driver::clickRow(*comparison, "列表_差异", 0);
    driver::click(*comparison, "按钮_恢复此武将");

    // The open file's general is the version's again, an unsaved edit; the file is untouched.
    EXPECT_TRUE(model_.generals[0] == fullGeneral(1));
    EXPECT_TRUE(model_.unsavedEdits);
    EXPECT_EQ(readWholeFile(path_), saved);
    // Sorted again, as after an edit in the editor: both have the same 武力 now, so they keep the file's order.
    EXPECT_EQ(cell(0, 0), "1");
    EXPECT_EQ(cell(0, 6), std::to_string(fullGeneral(1).baseStrength));
    // Compared again: nothing differs now.
    ASSERT_TRUE(driver::waitUntil([comparison] { return driver::shownRowCount(*comparison, "列表_差异") == 0; }));
    EXPECT_FALSE(driver::isEnabled(*comparison, "按钮_恢复此武将"));
    driver::click(*comparison, "按钮_关闭");
    ASSERT_TRUE(comparisonClosed());
    driver::click(*backups, "按钮_关闭");
    ASSERT_TRUE(closedAll());

    // One undo takes the whole general back to what the file holds; redo brings it again.
    driver::pressKey(window(), "", "Ctrl+Z");
    EXPECT_EQ(model_.generals[0].baseStrength, 11);
    EXPECT_FALSE(model_.unsavedEdits);
    EXPECT_EQ(cell(0, 0), "2");
    EXPECT_EQ(cell(1, 6), "11");
    driver::pressKey(window(), "", "Ctrl+Y");
    EXPECT_TRUE(model_.generals[0] == fullGeneral(1));
    EXPECT_TRUE(model_.unsavedEdits);
    EXPECT_EQ(cell(0, 0), "1");
}

TEST_F(BackupComparisonTest, VersionsShowWhenTheyWereWrittenAndKeptAndNothingActsWithoutOne)
{
    path_ = load({fullGeneral(1)});
    Window* backups = openBackups();
    ASSERT_NE(backups, nullptr);
    EXPECT_FALSE(driver::isEnabled(*backups, "按钮_恢复"));
    EXPECT_FALSE(driver::isEnabled(*backups, "按钮_比较"));
    driver::click(*backups, "按钮_关闭");
    ASSERT_TRUE(closedAll());

    setNextAnswer(MessageResult::No);
    driver::click(window(), "按钮2");
    const std::vector<BackupVersion> listed = listBackupVersions(path_);
    ASSERT_EQ(listed.size(), 1u);
    ASSERT_FALSE(listed[0].savedTime.empty());
    backups = openBackups();
    ASSERT_NE(backups, nullptr);
    EXPECT_EQ(driver::shownHeaders(*backups, "列表_版本"),
              (std::vector<std::string>{inLanguage("这个版本的存档时间"), inLanguage("被替换、存入备份的时间"), std::string(trc("列标题", "武将数")),
                                        inLanguage("大小")}));
    EXPECT_EQ(driver::shownCell(*backups, "列表_版本", 0, 0), listed[0].savedTime);
    EXPECT_EQ(driver::shownCell(*backups, "列表_版本", 0, 1), listed[0].time);
    EXPECT_TRUE(driver::isEnabled(*backups, "按钮_恢复"));
    EXPECT_TRUE(driver::isEnabled(*backups, "按钮_比较"));
    driver::click(*backups, "按钮_关闭");
    ASSERT_TRUE(closedAll());
}

TEST_F(BackupComparisonTest, TheEmptyListSaysWhyItIsEmpty)
{
    EXPECT_EQ(driver::shownText(window(), "超级列表框1"), tr(kNoFileHint));
    load({fullGeneral(1), fullGeneral(2)});
    driver::typeText(window(), "搜索框", "无此人");
    ASSERT_EQ(driver::shownRowCount(window(), "超级列表框1"), 0);
    EXPECT_EQ(driver::shownText(window(), "超级列表框1"), trf("没有符合“{1}”的武将。", {"无此人"}));
    retype(window(), "搜索框", "张");
    EXPECT_EQ(driver::shownRowCount(window(), "超级列表框1"), 2);
}

}  // namespace
