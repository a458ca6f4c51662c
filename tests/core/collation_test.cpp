// Names sort in the order of the language the program speaks.

#include "data/catalog.h"
#include "data/collation.h"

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

}  // namespace
}  // namespace sg8
