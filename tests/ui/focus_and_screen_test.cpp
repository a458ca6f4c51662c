// Where the keyboard goes and where the windows sit: Escape on an open drop-down
// list, the keys right after a file is opened, and the main window on a small
// screen at a large scale (the Steam Deck's 1280 × 800 at 200 %).

#include "main_window_fixture.h"

using namespace sg8;
using namespace sg8::testing;

namespace {

class FocusAndScreenTest : public MainWindowFixture {
protected:
    void TearDown() override
    {
        driver::pretendScreenWorkArea(driver::Rect{0, 0, 1600, 1000});
        MainWindowFixture::TearDown();
    }
};

TEST_F(FocusAndScreenTest, EscapeOnAnOpenDropDownListClosesOnlyTheList)
{
    load({fullGeneral(1)});
    Window* editor = openEditor(0);
    ASSERT_NE(editor, nullptr);
    retype(*editor, "编辑框_基础武力", "77");
    driver::openDropDown(*editor, "组合框_武器");
    ASSERT_TRUE(driver::isDroppedDown(*editor, "组合框_武器"));

    driver::pressKey(*editor, "", "Escape");
    EXPECT_TRUE(driver::waitUntil([&] { return !driver::isDroppedDown(*editor, "组合框_武器"); }, 2000));
    ASSERT_EQ(driver::findWindow("EditorWindow"), editor);
    EXPECT_EQ(driver::shownText(*editor, "编辑框_基础武力"), "77");

    // With the list closed, Escape cancels the editor as before, and nothing is stored.
    driver::pressKey(*editor, "组合框_武器", "Escape");
    ASSERT_TRUE(editorClosed());
    EXPECT_EQ(model_.generals[0].baseStrength, fullGeneral(1).baseStrength);
}

TEST_F(FocusAndScreenTest, AFileJustOpenedTakesTheKeysOnItsFirstRow)
{
    load({fullGeneral(7), fullGeneral(8)});
    EXPECT_EQ(window().focusedControl(), kList);
    EXPECT_EQ(driver::shownSelectedRow(window(), kList), 0);

    // Enter at once, without a click: the editor opens on the first general.
    driver::pressKey(window(), "", "Enter");
    ASSERT_TRUE(driver::waitUntil([] { return driver::findWindow("EditorWindow") != nullptr; }));
    EXPECT_EQ(driver::shownText(*driver::findWindow("EditorWindow"), "分组框1"), trf("武将ID：{1}", {"7"}));
    driver::pressKey(*driver::findWindow("EditorWindow"), "", "Escape");
    ASSERT_TRUE(editorClosed());

    // Down moves on from there.
    driver::pressKey(window(), "", "Down");
    EXPECT_EQ(driver::shownSelectedRow(window(), kList), 1);
}

TEST_F(FocusAndScreenTest, OnASmallScreenAtALargeScaleTheMainWindowFitsAndKeepsItsTopRow)
{
    // 1280 × 800 at 200 % leaves 640 × 400 design pixels; a task bar takes some.
    const driver::Rect screen{0, 0, 640, 376};
    driver::pretendScreenWorkArea(screen);
    MainWindow small(model_);
    small.window().show();
    ASSERT_TRUE(driver::waitUntil([&] { return small.window().isVisible(); }));

    const driver::Rect client = driver::clientArea(small.window());
    // The frame takes at least the design's 6 × 25 pixels.
    EXPECT_LE(client.width, screen.width - 6);
    EXPECT_LE(client.height, screen.height - 25);
    // Every button of the top row and the search box are whole, and none covers another.
    const std::vector<std::string_view> topRow{"按钮1", "按钮2", "按钮_另存为", "按钮_备份", "搜索框", "按钮3"};
    for (std::size_t i = 0; i < topRow.size(); ++i) {
        const driver::Rect place = driver::controlRect(small.window(), topRow[i]);
        EXPECT_TRUE(liesWithin(place, client)) << topRow[i];
        if (i > 0) {
            const driver::Rect before = driver::controlRect(small.window(), topRow[i - 1]);
            EXPECT_LE(before.left + before.width, place.left) << topRow[i];
        }
    }
    EXPECT_TRUE(liesWithin(driver::controlRect(small.window(), kList), client));
    // The count stays readable with the most a search makes it say.
    small.window().label("标签1").setCaption(countText(100000) + trf("（显示 {1} 个）", {"100,000"}));
    const driver::Rect countRect = driver::controlRect(small.window(), "标签1");
    EXPECT_TRUE(liesWithin(countRect, client)) << countRect.left << "," << countRect.top << " " << countRect.width << "x"
                                               << countRect.height << " in " << client.width << "x" << client.height;
    std::string cut;
    for (const std::string& text : driver::controlsWhoseTextIsCut(small.window())) cut += "\n  " + text;
    EXPECT_EQ(cut, "");

    // Given room again, the window lays out as designed.
    driver::resizeWindow(small.window(), 860, 483);
    EXPECT_TRUE(driver::waitUntil(
        [&] { return driver::controlRect(small.window(), "按钮3").left == 766; }, 2000));
    EXPECT_EQ(driver::controlRect(small.window(), "搜索框").left, 604);
}

}  // namespace
