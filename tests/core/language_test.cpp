// Which language the program speaks: the system's locale, --lang and SG8GEN_LANG.

#include "data/language.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace sg8 {
namespace {

TEST(Language, OfLocale)
{
    const struct {
        const char* locale;
        Language expected;
    } cases[] = {
        {"zh_TW.UTF-8", Language::TraditionalChinese},
        {"zh_HK.Big5-HKSCS", Language::TraditionalChinese},
        {"zh-MO", Language::TraditionalChinese},
        {"zh-Hant", Language::TraditionalChinese},
        {"zh_CN.GB2312", Language::SimplifiedChinese},
        {"zh_SG.UTF-8@euro", Language::SimplifiedChinese},
        {"zh-Hans-HK", Language::SimplifiedChinese},
        {"zh", Language::SimplifiedChinese},
        {"ZH_tw", Language::TraditionalChinese},
        {"en_US.UTF-8", Language::English},
        {"ja_JP", Language::English},
        {"C.UTF-8", Language::English},
        {"C", Language::English},
        {"", Language::English},
        {"zhx_TW", Language::English},
    };
    for (const auto& c : cases) EXPECT_EQ(languageOfLocale(c.locale), c.expected) << c.locale;
}

TEST(Language, TakesTheLangOptionOutOfTheArguments)
{
    const struct {
        std::vector<std::string> arguments;
        std::optional<Language> expected;
        std::vector<std::string> left;
        std::string refused;
    } cases[] = {
        {{"--lang", "en", "a.bytes"}, Language::English, {"a.bytes"}, ""},
        {{"list", "a.bytes", "--lang=zh-TW"}, Language::TraditionalChinese, {"list", "a.bytes"}, ""},
        {{"--lang", "en", "--lang", "zh-CN"}, Language::SimplifiedChinese, {}, ""},
        {{"--lang", "fr", "a.bytes"}, std::nullopt, {"a.bytes"}, "fr"},
        {{"--lang"}, std::nullopt, {}, ""},
        {{"a.bytes", "--", "--lang", "en"}, std::nullopt, {"a.bytes", "--", "--lang", "en"}, ""},
        {{"--language", "en"}, std::nullopt, {"--language", "en"}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        std::string refused;
        EXPECT_EQ(takeLanguageOption(arguments, refused), c.expected);
        EXPECT_EQ(arguments, c.left);
        EXPECT_EQ(refused, c.refused);
    }
}

TEST(Language, OptionBeforeVariableBeforeSystem)
{
    ::setenv("LANGUAGE", "zh_TW:en", 1);
    ::setenv("SG8GEN_LANG", "en", 1);
    EXPECT_EQ(chooseLanguage(Language::SimplifiedChinese), Language::SimplifiedChinese);
    EXPECT_EQ(chooseLanguage(std::nullopt), Language::English);
    ::setenv("SG8GEN_LANG", "klingon", 1);  // names no language: the system's
    EXPECT_EQ(chooseLanguage(std::nullopt), Language::TraditionalChinese);
    ::unsetenv("SG8GEN_LANG");
    ::unsetenv("LANGUAGE");
}

}  // namespace
}  // namespace sg8
