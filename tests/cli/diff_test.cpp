/*
 * Runs the sg8gen diff subcommand as a separate process over save files that encodeSaveFile wrote
 * into a TempFolder, and checks its exact standard output, standard error and exit code. Each test
 * builds two GeneralLists, encodes both, and compares the tab-separated lines diff prints: one per
 * differing field, per general that moved, per general found in one file only, and one for the
 * trailing value. Exit code 1 means the files differ and 0 that they match. Exit code 2 means a
 * file could not be read or the command line was wrong, and snapshot confirms that diff writes
 * nothing.
 */
#include "data/save_format.h"
#include "tests/cli/sg8gen_process.h"

#include <gtest/gtest.h>

namespace sg8::testing {
namespace {

// Each differing field is a line; a general whose id changed pairs by its place.
TEST(Diff, OneLinePerDifferingFieldAndPerGeneralInOneFileOnly)
{
    TempFolder folder;
    const GeneralList before = exoticGenerals();
    GeneralList after = before;
    after[0].baseStrength = 95;
    after[0].givenName = utf8Text("星\"\t\\");
    after[1].opaque39 = 0;                      // fields no window shows differ too
    // Only the id changes here, yet the expected line is still headed by the old id 7003 from the
    // first file.
    after[2].id = 7004;
    after.push_back({});
    after.back().id = 9001;
    writeBytes(folder / "旧.bytes", encodeSaveFile(before, 0).bytes());
    // The trailing values differ, 0 here against 3 in the second file, which gives the last
    // expected line 结尾值 0 → 3.
    writeBytes(folder / "新.bytes", encodeSaveFile(after, 3).bytes());

    const Outcome run = sg8gen(folder, {"diff", "旧.bytes", "新.bytes"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // Within one general, lines follow field order, so givenName comes before baseStrength as in
    // the CSV header. A tab, a quote and a backslash inside a text are each written with a
    // backslash escape.
    EXPECT_EQ(run.out,
              "第 1 名武将（ID 7001）\t名（givenName）\t\"星😀\" → \"星\\\"\\t\\\\\"\n"
              "第 1 名武将（ID 7001）\t武力（baseStrength）\t0 → 95\n"
              "第 2 名武将（ID -1）\topaque39\t123456 → 0\n"
              "第 3 名武将（ID 7003）\tid\t7003 → 7004\n"
              "第 4 名武将（ID 9001）\t只在 新.bytes 中\n"
              "结尾值\t0 → 3\n");
    EXPECT_EQ(run.err, "");

    // With the files swapped, general 9001 is still reported as found only in 新.bytes: the message
    // names the file that holds it.
    const Outcome reversed = sg8gen(folder, {"diff", "新.bytes", "旧.bytes"});
    EXPECT_EQ(reversed.exitCode, 1);
    EXPECT_NE(reversed.out.find("第 4 名武将（ID 9001）\t只在 新.bytes 中\n"), std::string::npos) << reversed.out;
}

// A general removed or added in the middle shifts no one: generals pair by id,
// and a general that moved says so.
TEST(Diff, GeneralsPairByIdSoARemovedOneShiftsNoOther)
{
    TempFolder folder;
    GeneralList before(4);
    for (std::size_t i = 0; i < before.size(); ++i) before[i].id = 101 + static_cast<std::int32_t>(i);
    // Removing 102 moves 103 from place 3 to 2 and 104 from place 4 to 3. The removed general is
    // listed last, numbered by its place in a.bytes.
    GeneralList after = {before[0], before[2], before[3]};  // 102 removed
    after[2].baseStamina = 88;
    writeBytes(folder / "a.bytes", encodeSaveFile(before, 0).bytes());
    writeBytes(folder / "b.bytes", encodeSaveFile(after, 0).bytes());

    const Outcome run = sg8gen(folder, {"diff", "a.bytes", "b.bytes"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.out,
              "第 3 名武将（ID 103）\t位置\t3 → 2\n"
              "第 4 名武将（ID 104）\t位置\t4 → 3\n"
              "第 4 名武将（ID 104）\t体力（baseStamina）\t0 → 88\n"
              "第 2 名武将（ID 102）\t只在 a.bytes 中\n");

    // Only the order changed: still a difference.
    writeBytes(folder / "c.bytes", encodeSaveFile({before[1], before[0], before[2], before[3]}, 0).bytes());
    // Ids 101 and 102 trade places and no field changes, yet two position lines still make the
    // exit code 1.
    const Outcome swapped = sg8gen(folder, {"diff", "a.bytes", "c.bytes"});
    EXPECT_EQ(swapped.exitCode, 1) << swapped.err;
    EXPECT_EQ(swapped.out, "第 1 名武将（ID 101）\t位置\t1 → 2\n第 2 名武将（ID 102）\t位置\t2 → 1\n");
}

TEST(Diff, TextsAreQuotedOnOneLineWithTheirExactBytes)
{
    TempFolder folder;
    GeneralList a(1), b(1);
    a[0].biography = utf8Text("一行\r\n二行");
    // These bytes are not valid UTF-8 and end in a control byte. The expected line shows each one
    // as \x with two hex digits, and shows CR LF as \r\n, so the text stays on one line.
    b[0].biography = utf8Text("\xB0\xA1 bad UTF-8\x01");
    writeBytes(folder / "a.bytes", encodeSaveFile(a, 0).bytes());
    writeBytes(folder / "b.bytes", encodeSaveFile(b, 0).bytes());

    const Outcome run = sg8gen(folder, {"diff", "a.bytes", "b.bytes"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // The id is 0 because GeneralList(1) leaves the general's id at its default.
    EXPECT_EQ(run.out, "第 1 名武将（ID 0）\t列传（biography）\t\"一行\\r\\n二行\" → \"\\xB0\\xA1 bad UTF-8\\x01\"\n");
}

TEST(Diff, SameGeneralsAndTrailingValueExitZeroWhateverTheBytes)
{
    TempFolder folder;
    const std::string bytes = encodeSaveFile(exoticGenerals(), 5).bytes();
    writeBytes(folder / "a.bytes", bytes);
    writeBytes(folder / "b.bytes", "xx" + bytes);  // bytes before the first value load as nothing
    const Outcome run = sg8gen(folder, {"diff", "a.bytes", "b.bytes"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The leading bytes change nothing, so both files load to the same generals and trailing
    // value, and diff prints nothing.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("警告"), std::string::npos) << run.err;  // the second file's warning is still told
}

TEST(Diff, AFileThatCantBeReadOrAWrongCommandLineExitsTwo)
{
    TempFolder folder;
    // A save file with no generals and a trailing value of 0.
    writeBytes(folder / "a.bytes", encodeSaveFile({}, 0).bytes());
    // This file exists but is not a save file, so diff refuses it rather than treating it as
    // missing.
    writeBytes(folder / "b.json", "{}");
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* says;
    } cases[] = {
        {"the second file missing", {"diff", "a.bytes", "missing.bytes"}, "“missing.bytes”"},
        {"the first file no save file", {"diff", "b.json", "a.bytes"}, "“b.json”"},
        {"one file only", {"diff", "a.bytes"}, "缺少 B"},
        {"three files", {"diff", "a.bytes", "a.bytes", "a.bytes"}, "多余的参数：a.bytes"},
    };
    // The snapshot is taken after both files are written, so every case is checked against the
    // same folder.
    const auto before = snapshot(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = sg8gen(folder, c.arguments);
        // A failure to read or a bad command line exits 2, which keeps it apart from exit 1, which
        // means the files differ.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(snapshot(folder), before);
    }
}

// A field shown in a drop-down list reads as the editor shows it, in the language
// asked for; a value none of its items stands for as the list's extra item.
TEST(Diff, ListFieldsShowTheEditorsItems)
{
    TempFolder folder;
    GeneralList a(1), b(1);
    a[0].weaponType = 2;
    b[0].weaponType = 4;
    a[0].gender = 1;
    // Gender 7 is not one of the list's items, so it prints as the extra item together with its
    // number.
    b[0].gender = 7;
    writeBytes(folder / "a.bytes", encodeSaveFile(a, 0).bytes());
    writeBytes(folder / "b.bytes", encodeSaveFile(b, 0).bytes());
    const struct {
        const char* language;
        const char* weapon;
        const char* gender;
    } cases[] = {
        {"zh-CN", "\t远攻法器 → 远射长弓\n", "\t男 → 其他（7）\n"},
        {"zh-TW", "\t遠攻法器 → 遠射長弓\n", "\t男 → 其他（7）\n"},
        {"en", "\tRanged magic → Longbow\n", "\tMale → Other (7)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // --lang comes before the subcommand, as a global option.
        const Outcome run = sg8gen(folder, {"--lang", c.language, "diff", "a.bytes", "b.bytes"});
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.out.find(c.weapon), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.gender), std::string::npos) << run.out;
    }
}

}  // namespace
}  // namespace sg8::testing
