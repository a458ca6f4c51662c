// Every window shows the texts of its controls whole: each caption, button and
// column header fits the room its control gives it, in the language the suite
// runs in (the suites run once per language). Message boxes are the system's and
// size themselves.

#include "data/backup_history.h"
#include "data/list_values.h"
#include "ui/editor/editor_mapping.h"
#include "main_window_fixture.h"

#include <climits>

using namespace sg8;
using namespace sg8::testing;

namespace {

class TextFitTest : public MainWindowFixture {
protected:
    static void expectWhole(Window& shown)
    {
        std::string cut;
        for (const std::string& text : driver::controlsWhoseTextIsCut(shown)) cut += "\n  " + text;
        EXPECT_EQ(cut, "") << shown.name() << " cuts texts";
    }

    /// The one text the window cuts, or what it cuts when that is not one.
    static std::string onlyCut(Window& shown)
    {
        const std::vector<std::string> cut = driver::controlsWhoseTextIsCut(shown);
        if (cut.size() == 1) return cut.front();
        std::string all = std::to_string(cut.size()) + " cut:";
        for (const std::string& text : cut) all += " " + text + ";";
        return all;
    }

    template <typename Condition>
    static Window* waitFor(std::string_view name, Condition condition)
    {
        driver::waitUntil([name, condition] { return driver::findWindow(name) && condition(); }, 2000);
        return driver::findWindow(name);
    }
};

TEST_F(TextFitTest, MainWindowWithAFileAndTheEditorShowEveryTextWhole)
{
    expectWhole(window());  // no file: the list's hint and the count of none
    load({fullGeneral(1), fullGeneral(100000)});
    expectWhole(window());
    Window* editor = openEditor(0);
    ASSERT_NE(editor, nullptr);
    expectWhole(*editor);
    driver::click(*editor, "按钮_取消");
    ASSERT_TRUE(editorClosed());
}

TEST_F(TextFitTest, BackupsAndComparisonWindowsShowEveryTextWhole)
{
    // A kept version that differs in a field and holds a general the file hasn't:
    // the comparison's summary says all it can.
    const std::filesystem::path path = load({fullGeneral(1)});
    setNextAnswer(MessageResult::No);  // no .bak
    driver::click(window(), "按钮2");
    ASSERT_EQ(listBackupVersions(path).size(), 1u);
    CustomGeneral stronger = fullGeneral(1);
    stronger.baseStrength = 11;
    writeFile(listBackupVersions(path).front().path, encodeSaveFile({stronger, fullGeneral(2)}, 5));

    driver::click(window(), "按钮_备份");
    Window* backups = waitFor("BackupsWindow", [] { return true; });
    ASSERT_NE(backups, nullptr);
    expectWhole(*backups);
    driver::click(*backups, "按钮_比较");
    Window* comparison = waitFor("ComparisonWindow", [] {
        Window* shown = driver::findWindow("ComparisonWindow");
        return !driver::shownText(*shown, "标签_比较").empty();
    });
    ASSERT_NE(comparison, nullptr);
    expectWhole(*comparison);
    driver::click(*comparison, "按钮_关闭");
    ASSERT_TRUE(driver::waitUntil([] { return !driver::windowExists("ComparisonWindow"); }));
    driver::click(*backups, "按钮_关闭");
    ASSERT_TRUE(driver::waitUntil([this] { return !main_->busyWithModal(); }));
}

TEST_F(TextFitTest, TextsWiderThanTheirRoomAreFound)
{
    load({fullGeneral(1)});
    // A hundred W are some 1000 px: past the width of the count.
    window().label("标签1").setCaption(std::string(100, 'W') + "总武将数：一百万个一百万个");
    EXPECT_TRUE(onlyCut(window()).starts_with("标签1: needs ")) << onlyCut(window());

    Window* editor = openEditor(0);
    ASSERT_NE(editor, nullptr);
    // 性别 is designed 80 px wide, but its drop-down list lies over it from 32 px on:
    // a caption that fits the label's width is cut all the same.
    editor->label("标签5").setCaption("性别性别性");
    const std::string cut = onlyCut(*editor);
    // (In 简体中文 the design's layout; a longer label in another language moves the list.)
    const bool designed = currentLanguage() == Language::SimplifiedChinese;
    EXPECT_TRUE(cut.starts_with("标签5: needs ") && (!designed || cut.ends_with(", has 32 px"))) << cut;
    EXPECT_FALSE(cut.ends_with(", has 80 px")) << cut;
    driver::click(*editor, "按钮_取消");
    ASSERT_TRUE(editorClosed());
}

TEST_F(TextFitTest, AListShowingAValueOutsideItsItemsShowsItsExtraItemWhole)
{
    // The extra item is added once the editor's window is laid out; the widest
    // value there is, and a weapon type that names its list's item with its number.
    CustomGeneral widest = fullGeneral(1);
    for (const EditorBinding& binding : kEditorBindings) {
        if (binding.how == FieldControl::ListFromOne || binding.how == FieldControl::ListFromZero ||
            binding.how == FieldControl::WeaponList) {
            widest.intField(fieldIndexOf(binding)) = INT_MIN;
        }
    }
    CustomGeneral weapon = fullGeneral(2);
    weapon.weaponType = 1;
    weapon.gender = 3;
    load({widest, weapon});
    for (const int row : {0, 1}) {
        SCOPED_TRACE(row);
        Window* editor = openEditor(row);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(driver::shownText(*editor, "组合框_性别"), extraItemText("gender", row == 0 ? INT_MIN : 3));
        expectWhole(*editor);
        driver::click(*editor, "按钮_取消");
        ASSERT_TRUE(editorClosed());
    }
}

TEST_F(TextFitTest, EnglishPunctuationIsDrawnInALatinFace)
{
    if (currentLanguage() != Language::English) GTEST_SKIP() << "the Chinese faces draw Chinese texts";
#ifdef _WIN32
    // Windows draws in the system's message font (Segoe UI, or Microsoft YaHei
    // UI with Segoe UI's Latin glyphs), which Wine's suites replace by a Chinese face.
    GTEST_SKIP() << "the system's message font";
#endif
    // "Save As…": its ellipsis from the Latin face at the baseline, not the
    // Chinese face's centred dots; Chinese characters still have a face.
    const std::string ellipsis = driver::faceDrawing(window(), "按钮_另存为", "…");
    EXPECT_NE(ellipsis, "");
    EXPECT_EQ(ellipsis, driver::faceDrawing(window(), "按钮_另存为", "S"));
    EXPECT_NE(ellipsis, driver::faceDrawing(window(), "按钮_另存为", "汉"));
}

}  // namespace
