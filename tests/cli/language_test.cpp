#include "data/catalog.h"
#include "data/load.h"
#include "data/save_format.h"
#include "tests/cli/sg8gen_process.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

// sg8gen in 繁體中文 and English: the language it is asked for, its texts with
// their places filled in the translation's order, and field labels of any language.

namespace sg8::testing {
namespace {

/// SG8GEN_LANG as a test sets it for the programs it starts, put back afterwards.
class LanguageVariable {
public:
    explicit LanguageVariable(const char* value) : old_(read()) { write(value); }
    ~LanguageVariable() { write(old_ ? old_->c_str() : nullptr); }
    LanguageVariable(const LanguageVariable&) = delete;
    LanguageVariable& operator=(const LanguageVariable&) = delete;

private:
    static std::optional<std::string> read()
    {
#ifdef _WIN32
        char value[64];
        const DWORD size = GetEnvironmentVariableA("SG8GEN_LANG", value, sizeof value);
        if (size == 0 || size >= sizeof value) return std::nullopt;
        return std::string(value, size);
#else
        const char* value = std::getenv("SG8GEN_LANG");
        return value ? std::optional<std::string>(value) : std::nullopt;
#endif
    }
    static void write(const char* value)
    {
#ifdef _WIN32
        SetEnvironmentVariableA("SG8GEN_LANG", value);
#else
        if (value) {
            ::setenv("SG8GEN_LANG", value, 1);
        } else {
            ::unsetenv("SG8GEN_LANG");
        }
#endif
    }

    std::optional<std::string> old_;
};

/// The editor's label of a field in `language`: its translation, or the 简体中文
/// label where the catalog has none.
std::string labelIn(Language language, std::string_view simplified)
{
    bool found = false;
    const std::string_view translated = translationIn(language, simplified, found);
    return std::string(found ? translated : simplified);
}

GeneralList oneGeneral()
{
    GeneralList generals(1);
    generals[0].id = 9001;
    generals[0].surname = utf8Text("关");
    generals[0].baseStrength = 97;
    return generals;
}

// --lang wins over SG8GEN_LANG, which wins over the system's language.
TEST(Language, ChosenByOptionThenVariable)
{
    struct Case {
        const char* name;
        const char* variable;
        std::vector<std::string> arguments;
        const char* says;
        const char* neverSays;
    };
    const Case cases[] = {
        {"--lang en", "zh-CN", {"--lang", "en", "--help"}, "Usage: sg8gen", "用法"},
        {"--lang=zh-TW", "en", {"--lang=zh-TW", "--help"}, "顯示這段說明並結束", "Usage"},
        {"SG8GEN_LANG=en", "en", {"--help"}, "Show this help and exit", "用法"},
        {"SG8GEN_LANG=zh-TW", "zh-TW", {"list", "--help"}, "存檔檔案（.bytes）", "存档"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LanguageVariable variable(c.variable);
        const Outcome run = sg8gen(folder, c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find(c.neverSays), std::string::npos) << run.out;
    }
}

// A usage error is written whole in the language, CLI11's own text included.
TEST(Language, UsageErrorsInEachLanguage)
{
    TempFolder folder;
    const std::vector<std::string> both = {"set", "a.bytes", "--id", "1", "--index", "1", "lifespan=1"};
    struct Case {
        const char* language;
        const char* err;
    };
    const Case cases[] = {
        {"zh-CN", "sg8gen set: --all、--id 和 --index 只能用其中一个。\n运行 sg8gen set --help 查看用法。\n"},
        {"zh-TW", "sg8gen set: --all、--id 和 --index 只能用其中一個。\n執行 sg8gen set --help 查看用法。\n"},
        {"en", "sg8gen set: only one of --all, --id and --index may be used.\nRun sg8gen set --help for usage.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        std::vector<std::string> arguments = {"--lang", c.language};
        arguments.insert(arguments.end(), both.begin(), both.end());
        const Outcome run = sg8gen(folder, arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, c.err);
    }
}

// A translation that puts the places in another order gets each value in its place.
TEST(Language, MessagesFillTheirPlacesInTheTranslationsOrder)
{
    TempFolder folder;
    GeneralList generals(2);
    generals[1].biography = utf8Text("好\xC3\x28坏");
    writeBytes(folder / "a.bytes", encodeSaveFile(generals, 0).bytes());
    const Outcome run = sg8gen(folder, {"--lang", "en", "export", "a.bytes", "-o", "a.json"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "sg8gen export: Warning: biography of general 2 has bytes that aren't UTF-8, written as U+FFFD; "
                       "imported back, this text will differ from the original file.\n");

    const Outcome refused = sg8gen(folder, {"--lang", "zh-TW", "set", "a.bytes", "--index", "3", "lifespan=1"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "sg8gen set: a.bytes 只有 2 名武將，沒有第 3 名（--index 3）。未寫入任何檔案，a.bytes 未變更。\n");
}

// The CSV header speaks the language, --keys en gives the keys in any language,
// and what is exported in one language imports to the same bytes as in 简体中文.
TEST(Language, CsvExportedInEnglishImportsToTheSameSave)
{
    TempFolder folder;
    const std::string original = encodeSaveFile(exoticGenerals(), 77).bytes();
    writeBytes(folder / "a.bytes", original);
    ASSERT_EQ(sg8gen(folder, {"--lang", "en", "export", "a.bytes", "-o", "en.csv"}).exitCode, 0);
    ASSERT_EQ(sg8gen(folder, {"--lang", "zh-TW", "export", "a.bytes", "-o", "tw.csv"}).exitCode, 0);
    ASSERT_EQ(sg8gen(folder, {"export", "a.bytes", "-o", "cn.csv"}).exitCode, 0);
    ASSERT_EQ(sg8gen(folder, {"--lang", "en", "export", "a.bytes", "--keys", "en", "-o", "en-keys.csv"}).exitCode, 0);
    ASSERT_EQ(sg8gen(folder, {"export", "a.bytes", "--keys", "en", "-o", "cn-keys.csv"}).exitCode, 0);

    const std::string english = fileBytes(folder / "en.csv");
    const std::string header = english.substr(0, english.find('\n'));
    EXPECT_NE(header.find("," + labelIn(Language::English, "武力") + ","), std::string::npos) << header;
    EXPECT_EQ(fileBytes(folder / "en-keys.csv"), fileBytes(folder / "cn-keys.csv"));
    EXPECT_NE(fileBytes(folder / "en-keys.csv").find(",baseStrength,"), std::string::npos);

    // Each file imports in the other languages too: the labels of all three are taken.
    struct Import {
        const char* from;
        const char* language;
    };
    for (const Import& i : {Import{"en.csv", "zh-CN"}, Import{"en.csv", "en"}, Import{"tw.csv", "en"},
                            Import{"cn.csv", "zh-TW"}}) {
        SCOPED_TRACE(std::string(i.from) + " in " + i.language);
        writeBytes(folder / "b.bytes", original);
        const Outcome run = sg8gen(folder, {"--lang", i.language, "import", "b.bytes", "--from", i.from});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(fileBytes(folder / "b.bytes"), original);
    }
}

// set takes a field's label in any of the three languages, whatever the program speaks.
TEST(Language, SetTakesLabelsOfEveryLanguage)
{
    bool found = false;
    translationIn(Language::English, "武力", found);
    if (!found) GTEST_SKIP() << "this build's catalog has no English field labels";
    struct Case {
        const char* speaks;
        Language labelLanguage;
        const char* simplified;
        const char* key;
    };
    const Case cases[] = {
        {"zh-CN", Language::English, "武力", "baseStrength"},
        {"en", Language::TraditionalChinese, "体力", "baseStamina"},
        {"zh-TW", Language::SimplifiedChinese, "寿命", "lifespan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TempFolder folder;
        writeBytes(folder / "a.bytes", encodeSaveFile(oneGeneral(), 0).bytes());
        writeBytes(folder / "b.bytes", encodeSaveFile(oneGeneral(), 0).bytes());
        const std::string label = labelIn(c.labelLanguage, c.simplified);
        const Outcome byLabel = sg8gen(folder, {"--lang", c.speaks, "set", "a.bytes", "--index", "1", label + "=61"});
        ASSERT_EQ(byLabel.exitCode, 0) << byLabel.err;
        ASSERT_EQ(sg8gen(folder, {"set", "b.bytes", "--index", "1", std::string(c.key) + "=61"}).exitCode, 0);
        EXPECT_EQ(fileBytes(folder / "a.bytes"), fileBytes(folder / "b.bytes"));
    }
}

}  // namespace
}  // namespace sg8::testing
