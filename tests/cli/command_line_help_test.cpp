// The command line as it helps a modder who mistypes: nearest names, the
// values a list field takes, messages that say a thing once, one way of naming
// fields, help columns that line up in Chinese.
#include "data/backup_history.h"
#include "data/save_format.h"
#include "tests/cli/sg8gen_process.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace sg8::testing {
namespace {

GeneralList oneGeneral()
{
    GeneralList generals(1);
    generals[0].id = 9001;
    generals[0].surname = utf8Text("关");
    generals[0].gender = 1;
    generals[0].weaponType = 5;
    generals[0].lifespan = 60;
    generals[0].baseStrength = 90;
    return generals;
}

// A mistyped subcommand or field gets the nearest names, in each language.
TEST(CommandLineHelp, MistypedNamesGetTheNearest)
{
    TempFolder folder;
    writeBytes(folder / "a.bytes", encodeSaveFile(oneGeneral(), 0).bytes());
    const auto before = snapshot(folder);
    const struct {
        std::vector<std::string> arguments;
        const char* err;
    } cases[] = {
        {{"lst", "a.bytes"}, "sg8gen: 没有子命令 lst，最接近的是 list。\n运行 sg8gen --help 查看用法。\n"},
        {{"--lang", "zh-TW", "lst", "a.bytes"}, "sg8gen: 沒有子命令 lst，最接近的是 list。\n執行 sg8gen --help 查看用法。\n"},
        {{"--lang", "en", "exprot", "a.bytes"}, "sg8gen: There is no command exprot; the nearest is export.\nRun sg8gen --help for usage.\n"},
        {{"set", "a.bytes", "--all", "baseStrenght=1"}, "没有名为 baseStrenght 的字段，是不是 武力（baseStrength）？"},
        {{"set", "a.bytes", "--all", "武器类=1"}, "是不是 武器类型（weaponType）？"},
        {{"--lang", "en", "set", "a.bytes", "--all", "Strenght=1"}, "no field named Strenght; did you mean Strength (baseStrength)?"},
        {{"set", "a.bytes", "--all", "zzzzzz=1"}, "没有名为 zzzzzz 的字段（字段名见 sg8gen fields）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[c.arguments.size() - 1]);
        const Outcome run = sg8gen(folder, c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_EQ(snapshot(folder), before);
    }

    // A CSV header cell too.
    std::string csv = sg8gen(folder, {"export", "a.bytes", "--format", "csv"}).out;
    csv.replace(csv.find(",武力,"), 8, ",武历,");
    writeBytes(folder / "in.csv", csv);
    const Outcome header = sg8gen(folder, {"import", "a.bytes", "--from", "in.csv"});
    EXPECT_EQ(header.exitCode, 1);
    EXPECT_NE(header.err.find("\"武历\" 不是字段名，是不是 武力（baseStrength）？"), std::string::npos) << header.err;
}

// A list field takes its items' names in any language, or a number; anything
// else is refused with the values it takes. An empty number is 0, as in the editor.
TEST(CommandLineHelp, ListFieldsTakeTheirItemsNamesAndEmptyNumbersAreZero)
{
    const struct {
        const char* assignment;
        const char* field;
        std::int32_t stored;
    } taken[] = {
        {"性别=女", "gender", 2},       {"gender=Female", "gender", 2}, {"gender=female", "gender", 2},
        {"性別=女性", "gender", 2},     {"gender=男", "gender", 1},     {"武器类型=长柄兵器", "weaponType", 8},
        {"weaponType=7", "weaponType", 7}, {"辅臣特性=谋略", "advisorTrait", 3}, {"寿命=", "lifespan", 0},
        {"gender=9", "gender", 9},      // out of the list: written, with a warning
    };
    for (const auto& c : taken) {
        SCOPED_TRACE(c.assignment);
        TempFolder folder;
        writeBytes(folder / "a.bytes", encodeSaveFile(oneGeneral(), 0).bytes());
        const Outcome run = sg8gen(folder, {"set", "a.bytes", "--id", "9001", c.assignment});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        GeneralList expected = oneGeneral();
        expected[0].intField(findField(c.field)->index) = c.stored;
        EXPECT_EQ(fileBytes(folder / "a.bytes"), encodeSaveFile(expected, 0).bytes());
    }

    TempFolder folder;
    writeBytes(folder / "a.bytes", encodeSaveFile(oneGeneral(), 0).bytes());
    const auto before = snapshot(folder);
    const struct {
        const char* language;
        const char* assignment;
        const char* err;
    } refused[] = {
        {"zh-CN", "性别=男人", "性别（gender）的值 \"男人\" 不是整数；可用的值：1 男、2 女。"},
        {"en", "gender=man", "The value of Gender (gender): \"man\" is not a whole number; the values it takes: 1 Male, 2 Female."},
        {"zh-CN", "寿命=老", "寿命（lifespan）的值 \"老\" 不是整数。"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.assignment);
        const Outcome run = sg8gen(folder, {"--lang", c.language, "set", "a.bytes", "--id", "9001", c.assignment});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_EQ(snapshot(folder), before);
    }

    // An empty number cell of a CSV file is 0 too, and a list cell takes an item's name.
    std::string csv = sg8gen(folder, {"export", "a.bytes", "--format", "csv", "--keys", "en"}).out;
    const std::string row = "9001,关,";
    const std::size_t start = csv.find(row);
    ASSERT_NE(start, std::string::npos) << csv;
    std::string line = csv.substr(start, csv.find("\r\n", start) - start);
    const std::string edited = std::string(line).replace(line.find(",60,"), 4, ",,").replace(line.find(",1,"), 3, ",Female,");
    writeBytes(folder / "in.csv", std::string(csv).replace(start, line.size(), edited));
    const Outcome imported = sg8gen(folder, {"import", "a.bytes", "--from", "in.csv"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    GeneralList expected = oneGeneral();
    expected[0].lifespan = 0;
    expected[0].gender = 2;
    EXPECT_EQ(fileBytes(folder / "a.bytes"), encodeSaveFile(expected, 0).bytes());
}

// set --dry-run lists the changes as diff does and writes nothing; output names
// fields by label and key, or by key alone with --keys en.
TEST(CommandLineHelp, SetDryRunAndFieldNamesInOutput)
{
    TempFolder folder;
    writeBytes(folder / "a.bytes", encodeSaveFile(oneGeneral(), 0).bytes());
    const auto before = snapshot(folder);
    const Outcome dry = sg8gen(folder, {"set", "a.bytes", "--id", "9001", "武力=95", "gender=2", "--dry-run"});
    ASSERT_EQ(dry.exitCode, 0) << dry.err;
    EXPECT_EQ(dry.out,
              "第 1 名武将（ID 9001）\t性别（gender）\t男 → 女\n"
              "第 1 名武将（ID 9001）\t武力（baseStrength）\t90 → 95\n"
              "试运行：将修改 a.bytes 的 1 名武将。未写入任何文件。\n");
    EXPECT_EQ(snapshot(folder), before);
    EXPECT_TRUE(listBackupVersions(folder / "a.bytes").empty());

    const Outcome keys = sg8gen(folder, {"set", "a.bytes", "--id", "9001", "武力=95", "--dry-run", "--keys", "en"});
    EXPECT_NE(keys.out.find("\tbaseStrength\t90 → 95\n"), std::string::npos) << keys.out;

    const Outcome set = sg8gen(folder, {"--lang", "en", "set", "a.bytes", "--id", "9001", "武力=95"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_NE(set.out.find("\n  Strength (baseStrength) = 95"), std::string::npos) << set.out;
    const Outcome diff = sg8gen(folder, {"--lang", "en", "diff", "a.bytes", "a.bytes"});
    EXPECT_EQ(diff.exitCode, 0);
    writeBytes(folder / "b.bytes", encodeSaveFile(oneGeneral(), 0).bytes());
    const Outcome labelled = sg8gen(folder, {"diff", "b.bytes", "a.bytes"});
    EXPECT_EQ(labelled.out, "第 1 名武将（ID 9001）\t武力（baseStrength）\t90 → 95\n");
    const Outcome keyed = sg8gen(folder, {"diff", "b.bytes", "a.bytes", "--keys", "en"});
    EXPECT_EQ(keyed.out, "第 1 名武将（ID 9001）\tbaseStrength\t90 → 95\n");
}

// A missing file is named once, and never called unchanged.
TEST(CommandLineHelp, MissingFilesAreToldOnce)
{
    TempFolder folder;
    writeBytes(folder / "a.bytes", encodeSaveFile(oneGeneral(), 0).bytes());
    const Outcome set = sg8gen(folder, {"set", "nosuch.bytes", "--all", "寿命=3"});
    EXPECT_EQ(set.exitCode, 1);
    EXPECT_NE(set.err.find("未写入任何文件。"), std::string::npos) << set.err;
    EXPECT_EQ(set.err.find("未改动"), std::string::npos) << set.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "nosuch.bytes"));

    const Outcome import = sg8gen(folder, {"import", "a.bytes", "--from", "nosuch.csv"});
    EXPECT_EQ(import.exitCode, 1);
    const std::size_t first = import.err.find("nosuch.csv");
    ASSERT_NE(first, std::string::npos) << import.err;
    EXPECT_EQ(import.err.find("nosuch.csv", first + 1), std::string::npos) << "named twice: " << import.err;
    EXPECT_NE(import.err.find("a.bytes 未改动"), std::string::npos) << import.err;
}

/// The display width of UTF-8 text up to `end`: East Asian wide characters count two.
std::size_t columnsOf(std::string_view line)
{
    std::size_t width = 0;
    for (std::size_t i = 0; i < line.size();) {
        const auto lead = static_cast<unsigned char>(line[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        width += length == 3 ? 2 : 1;  // the help's wide characters are all three bytes long
        i += length;
    }
    return width;
}

// The help's second column starts at one display column on every line that has
// a first column shorter than it, in each language.
TEST(CommandLineHelp, HelpColumnsLineUpByDisplayWidth)
{
    TempFolder folder;
    for (const char* language : {"zh-CN", "zh-TW", "en"}) {
        for (const char* command : {"set", "import"}) {
            SCOPED_TRACE(std::string(language) + " " + command);
            const Outcome help = sg8gen(folder, {"--lang", language, command, "--help"});
            ASSERT_EQ(help.exitCode, 0);
            std::size_t lines = 0;
            std::size_t start = 0;
            for (std::size_t end; (end = help.out.find('\n', start)) != std::string::npos; start = end + 1) {
                const std::string_view line = std::string_view(help.out).substr(start, end - start);
                // An option's line: indented, its name, blanks, then its description.
                const std::size_t name = line.find_first_not_of(' ');
                if (name == std::string_view::npos || name == 0 || name > 6) continue;
                if (line[name] != '-' && !std::isupper(static_cast<unsigned char>(line[name]))) continue;
                const std::size_t gap = line.find("  ", name);
                if (gap == std::string_view::npos) continue;
                const std::size_t text = line.find_first_not_of(' ', gap);
                if (text == std::string_view::npos) continue;
                EXPECT_EQ(columnsOf(line.substr(0, text)) - name, 34u - 2) << line;
                ++lines;
            }
            EXPECT_GE(lines, 4u) << help.out;
        }
    }
}

}  // namespace
}  // namespace sg8::testing
