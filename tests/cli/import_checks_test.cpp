// Import as careful as set: the same check of new values, the same rule for a
// change that changes nothing, and the format told by the contents where the
// name doesn't say it.
#include "data/backup_history.h"
#include "data/save_format.h"
#include "tests/cli/sg8gen_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sg8::testing {
namespace {

GeneralList twoGenerals()
{
    GeneralList generals(2);
    generals[0].id = 9001;
    generals[0].surname = utf8Text("关");
    generals[0].givenName = utf8Text("羽");
    generals[0].gender = 1;
    generals[0].weaponType = 5;
    generals[0].dialogueStyle = 1;
    generals[1].id = 9002;
    generals[1].surname = utf8Text("张");
    generals[1].gender = 1;
    generals[1].weaponType = 8;
    generals[1].dialogueStyle = 1;
    return generals;
}

// Importing what the file already holds writes nothing, keeps no history
// version and says so, in either format, as set does.
TEST(ImportChecks, AnImportThatChangesNothingWritesNothing)
{
    TempFolder folder;
    writeBytes(folder / "a.bytes", encodeSaveFile(twoGenerals(), 5).bytes());
    ASSERT_EQ(sg8gen(folder, {"export", "a.bytes", "-o", "same.json"}).exitCode, 0);
    ASSERT_EQ(sg8gen(folder, {"export", "a.bytes", "-o", "same.csv"}).exitCode, 0);
    const auto before = snapshot(folder);
    for (const char* source : {"same.json", "same.csv"}) {
        SCOPED_TRACE(source);
        const Outcome run = sg8gen(folder, {"import", "a.bytes", "--from", source, "--backup"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "a.bytes 中的武将已与 " + std::string(source) + " 相同，未写入任何文件。\n");
        EXPECT_EQ(snapshot(folder), before);
        EXPECT_TRUE(listBackupVersions(folder / "a.bytes").empty());
    }
    // A changed trailing value is a change.
    writeBytes(folder / "other.json", std::string(fileBytes(folder / "same.json")).replace(
                                          fileBytes(folder / "same.json").find("\"trailerValue\": 5"), 17, "\"trailerValue\": 6"));
    const Outcome trailer = sg8gen(folder, {"import", "a.bytes", "--from", "other.json"});
    ASSERT_EQ(trailer.exitCode, 0) << trailer.err;
    EXPECT_EQ(listBackupVersions(folder / "a.bytes").size(), 1u);
}

// New values get set's warnings (and are written): a text longer than the
// editor's box, a NUL character, characters the game's code page lacks, a value
// a list lacks. Values the file already had are not warned of again.
TEST(ImportChecks, NewValuesAreCheckedAsSetChecksThem)
{
    GeneralList imported = twoGenerals();
    imported[0].surname = utf8Text("欧阳");
    imported[0].biography = utf8Text(std::string(400, 'x'));
    imported[0].voice = utf8Text(std::string("a\0b", 3));
    imported[0].modelCode = utf8Text("龙😀");
    imported[0].gender = 3;
    const char* warnings[] = {
        "警告：第 1 名武将（ID 9001）：姓（surname）的新值有 4 字节，编辑器原来的输入框只为 3 字节而设；照样写入。",
        "警告：第 1 名武将（ID 9001）：列传（biography）的新值有 400 字节，编辑器原来的输入框只为 300 字节而设；照样写入。",
        "警告：第 1 名武将（ID 9001）：语音（voice）的新值含有 NUL 字符（U+0000）",
        "警告：第 1 名武将（ID 9001）：模型代码（modelCode）的新值含有游戏的代码页（GBK）没有的字符：😀，",
        "警告：第 1 名武将（ID 9001）：性别（gender）的新值是 3，编辑器的列表中没有这个值",
    };
    TempFolder folder;
    writeBytes(folder / "new.bytes", encodeSaveFile(imported, 0).bytes());
    for (const char* format : {"json", "csv"}) {
        SCOPED_TRACE(format);
        const std::string source = std::string("in.") + format;
        ASSERT_EQ(sg8gen(folder, {"export", "new.bytes", "-o", source}).exitCode, 0);
        writeBytes(folder / "a.bytes", encodeSaveFile(twoGenerals(), 0).bytes());
        const Outcome run = sg8gen(folder, {"import", "a.bytes", "--from", source});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(fileBytes(folder / "a.bytes"), encodeSaveFile(imported, 0).bytes());
        for (const char* warning : warnings) EXPECT_NE(run.err.find(warning), std::string::npos) << warning << "\n" << run.err;
        EXPECT_EQ(run.err.find("第 2 名武将"), std::string::npos) << "the second general didn't change: " << run.err;

        // The same values set again: nothing new, nothing to warn of.
        const Outcome again = sg8gen(folder, {"import", "a.bytes", "--from", source});
        EXPECT_EQ(again.exitCode, 0);
        EXPECT_EQ(again.err.find("警告"), std::string::npos) << again.err;
    }
    // set says the same of the same values.
    writeBytes(folder / "a.bytes", encodeSaveFile(twoGenerals(), 0).bytes());
    const Outcome set = sg8gen(folder, {"set", "a.bytes", "--id", "9001", "姓=欧阳", "modelCode=龙😀"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_NE(set.err.find("姓（surname）的新值有 4 字节，编辑器原来的输入框只为 3 字节而设；照样写入。"), std::string::npos) << set.err;
    EXPECT_NE(set.err.find("模型代码（modelCode）的新值含有游戏的代码页（GBK）没有的字符：😀，"), std::string::npos) << set.err;
}

// Excel's "Unicode text" saved as .txt, and other names that don't say the
// format: told by the contents. JSON that fails and looks like CSV gets a hint.
TEST(ImportChecks, TheFormatIsToldByTheContentsWhereTheNameDoesntSay)
{
    TempFolder folder;
    const std::string original = encodeSaveFile(twoGenerals(), 0).bytes();
    writeBytes(folder / "a.bytes", original);
    const std::string csv = sg8gen(folder, {"export", "a.bytes", "--format", "csv"}).out.substr(3);
    std::string tabbed;
    for (const char c : csv) tabbed += c == ',' ? '\t' : c;
    const std::string json = sg8gen(folder, {"export", "a.bytes"}).out;
    const struct {
        const char* name;
        std::string bytes;
        const char* says;  // on standard error; nullptr for JSON, read silently
    } sources[] = {
        {"u16.txt", utf16le(tabbed), "按 UTF-16（小端，带 BOM），各列以制表符分隔"},
        {"sheet.txt", csv, "按 UTF-8，各列以逗号分隔"},
        {"tabs", tabbed, "各列以制表符分隔"},
        {"data.txt", json, nullptr},
        {"data.JSON", json, nullptr},
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        writeBytes(folder / source.name, source.bytes);
        writeBytes(folder / "b.bytes", encodeSaveFile({}, 0).bytes());
        const Outcome run = sg8gen(folder, {"import", "b.bytes", "--from", source.name});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(fileBytes(folder / "b.bytes"), original);
        if (source.says) {
            EXPECT_NE(run.err.find(source.says), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(run.err, "");
        }
    }

    writeBytes(folder / "sheet.json", csv);
    const auto before = snapshot(folder);
    const Outcome wrong = sg8gen(folder, {"import", "a.bytes", "--from", "sheet.json"});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find("JSON 格式错误"), std::string::npos) << wrong.err;
    EXPECT_NE(wrong.err.find("这像是 CSV 文件：要按 CSV 读取，请加上 --format csv。"), std::string::npos) << wrong.err;
    EXPECT_EQ(snapshot(folder), before);
}

}  // namespace
}  // namespace sg8::testing
