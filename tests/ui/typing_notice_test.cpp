// A byte limit that refuses or cuts what the user puts in says so at the box:
// typed, pasted or committed by an input method alike. Input within the limit
// shows nothing.

#include "main_window_fixture.h"

using namespace sg8;
using namespace sg8::testing;

namespace {

using TypingNoticeTest = MainWindowFixture;

TEST_F(TypingNoticeTest, ACutSaysHowMuchTheBoxTakes)
{
    using Input = void (*)(Window&, std::string_view, std::string_view);
    const struct {
        const char* way;
        Input input;
        const char* box;
        const char* entered;
        const char* kept;    ///< what the box holds after
        const char* notice;  ///< in 简体中文; empty: none
        const char* label = "";  ///< the field the notice names, and its limit
        const char* limit = "";
    } cases[] = {
        {"a second character typed", driver::typeText, "编辑框_姓", "张三", "张", "姓最多 3 个字节（一个汉字占 2 个字节）",
         "姓", "3"},
        {"a long name pasted", driver::pasteText, "编辑框_名", "诸葛亮", "诸", "名最多 3 个字节（一个汉字占 2 个字节）",
         "名", "3"},
        {"an input method's commit", driver::commitInputMethod, "编辑框_字号", "孔明先生", "孔明",
         "字号最多 4 个字节（一个汉字占 2 个字节）", "字号", "4"},
        {"typed within the limit", driver::typeText, "编辑框_姓", "李", "李", ""},
        {"pasted within the limit", driver::pasteText, "编辑框_字号", "ab", "ab", ""},
        {"committed within the limit", driver::commitInputMethod, "编辑框_名", "a张", "a张", ""},
    };
    load({fullGeneral(1)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        Window* editor = openEditor(0);
        ASSERT_NE(editor, nullptr);
        driver::clearLastNotice(*editor);
        driver::selectAllText(*editor, c.box);
        c.input(*editor, c.box, c.entered);
        EXPECT_EQ(driver::shownText(*editor, c.box), c.kept);
        std::string notice;
        if (*c.notice) notice = trf("{1}最多 {2} 个字节（一个汉字占 2 个字节）", {tr(c.label), c.limit});
        if (currentLanguage() == Language::SimplifiedChinese) {
            EXPECT_EQ(notice, c.notice);
        }
        EXPECT_EQ(driver::lastNotice(*editor), notice);
        driver::click(*editor, "按钮_取消");
        ASSERT_TRUE(editorClosed());
    }
}

}  // namespace
