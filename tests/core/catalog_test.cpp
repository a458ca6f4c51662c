// The compiled catalogs: what tr and trf give in each language.

#include "data/catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sg8 {
namespace {

/// The places ({1}, {2}, …) a text has, sorted.
std::vector<std::string> placesIn(std::string_view text)
{
    std::vector<std::string> places;
    for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1))
        if (at + 2 < text.size() && text[at + 2] == '}') places.emplace_back(text.substr(at, 3));
    std::sort(places.begin(), places.end());
    return places;
}

class Catalog : public ::testing::TestWithParam<Language> {};

TEST_P(Catalog, EveryTranslationKeepsThePlacesAndTheKeyboardLetter)
{
    const auto entries = catalogEntries(GetParam());
    ASSERT_FALSE(entries.empty());
    for (const auto& [key, text] : entries) {
        EXPECT_EQ(placesIn(text), placesIn(key)) << key << " → " << text;
        if (key.find("(&") != std::string_view::npos) {
            EXPECT_NE(text.find('&'), std::string_view::npos) << key << " → " << text;
        }
        EXPECT_EQ(key.ends_with('\n'), text.ends_with('\n')) << key << " → " << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Translated, Catalog, ::testing::Values(Language::TraditionalChinese, Language::English));

TEST(CatalogLookup, TranslatesInTheChosenLanguageAndFillsPlaces)
{
    // 简体中文 is the texts themselves; a text the catalog lacks stays as it is.
    setLanguage(Language::SimplifiedChinese);
    constexpr const char* refused = "--lang 只能是 zh-CN、zh-TW 或 en，不能是“{1}”。";
    EXPECT_EQ(trf(refused, {"fr"}), "--lang 只能是 zh-CN、zh-TW 或 en，不能是“fr”。");
    EXPECT_EQ(trf("{2} 与 {1}", {"甲", "乙"}), "乙 与 甲");
    setLanguage(Language::English);
    EXPECT_EQ(trf(refused, {"fr"}), "--lang must be zh-CN, zh-TW or en, not \"fr\".");
    EXPECT_EQ(tr("不在目录中的文字"), "不在目录中的文字");
    // A text with a context is another entry than the same text without one.
    EXPECT_EQ(trc("对话框标题", "文件已被修改"), "File Changed");
    EXPECT_NE(tr("文件已被修改"), "File Changed");
    EXPECT_EQ(trc("没有的上下文", "文件已被修改"), "文件已被修改");
    setLanguage(Language::TraditionalChinese);
    EXPECT_EQ(trf(refused, {"fr"}), "--lang 只能是 zh-CN、zh-TW 或 en，不能是「fr」。");
    // A place beyond the values given, and braces that are no place, stay as written.
    EXPECT_EQ(trf("{1}{3}{x}", {"a"}), "a{3}{x}");
    setLanguage(Language::SimplifiedChinese);
}

}  // namespace
}  // namespace sg8
