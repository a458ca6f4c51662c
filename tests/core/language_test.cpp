// Which language the program speaks: the system's locale, --lang and SG8GEN_LANG.

#include "data/language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace sg8 {
namespace {

// Locales with language zh and region TW, HK or MO, or with script Hant, give Traditional Chinese.
// An explicit Hans script beats an HK region, and other zh forms give Simplified. Case does not
// matter, nor does anything after a dot or an at sign. Every other language, an empty locale, C,
// and a longer prefix such as zhx give English.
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
    // Each case gives the arguments in, the language expected, the arguments left after the option
    // is removed, and the value reported as refused.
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
        // Both "--lang X" and "--lang=X" are taken, and the last one wins. An unknown value is
        // reported and still removed, a bare trailing --lang is removed with no result, and
        // anything after "--" is left alone.
        EXPECT_EQ(takeLanguageOption(arguments, refused), c.expected);
        EXPECT_EQ(arguments, c.left);
        EXPECT_EQ(refused, c.refused);
    }
}

/// Sets an environment variable; an empty value removes it.
void setVariable(const char* name, const char* value)
{
#ifdef _WIN32
    // _putenv_s with an empty value removes the variable, which matches the POSIX branch.
    _putenv_s(name, value);
#else
    // The overwrite flag 1 replaces any value the variable already has.
    if (*value) ::setenv(name, value, 1);
    else ::unsetenv(name);
#endif
}

TEST(Language, OptionBeforeVariableBeforeSystem)
{
    // Reads the system's choice before the variable is set, for the fallback check below.
    const Language system = languageOfLocale(systemUiLocale());
    setVariable("SG8GEN_LANG", "en");
    // An explicit option beats the variable; with no option, a valid variable beats the system
    // locale.
    EXPECT_EQ(chooseLanguage(Language::SimplifiedChinese), Language::SimplifiedChinese);
    EXPECT_EQ(chooseLanguage(std::nullopt), Language::English);
    setVariable("SG8GEN_LANG", "klingon");  // names no language: the system's
    EXPECT_EQ(chooseLanguage(std::nullopt), system);
    // Removes the variable so that later tests run without it.
    setVariable("SG8GEN_LANG", "");
}

#ifndef _WIN32
// The system locale is the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set, and only
// the first entry of LANGUAGE's colon-separated list is used. With none set, it is C.
TEST(Language, SystemLocaleIsTheFirstOfTheVariablesSet)
{
    const struct {
        const char* language;
        const char* all;
        const char* messages;
        const char* lang;
        const char* expected;
    } cases[] = {
        {"zh_TW:en", "en_US.UTF-8", "", "", "zh_TW"},
        {"", "zh_HK.UTF-8", "en_US.UTF-8", "", "zh_HK.UTF-8"},
        {"", "", "zh_CN.UTF-8", "en_US.UTF-8", "zh_CN.UTF-8"},
        {"", "", "", "en_GB.UTF-8", "en_GB.UTF-8"},
        {"", "", "", "", "C"},
    };
    // Saves the current values so they can be restored after the cases; an unset variable is saved
    // as empty, so restoring it removes it.
    std::vector<std::pair<const char*, std::string>> saved;
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        saved.emplace_back(name, std::getenv(name) ? std::getenv(name) : "");
    for (const auto& c : cases) {
        setVariable("LANGUAGE", c.language);
        setVariable("LC_ALL", c.all);
        setVariable("LC_MESSAGES", c.messages);
        setVariable("LANG", c.lang);
        EXPECT_EQ(systemUiLocale(), c.expected);
    }
    for (const auto& [name, value] : saved) setVariable(name, value.c_str());
}
#endif

}  // namespace
}  // namespace sg8
