// The windows in the suite's language (the suites run once per language), and a
// file that does not depend on it: a file opened, edited through the editor's
// boxes and lists, and saved gives the same bytes in every language, the bytes
// the core writes for the same edit. A list showing a value none of its items
// carries, in words of the language, keeps that value.

#include "main_window_fixture.h"

using namespace sg8;
using namespace sg8::testing;

namespace {

using LanguageSaveTest = MainWindowFixture;

// The suites take their expected texts from the catalog; this shows that the
// catalog really speaks the suite's language in the windows and the boxes.
TEST_F(LanguageSaveTest, TheWindowsAndBoxesSpeakTheSuitesLanguage)
{
    const struct {
        Language language;
        const char* open;
        const char* caption;
        std::vector<std::string> buttons;  ///< of a Yes/No/Cancel box
    } expected[] = {
        {Language::SimplifiedChinese, "打开", "Tarvo - Quelbrin - 测试版0.3  【Pellix】", {"是(&Y)", "否(&N)", "取消"}},
        {Language::TraditionalChinese, "開啟", "Tarvo - Quelbrin - 測試版0.3  【Pellix】", {"是(&Y)", "否(&N)", "取消"}},
        {Language::English, "Open", "Tarvo - Quelbrin - Beta 0.3  【Pellix】", {"&Yes", "&No", "Cancel"}},
    };
    for (const auto& e : expected) {
        if (e.language != currentLanguage()) continue;
        EXPECT_EQ(driver::shownText(window(), "按钮1"), e.open);
        EXPECT_EQ(window().caption(), e.caption);
        std::vector<std::string> buttons;
        for (const MessageButton& button : messageButtons(MessageStyle::YesNoCancel)) buttons.emplace_back(button.caption);
        EXPECT_EQ(buttons, e.buttons);
    }
}

TEST_F(LanguageSaveTest, AFileEditedAndSavedGivesTheSameBytesInEveryLanguage)
{
    CustomGeneral first = fullGeneral(1);
    first.dialogueStyle = 10;  // no item of 组合框_对话 carries it: it shows as an extra item
    const CustomGeneral second = fullGeneral(2);
    const std::filesystem::path path = load({first, second});
    const ByteString original = readWholeFile(path);

    Window* editor = openEditor(0);
    ASSERT_NE(editor, nullptr);
    retype(*editor, "编辑框_姓", "王");
    retype(*editor, "编辑框_基础武力", "95");
    driver::pickItem(*editor, "组合框_性别", 0);
    driver::pickItem(*editor, "组合框_武器", 4);
    driver::pickItem(*editor, "组合框_辅臣特性", 2);
    driver::click(*editor, "按钮_确认");
    ASSERT_TRUE(editorClosed());
    save(MessageResult::Yes);
    EXPECT_FALSE(model_.unsavedEdits);

    CustomGeneral edited = first;
    edited.surname = utf8Text("王");
    edited.baseStrength = 95;
    edited.gender = 1;
    edited.weaponType = 8;
    edited.advisorTrait = 2;
    EXPECT_EQ(fileBytes(path), encoded({edited, second}, 5));
    EXPECT_EQ(readWholeFile(folder_.path() / "generals.bytes.bak"), original);
}

}  // namespace
