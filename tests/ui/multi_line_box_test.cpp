// A multi-line edit box whose text is taller than the box shows a vertical scroll
// bar, so that the whole text can be reached; a text that fits shows none.

#include "main_window_fixture.h"

using namespace sg8;
using namespace sg8::testing;

namespace {

using MultiLineBoxTest = MainWindowFixture;

TEST_F(MultiLineBoxTest, ATextTallerThanTheBoxScrolls)
{
    std::string biography;
    for (int i = 0; i < 15; ++i) biography += "少有大志，以勇闻名。";  // 150 characters
    CustomGeneral long_ = fullGeneral(2);
    long_.biography = utf8Text(biography);
    load({fullGeneral(1), long_});

    const struct {
        int row;
        bool scrolls;
    } cases[] = {{0, false}, {1, true}};  // the two lines of fullGeneral fit
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Window* editor = openEditor(c.row);
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(driver::waitUntil(
            [&] { return driver::showsVerticalScrollBar(*editor, "编辑框_列传") == c.scrolls; }, 1000));
        driver::click(*editor, "按钮_取消");
        ASSERT_TRUE(editorClosed());
    }

    // Lines typed past the box's height bring the scroll bar, and deleting them takes it away.
    Window* editor = openEditor(0);
    ASSERT_NE(editor, nullptr);
    driver::selectAllText(*editor, "编辑框_列传");
    driver::typeText(*editor, "编辑框_列传", "一\n二\n三\n四\n五\n六");
    EXPECT_TRUE(driver::waitUntil([&] { return driver::showsVerticalScrollBar(*editor, "编辑框_列传"); }, 1000));
    driver::selectAllText(*editor, "编辑框_列传");
    driver::typeText(*editor, "编辑框_列传", "一");
    EXPECT_TRUE(driver::waitUntil([&] { return !driver::showsVerticalScrollBar(*editor, "编辑框_列传"); }, 1000));
    driver::click(*editor, "按钮_取消");
    ASSERT_TRUE(editorClosed());
}

}  // namespace
