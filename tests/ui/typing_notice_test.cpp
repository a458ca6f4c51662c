// A byte limit that refuses or cuts what the user puts in says so at the box:
// typed, pasted or committed by an input method alike. Input within the limit
// shows nothing. The limits of 姓 and 名 are soft: a longer text is kept whole,
// the box is marked while it is longer, the notice says so, and 确认 stores it.

#include "main_window_fixture.h"

using namespace sg8;
using namespace sg8::testing;

namespace {

using TypingNoticeTest = MainWindowFixture;

constexpr const char* kHardNotice = "{1}最多 {2} 个字节（一个汉字占 2 个字节）";
constexpr const char* kSoftNotice = "{1}超过了原来的输入框允许的 {2} 个字节（一个汉字占 2 个字节），仍会完整保存";

TEST_F(TypingNoticeTest, ALimitSaysHowMuchTheBoxTakes)
{
    using Input = void (*)(Window&, std::string_view, std::string_view);
    const struct {
        const char* way;
        Input input;
        const char* box;
        const char* entered;
        const char* kept;    ///< what the box holds after
        const char* notice;  ///< in 简体中文; empty: none
        bool marked = false;  ///< the box shows the mark of a text beyond its soft limit
        const char* label = "";  ///< the field the notice names, and its limit
        const char* limit = "";
    } cases[] = {
        {"a second character typed", driver::typeText, "编辑框_姓", "诸葛", "诸葛",
         "姓超过了原来的输入框允许的 3 个字节（一个汉字占 2 个字节），仍会完整保存", true, "姓", "3"},
        {"a long name pasted", driver::pasteText, "编辑框_名", "飞燕", "飞燕",
         "名超过了原来的输入框允许的 3 个字节（一个汉字占 2 个字节），仍会完整保存", true, "名", "3"},
        {"an input method's commit", driver::commitInputMethod, "编辑框_姓", "司马", "司马",
         "姓超过了原来的输入框允许的 3 个字节（一个汉字占 2 个字节），仍会完整保存", true, "姓", "3"},
        {"a hard limit cuts a commit", driver::commitInputMethod, "编辑框_字号", "孔明先生", "孔明",
         "字号最多 4 个字节（一个汉字占 2 个字节）", false, "字号", "4"},
        {"a hard limit cuts a paste", driver::pasteText, "编辑框_字号", "abcdef", "abcd",
         "字号最多 4 个字节（一个汉字占 2 个字节）", false, "字号", "4"},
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
        if (*c.notice) notice = trf(c.marked ? kSoftNotice : kHardNotice, {tr(c.label), c.limit});
        if (currentLanguage() == Language::SimplifiedChinese) {
            EXPECT_EQ(notice, c.notice);
        }
        EXPECT_EQ(driver::lastNotice(*editor), notice);
        EXPECT_EQ(driver::isMarked(*editor, c.box), c.marked);
        driver::click(*editor, "按钮_取消");
        ASSERT_TRUE(editorClosed());
    }
}

TEST_F(TypingNoticeTest, ANameBeyondTheSoftLimitIsStoredWholeAndTheMarkFollowsTheText)
{
    CustomGeneral long_ = fullGeneral(2);
    long_.surname = utf8Text("夏侯");
    long_.givenName = utf8Text("惇");
    const std::filesystem::path path = load({fullGeneral(1), long_});

    // A name read from the file beyond the limit is marked from the start, without a notice.
    Window* editor = openEditor(1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(driver::shownText(*editor, "编辑框_姓"), "夏侯");
    EXPECT_TRUE(driver::isMarked(*editor, "编辑框_姓"));
    EXPECT_FALSE(driver::isMarked(*editor, "编辑框_名"));
    EXPECT_EQ(driver::lastNotice(*editor), "");
    // Edited down to the limit, the mark goes.
    driver::placeCaret(*editor, "编辑框_姓", 2);
    driver::pressKey(*editor, "编辑框_姓", "Backspace");
    EXPECT_EQ(driver::shownText(*editor, "编辑框_姓"), "夏");
    EXPECT_FALSE(driver::isMarked(*editor, "编辑框_姓"));
    driver::click(*editor, "按钮_取消");
    ASSERT_TRUE(editorClosed());

    editor = openEditor(0);
    ASSERT_NE(editor, nullptr);
    retype(*editor, "编辑框_姓", "诸葛");
    retype(*editor, "编辑框_名", "孔明");
    driver::click(*editor, "按钮_确认");
    ASSERT_TRUE(editorClosed());
    EXPECT_EQ(driver::shownCell(window(), kList, 0, 1), "诸葛孔明");
    save(MessageResult::No);
    const GeneralList saved = generalsIn(path);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].surname.utf8().bytes(), "诸葛");
    EXPECT_EQ(saved[0].givenName.utf8().bytes(), "孔明");
}

}  // namespace
