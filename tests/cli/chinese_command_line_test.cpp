/*
 * Starts each test from files written into a temporary folder, runs sg8gen as a child process, and
 * judges the run by its exit code, its text and the bytes or snapshot of the folder afterwards.
 * twoGenerals is the small save that most tests edit. The JSON cases build input from one full
 * general with a single field replaced, so each error names one place.
 */
#include "data/backup_history.h"
#include "data/load.h"
#include "data/save_format.h"
#include "tests/cli/sg8gen_process.h"

#include <gtest/gtest.h>

#include <string>

// The command line as a Chinese modder meets it: help, field names, standard
// input and output, and what set and check say about values the editor can't show.

namespace sg8::testing {
namespace {

// The second general's baseStrength of 90 and the shared gender 1 matter to the set tests. 性别=1
// changes neither general, and 武力=97 changes only the second, because the first already has 97.
GeneralList twoGenerals()
{
    GeneralList generals(2);
    generals[0].id = 9001;
    generals[0].surname = utf8Text("关");
    generals[0].gender = 1;
    generals[0].weaponType = 5;
    generals[0].dialogueStyle = 5;
    generals[0].baseStrength = 97;
    generals[1].id = 9002;
    generals[1].surname = utf8Text("张");
    generals[1].gender = 1;
    generals[1].weaponType = 8;
    generals[1].dialogueStyle = 4;
    generals[1].baseStrength = 90;
    return generals;
}

TEST(ChineseCommandLine, HelpIsChineseThroughout)
{
    TempFolder folder;
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--help"}, {"set", "--help"}, {"import", "--help"}, {"export", "-h"}}) {
        // Every help text must be in Chinese, and none of the listed English words may remain in
        // it.
        SCOPED_TRACE(arguments.front() + " " + arguments.back());
        const Outcome run = sg8gen(folder, arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_NE(run.out.find("用法: sg8gen"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("选项:"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("显示这段帮助并退出"), std::string::npos) << run.out;
        for (const char* english : {"Usage", "Options", "OPTIONS", "Positionals", "REQUIRED", "TEXT", "Print this",
                                    "Option Group", "Exactly"}) {
            EXPECT_EQ(run.out.find(english), std::string::npos) << english << "\n" << run.out;
        }
    }
    // Only the top-level help lists subcommands. The help for set refers the user to sg8gen fields
    // for the field names.
    EXPECT_NE(sg8gen(folder, {"--help"}).out.find("子命令:"), std::string::npos);
    EXPECT_NE(sg8gen(folder, {"set", "--help"}).out.find("sg8gen fields"), std::string::npos);
    const Outcome wrong = sg8gen(folder, {"list", "a.bytes", "b.bytes"});
    // An extra positional argument exits 2 with a two-line message. The message names the argument
    // and the help command.
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_EQ(wrong.err, "sg8gen list: 多余的参数：b.bytes。\n运行 sg8gen list --help 查看用法。\n");
}

TEST(ChineseCommandLine, FieldsListsKeyLabelKindAndWhatTheEditorAllows)
{
    TempFolder folder;
    const Outcome run = sg8gen(folder, {"fields"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The id and opaque fields have an empty label cell. Their last cell says that the editor
    // can't change them.
    EXPECT_TRUE(run.out.starts_with("字段\t名称\t类型\t编辑器允许的值\nid\t\t整数\t不能修改：编辑器只显示它\n")) << run.out;
    for (const char* line : {
             "\nsurname\t姓\t文本\t文本，编辑器中最多输入 3 字节（一个汉字 2 字节）\n",
             "\nbiography\t列传\t文本\t文本，编辑器中最多输入 300 字节（一个汉字 2 字节）\n",
             "\nvoice\t语音\t文本\t文本\n",
             "\nbaseStrength\t武力\t整数\t整数 -2147483648 到 2147483647\n",
             "\ngender\t性别\t整数\t列表：1 男、2 女\n",
             "\nweaponType\t武器类型\t整数\t列表：2 远攻法器、4 远射长弓、5 单手兵器、7 双手兵器、8 长柄兵器\n",
             "\nopaque22\t\t整数\t不能修改：编辑器不显示也不改动它\n",
         }) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    }
    // There are 41 line breaks: the header plus one row for each of the 40 fields that a general
    // carries in the JSON below.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 41);
}

// set takes the editor's labels as field names, as it takes the keys.
TEST(ChineseCommandLine, SetTakesLabelsAndKeysAlike)
{
    TempFolder folder;
    writeBytes(folder / "a.bytes", encodeSaveFile(twoGenerals(), 0).bytes());
    writeBytes(folder / "b.bytes", encodeSaveFile(twoGenerals(), 0).bytes());
    ASSERT_EQ(sg8gen(folder, {"set", "a.bytes", "--index", "2", "武力=91", "字号=翼德", "对话风格=4"}).exitCode, 0);
    ASSERT_EQ(sg8gen(folder, {"set", "b.bytes", "--index", "2", "baseStrength=91", "courtesyName=翼德",
                              "dialogueStyle=4"})
                  .exitCode,
              0);
    // The same three changes, given by label to a.bytes and by key to b.bytes, must give identical
    // files.
    EXPECT_EQ(fileBytes(folder / "a.bytes"), fileBytes(folder / "b.bytes"));
    Result<LoadedFile> loaded = loadSaveFile(folder / "a.bytes");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->generals[1].baseStrength, 91);
    EXPECT_EQ(loaded->generals[1].courtesyName, utf8Text("翼德"));
}

// A set that changes nothing writes nothing: no new file, no history version.
TEST(ChineseCommandLine, SetThatChangesNothingWritesNothing)
{
    TempFolder folder;
    writeBytes(folder / "a.bytes", encodeSaveFile(twoGenerals(), 0).bytes());
    const auto before = snapshot(folder);
    // Both generals already have gender 1, so set exits 0, says that nothing was written, and
    // leaves the folder and history unchanged.
    const Outcome run = sg8gen(folder, {"set", "a.bytes", "--all", "性别=1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "a.bytes 中这 2 名武将的这些字段已是这些值，未写入任何文件。\n");
    EXPECT_EQ(snapshot(folder), before);
    EXPECT_TRUE(listBackupVersions(folder / "a.bytes").empty());

    // Only the generals that change are counted.
    const Outcome some = sg8gen(folder, {"set", "a.bytes", "--all", "武力=97"});
    EXPECT_EQ(some.exitCode, 0) << some.err;
    // Only the second general changes to 97. The message names it by position and ID and counts
    // the first as already having the value.
    EXPECT_NE(some.out.find("已修改 a.bytes 的第 2 名武将（ID 9002）（另有 1 名已是这些值）"), std::string::npos)
        << some.out;
}

// Values the editor can't show as they are are written all the same, with a warning.
TEST(ChineseCommandLine, SetWarnsOfValuesTheEditorCantShowAndWritesThem)
{
    // Every case must still exit 0 and leave exactly one history version, which shows the file was
    // written despite any warning.
    const struct {
        const char* name;
        const char* assignment;
        const char* warning;  // empty: no warning
    } cases[] = {
        {"a gender no item stands for", "gender=7",
         "sg8gen set: 警告：性别（gender）的新值是 7，编辑器的列表中没有这个值（列表中的值：1 男、2 女）；照样写入。\n"},
        {"a weapon the list doesn't offer", "武器类型=3", "武器类型（weaponType）的新值是 3，编辑器的列表中没有这个值"},
        {"a surname longer than the box takes", "姓=司马",
         "sg8gen set: 警告：姓（surname）的新值有 4 字节，编辑器原来的输入框只为 3 字节而设；照样写入。\n"},
        {"a surname the box takes", "姓=马", ""},
        {"a long voice: its box has no limit", "语音=很长很长很长很长的语音代码", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        writeBytes(folder / "a.bytes", encodeSaveFile(twoGenerals(), 0).bytes());
        const Outcome run = sg8gen(folder, {"set", "a.bytes", "--index", "1", c.assignment});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // An empty warning means that standard error must be entirely empty.
        if (*c.warning) {
            EXPECT_NE(run.err.find(c.warning), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(run.err, "");
        }
        EXPECT_EQ(listBackupVersions(folder / "a.bytes").size(), 1u) << "written";
    }
}

TEST(ChineseCommandLine, CheckWarnsOfTextsLongerThanTheEditorTakes)
{
    TempFolder folder;
    GeneralList generals = twoGenerals();
    // 翼德 counts as 4 bytes, one over the 3-byte box for givenName. check only warns about this, so
    // the exit code stays 0.
    generals[1].givenName = utf8Text("翼德");
    writeBytes(folder / "a.bytes", encodeSaveFile(generals, 0).bytes());
    const Outcome run = sg8gen(folder, {"check", "a.bytes"});
    EXPECT_NE(run.out.find("警告：第 2 名武将（ID 9002）的 名（givenName） \"翼德\"有 4 字节，编辑器原来的输入框只为 3 字节而设。"
                           "这不损坏存档，也不算检查不通过"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.exitCode, 0) << "the editor shows such a text whole: " << run.err;
}

// "-" is standard input for --from and standard output for -o.
TEST(ChineseCommandLine, StandardInputAndOutput)
{
    TempFolder folder;
    const std::string original = encodeSaveFile(exoticGenerals(), 77).bytes();
    writeBytes(folder / "a.bytes", original);
    const Outcome json = sg8gen(folder, {"export", "a.bytes", "-o", "-"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    // -o - prints the same text as no -o at all, and it creates no file named "-".
    EXPECT_EQ(json.out, sg8gen(folder, {"export", "a.bytes"}).out);
    EXPECT_FALSE(std::filesystem::exists(folder / "-"));
    const Outcome csv = sg8gen(folder, {"export", "a.bytes", "--format", "csv", "-o", "-"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;

    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string input;
        // The CSV imports must give the file encoded with trailer 0 where the original had 77,
        // while JSON gives back the original bytes.
        std::string expected;
    } cases[] = {
        {"JSON", {"import", "b.bytes", "--from", "-"}, json.out, original},
        {"CSV, told by its first character", {"import", "c.bytes", "--from", "-"}, csv.out,
         encodeSaveFile(exoticGenerals(), 0).bytes()},
        {"CSV by --format", {"import", "d.bytes", "--from", "-", "--format", "csv"}, csv.out,
         encodeSaveFile(exoticGenerals(), 0).bytes()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = sg8gen(folder, c.arguments, c.input);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(fileBytes(folder / c.arguments[1]), c.expected);
    }
    EXPECT_NE(sg8gen(folder, {"import", "b.bytes", "--from", "-"}, "{").err.find("标准输入：第 1 行第 2 列：JSON 格式错误（文件在这里意外结束）"),
              std::string::npos);
}

// JSON that can't be read is named by line and column, or by general and field,
// in Chinese; no input crashes the reader, however deep it nests.
TEST(ChineseCommandLine, JsonErrorsNameWhereInChinese)
{
    // Two copies of 100000 nested arrays are used to show that nesting depth alone never crashes
    // the reader.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string general =
        "{\"id\":1,\"surname\":\"\",\"givenName\":\"\",\"courtesyName\":\"\",\"biography\":\"\",\"portraitId\":0,"
        "\"illustrationCode\":\"\",\"modelCode\":\"\",\"modelHelmet\":\"\",\"modelLeftShoulder\":\"\","
        "\"modelRightShoulder\":\"\",\"weaponType\":0,\"gender\":0,\"dialogueStyle\":0,\"voice\":\"\",\"relation\":0,"
        "\"righteousness\":0,\"birthYear\":0,\"lifespan\":0,\"baseStamina\":0,\"baseStrength\":0,"
        "\"baseIntelligence\":0,\"opaque22\":0,\"battleSkill1\":0,\"opaque24\":0,\"battleSkill2\":0,"
        "\"battleSkill3\":0,\"strategistSkill\":0,\"opaque28\":0,\"opaque29\":0,\"specialSkill1\":0,"
        "\"specialSkill2\":0,\"management\":0,\"farming\":0,\"commerce\":0,\"craft\":0,\"advisorTrait\":0,"
        "\"opaque37\":0,\"opaque38\":0,\"opaque39\":0}";
    // Each case wraps one general in the top-level object. replacedIn swaps the first occurrence
    // of from in the full general.
    auto withGeneral = [](const std::string& text) { return "{\"trailerValue\": 0, \"generals\": [" + text + "]}"; };
    auto replacedIn = [&](const std::string& from, const std::string& to) {
        std::string text = general;
        text.replace(text.find(from), from.size(), to);
        return withGeneral(text);
    };
    const struct {
        const char* name;
        std::string json;
        const char* says;
    } cases[] = {
        {"a stray word after Chinese on its line", "{\n  \"trailerValue\": 0,\n  \"generals\": [] 关羽\n}",
         "in.json：第 3 行第 18 列：JSON 格式错误。"},
        {"a number beyond double", replacedIn("\"baseStrength\":0", "\"baseStrength\":1e400"),
         "in.json：第 1 名武将的 baseStrength：1e400 不是整数。"},
        {"arrays 100000 deep in a field", replacedIn("\"biography\":\"\"", "\"biography\":" + deep),
         "in.json：第 1 名武将的 biography：应为字符串，却是数组。"},
        {"objects 100000 deep in a general", withGeneral(std::string(100000, '{')),
         "in.json：第 1 行第 35 列：JSON 格式错误。"},
        {"arrays 100000 deep at the top", deep, "in.json：顶层应为对象"},
        {"a label given with its key", replacedIn("\"lifespan\":0", "\"lifespan\":0,\"寿命\":1"),
         "in.json：第 1 名武将的 寿命：出现了两次。"},
        {"a boolean for an int", replacedIn("\"gender\":0", "\"gender\":true"),
         "in.json：第 1 名武将的 gender：应为整数，却是布尔值。"},
    };
    TempFolder folder;
    writeBytes(folder / "a.bytes", encodeSaveFile(twoGenerals(), 0).bytes());
    const auto before = snapshot(folder);
    // Every case reuses one folder. in.json is removed after each run, so matching the snapshot
    // shows that a.bytes was not written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(folder / "in.json", c.json);
        const Outcome run = sg8gen(folder, {"import", "a.bytes", "--from", "in.json"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err.substr(0, 300);
        // The message must be sg8gen's own. No raw exception text from the JSON reader may appear
        // in it.
        EXPECT_EQ(run.err.find("json.exception"), std::string::npos);
        std::filesystem::remove(folder / "in.json");
        EXPECT_EQ(snapshot(folder), before);
    }
}

}  // namespace
}  // namespace sg8::testing
