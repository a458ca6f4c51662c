// The one check of a value a user brings for a field, and the reading of a
// number a user types for one: shared by `sg8gen set`, import and a general's card.
#include "data/field_value_check.h"
#include "data/language.h"

#include <gtest/gtest.h>

#include <string>

namespace sg8 {
namespace {

const FieldInfo& field(std::string_view name) { return *findField(name); }

TEST(FieldValueCheck, NumbersFromTextTakeListItemsInEveryLanguage)
{
    setLanguage(Language::SimplifiedChinese);
    const struct {
        const char* field;
        const char* text;
        std::optional<std::int32_t> value;  // nothing: refused
        const char* says = "";              // part of the refusal
    } cases[] = {
        {"lifespan", "", 0},
        {"lifespan", "   ", 0},
        {"lifespan", "１２", 12},
        {"lifespan", "12abc", std::nullopt, "不是整数"},
        {"lifespan", "男", std::nullopt, "不是整数"},  // no list: no names
        {"gender", "男", 1},
        {"gender", "Female", 2},
        {"gender", "FEMALE", 2},
        {"gender", " 女 ", 2},
        {"gender", "女性", 2},
        {"gender", "7", 7},  // a number off the list is taken; the check warns of it
        {"gender", "", 0},
        {"gender", "Man", std::nullopt, "可用的值：1 男、2 女"},
        {"weaponType", "長柄兵器", 8},
        {"weaponType", "单手兵器", 5},
        {"advisorTrait", "谋略", 3},
        {"management", "良", 2},
        {"dialogueStyle", "万能", 9},
        {"dialogueStyle", "万", std::nullopt, "1 懦弱、2 聪颖"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.text);
        const Result<std::int32_t> read = fieldNumberFromText(field(c.field), c.text);
        if (!c.value) {
            ASSERT_FALSE(read);
            EXPECT_NE(read.error().message.find(c.says), std::string::npos) << read.error().message;
            continue;
        }
        ASSERT_TRUE(read) << read.error().message;
        EXPECT_EQ(read.value(), *c.value);
    }
}

TEST(FieldValueCheck, TextProblems)
{
    setLanguage(Language::SimplifiedChinese);
    const struct {
        const char* field;
        std::string text;
        std::vector<std::string> problems;  // parts of each problem, in order
    } cases[] = {
        {"surname", "关", {}},
        {"surname", "欧阳", {"有 4 字节，编辑器原来的输入框只为 3 字节而设"}},
        {"biography", std::string(300, 'x'), {}},
        {"biography", std::string(301, 'x'), {"有 301 字节"}},
        {"voice", std::string("a\0b", 3), {"NUL 字符"}},
        {"modelCode", "龙😀한😀", {"代码页（GBK）没有的字符：😀、한，"}},
        {"surname", std::string("欧阳\0😀", 11), {"有 4 字节", "NUL", "😀"}},
        {"modelCode", "繁體與简体", {}},  // GBK holds both scripts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> problems = textValueProblems(field(c.field), c.text);
        ASSERT_EQ(problems.size(), c.problems.size());
        for (std::size_t i = 0; i < problems.size(); ++i) EXPECT_NE(problems[i].find(c.problems[i]), std::string::npos) << problems[i];
    }
}

// Given the general as it was, only the values that changed are checked.
TEST(FieldValueCheck, OnlyChangedValuesOfAGeneral)
{
    setLanguage(Language::SimplifiedChinese);
    CustomGeneral before;
    before.surname = GeneralText::fromUtf8("欧阳");
    before.gender = 0;
    before.dialogueStyle = 1;
    before.weaponType = 5;
    CustomGeneral after = before;
    after.modelCode = GeneralText::fromUtf8("😀");
    after.opaque22 = 99;  // never edited, never checked
    const std::vector<std::string> changed = generalValueProblems(after, &before);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_NE(changed[0].find("模型代码（modelCode）的新值含有"), std::string::npos) << changed[0];
    const std::vector<std::string> all = generalValueProblems(after);
    EXPECT_EQ(all.size(), 3u);  // the surname, the gender 0 and the emoji
}

}  // namespace
}  // namespace sg8
