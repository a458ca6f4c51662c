// Names sort in the order of the language the program speaks.

#include "data/catalog.h"
#include "data/collation.h"
#include "data/collation_strokes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sg8 {
namespace {

// Pinyin and stroke counts disagree on every pair of these (丁 2 strokes, 呂 7,
// 阿 8, 孫 10, 張 11, 劉 15, 關 19), and no two share a stroke count.
const std::vector<std::string> kNames{"張飛", "關羽", "丁奉", "劉備", "阿會喃", "孫權", "呂布"};
const std::vector<std::string> kByPinyin{"阿會喃", "丁奉", "關羽", "劉備", "呂布", "孫權", "張飛"};
const std::vector<std::string> kByStrokes{"丁奉", "呂布", "阿會喃", "孫權", "張飛", "劉備", "關羽"};

std::vector<std::string> sorted(std::vector<std::string> names, auto keyOf)
{
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) { return keyOf(a) < keyOf(b); });
    return names;
}

TEST(Collation, NamesSortInEachLanguagesOrder)
{
    const struct {
        Language language;
        const std::vector<std::string>& order;
    } cases[] = {
        {Language::SimplifiedChinese, kByPinyin},
        {Language::TraditionalChinese, kByStrokes},
        {Language::English, kByPinyin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(languageTag(c.language)));
        EXPECT_EQ(sorted(kNames, [&](const std::string& name) { return chineseSortKey(name, c.language); }), c.order);
        setLanguage(c.language);
        EXPECT_EQ(sorted(kNames, [](const std::string& name) { return chineseSortKey(name); }), c.order);
        setLanguage(Language::SimplifiedChinese);
    }
}

// Simplified names by strokes, as players sort in 繁體中文: the same order on
// every system (this suite runs on Linux and under Wine), each surname with
// another stroke count, from 丁 (2) to 戴 (17), given in pinyin order.
TEST(Collation, SimplifiedNamesSortByStrokesOnEverySystem)
{
    const std::vector<std::string> byPinyin{"曹操", "戴宗", "丁奉", "冯习", "霍峻", "黎斐", "林冲", "刘备",
                                            "马超", "沈约", "谭雄", "王平", "温恢", "夏侯渊", "雷铜", "赵云"};
    const std::vector<std::string> byStrokes{"丁奉", "马超", "王平", "冯习", "刘备", "沈约", "林冲", "赵云",
                                             "夏侯渊", "曹操", "温恢", "雷铜", "谭雄", "黎斐", "霍峻", "戴宗"};
    EXPECT_EQ(sorted(byPinyin, [](const std::string& name) { return chineseSortKey(name, Language::TraditionalChinese); }),
              byStrokes);
    // Simplified and Traditional forms each by their own count (张 7, 張 11); a
    // name before the longer names it begins; one count then the code point.
    const std::vector<std::string> mixed{"張", "关羽", "张飞", "张", "陆逊", "林", "關"};
    EXPECT_EQ(sorted(mixed, [](const std::string& name) { return chineseSortKey(name, Language::TraditionalChinese); }),
              (std::vector<std::string>{"关羽", "张", "张飞", "林", "陆逊", "張", "關"}));
}

TEST(Collation, StrokeKeysOfOtherCharacters)
{
    EXPECT_EQ(strokeCount(U'张'), 7);
    EXPECT_EQ(strokeCount(U'龘'), 48);
    EXPECT_EQ(strokeCount(U'A'), 0);
    const auto before = [](std::string_view a, std::string_view b) { return strokeSortKey(a) < strokeSortKey(b); };
    EXPECT_TRUE(before("龘", "Abc"));      // Chinese before other characters
    EXPECT_TRUE(before("abc", "ABD"));     // ASCII letters without case
    EXPECT_EQ(strokeSortKey("ABC"), strokeSortKey("abc"));
    EXPECT_TRUE(before("a", "a\xFF"));     // a byte that is no UTF-8 counts as a character
    EXPECT_EQ(strokeSortKey("\xE5"), strokeSortKey("\xEF\xBF\xBD"));  // as U+FFFD
    EXPECT_EQ(strokeSortKey(""), "");
}

}  // namespace
}  // namespace sg8
