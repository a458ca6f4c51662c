/*
 * Runs sg8gen export and import as a separate process and checks the JSON and CSV exchange files
 * they produce and read. Each test encodes exoticGenerals or a small GeneralList into a save file
 * in a TempFolder, exports it, and, where an import follows, compares the result byte for byte
 * with encodeSaveFile. JSON output is parsed with nlohmann's ordered_json, so key order can be
 * checked. CSV output is checked as text: its byte-order mark, its header in labels or keys, and
 * its quoting. The remaining tests cover importing into a file that does not exist, --backup, text
 * that is not valid UTF-8, and export failures that must leave the folder unchanged.
 */
#include "data/fields.h"
#include "data/load.h"
#include "data/save.h"
#include "data/save_format.h"
#include "tests/cli/sg8gen_process.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace sg8::testing {
namespace {

using Json = nlohmann::ordered_json;

// export → import gives back the file byte for byte, also with texts outside the
// code page, line breaks, quotes and commas, and ints at the ends of their range.
TEST(Exchange, ExportThenImportReproducesTheFile)
{
    struct Case {
        const char* name;
        std::vector<std::string> exportArguments;
        const char* exchangeFile;
        bool toStdout;
        bool intoCopyOfOriginal;  // CSV carries no trailing value: the target keeps its own
    };
    const Case cases[] = {
        {"json on standard output", {"export", "a.bytes"}, "a.json", true, false},
        {"json with -o", {"export", "a.bytes", "-o", "a.json"}, "a.json", false, false},
        {"csv with --format", {"export", "a.bytes", "--format", "csv", "-o", "a.csv"}, "a.csv", false, true},
        {"csv by the extension", {"export", "a.bytes", "-o", "a.csv"}, "a.csv", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // The trailing value is 77. It survives the JSON round trip, while the CSV cases rely on
        // b.bytes keeping its own 77.
        const std::string original = encodeSaveFile(exoticGenerals(), 77).bytes();
        writeBytes(folder / "a.bytes", original);

        const Outcome exported = sg8gen(folder, c.exportArguments);
        ASSERT_EQ(exported.exitCode, 0) << exported.err;
        EXPECT_EQ(exported.err, "");
        // Export to standard output is saved as the exchange file, so import reads it as it would
        // read a file written with -o.
        if (c.toStdout) writeBytes(folder / c.exchangeFile, exported.out);
        // Export must leave the source save file untouched.
        EXPECT_EQ(fileBytes(folder / "a.bytes"), original);

        // Only in the CSV cases does b.bytes exist before the import. In the JSON cases, import
        // creates it with the JSON's trailing value.
        if (c.intoCopyOfOriginal) writeBytes(folder / "b.bytes", original);
        const Outcome imported = sg8gen(folder, {"import", "b.bytes", "--from", c.exchangeFile});
        ASSERT_EQ(imported.exitCode, 0) << imported.err;
        EXPECT_EQ(fileBytes(folder / "b.bytes"), original);
    }
}

TEST(Exchange, JsonHoldsEveryFieldInOrderWithExactTexts)
{
    TempFolder folder;
    writeBytes(folder / "a.bytes", encodeSaveFile(exoticGenerals(), 77).bytes());
    const Outcome run = sg8gen(folder, {"export", "a.bytes"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"星😀\""), std::string::npos) << "non-ASCII must not be escaped";

    const Json root = Json::parse(run.out);
    // Exactly two top-level keys, trailerValue first. ordered_json keeps the order in which the
    // keys were written.
    ASSERT_EQ(root.size(), 2u);
    EXPECT_EQ(root.begin().key(), "trailerValue");
    EXPECT_EQ(root["trailerValue"], 77);
    ASSERT_EQ(root["generals"].size(), 3u);
    const Json& second = root["generals"][1];
    std::size_t position = 0;
    // Keys are walked in file order, each one matched against the next entry of kFields, so both
    // order and kind are checked.
    for (const auto& [key, value] : second.items()) {
        SCOPED_TRACE(key);
        ASSERT_LT(position, kFields.size());
        const FieldInfo& field = kFields[position++];
        EXPECT_EQ(key, field.name);
        EXPECT_EQ(value.is_number_integer(), field.kind == FieldKind::Int);
        EXPECT_EQ(value.is_string(), field.kind == FieldKind::Text);
    }
    EXPECT_EQ(position, kFields.size());
    // The second general holds the smallest 32-bit int, which must come out as a JSON integer.
    EXPECT_EQ(second["baseStamina"], -2147483648LL);
    EXPECT_EQ(root["generals"][0]["biography"], "一行，\"引号\"\r\n二行\n三行,结束");
}

TEST(Exchange, CsvHasByteOrderMarkHeaderAndRfc4180Quoting)
{
    TempFolder folder;
    writeBytes(folder / "a.bytes", encodeSaveFile(exoticGenerals(), 77).bytes());
    const Outcome run = sg8gen(folder, {"export", "a.bytes", "--format", "csv"});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // The sheet reads as the editor does: its labels, the key where it shows none.
    ASSERT_TRUE(run.out.starts_with("\xEF\xBB\xBFid,姓,名,字号,列传,头像ID,立绘代码,模型代码,模型头盔,模型左肩,模型右肩,"
                                    "武器类型,性别,对话风格,语音,关系,义理,出生年,寿命,体力,武力,智力,opaque22,战技一,"
                                    "opaque24,战技二,战技三,军师技,opaque28,opaque29,特技一,特技二,管理,务农,经商,技工,"
                                    "辅臣特性,opaque37,opaque38,opaque39\r\n"))
        << run.out.substr(0, 200);
    // --keys en replaces every label in the header with the field's key.
    const Outcome english = sg8gen(folder, {"export", "a.bytes", "--format", "csv", "--keys", "en"});
    std::string header = "\xEF\xBB\xBF";
    // The header is built from kFields: a comma before every field except index 0.
    for (const FieldInfo& field : kFields) header += std::string(field.index ? "," : "") + std::string(field.name);
    EXPECT_TRUE(english.out.starts_with(header + "\r\n")) << english.out.substr(0, 200);
    EXPECT_TRUE(run.out.ends_with("\r\n"));
    // Inside the quoted cell, quotes are doubled, while CR LF, a lone LF and a comma stay as they
    // are.
    EXPECT_NE(run.out.find(",\"一行，\"\"引号\"\"\r\n二行\n三行,结束\","), std::string::npos);
    EXPECT_NE(run.out.find(",\"a,b\","), std::string::npos);
    EXPECT_NE(run.out.find(",-2147483648,2147483647,"), std::string::npos);
}

TEST(Exchange, ImportCreatesAMissingFile)
{
    TempFolder folder;
    const GeneralList generals = exoticGenerals();
    writeBytes(folder / "a.bytes", encodeSaveFile(generals, 77).bytes());
    ASSERT_EQ(sg8gen(folder, {"export", "a.bytes", "-o", "a.json"}).exitCode, 0);
    ASSERT_EQ(sg8gen(folder, {"export", "a.bytes", "-o", "a.csv"}).exitCode, 0);

    EXPECT_EQ(sg8gen(folder, {"import", "new.bytes", "--from", "a.json", "--backup"}).exitCode, 0);
    // JSON carries the trailing value, so the new file gets 77.
    EXPECT_EQ(fileBytes(folder / "new.bytes"), encodeSaveFile(generals, 77).bytes()) << "JSON gives the trailer";
    EXPECT_EQ(sg8gen(folder, {"import", "fromcsv.bytes", "--from", "a.csv"}).exitCode, 0);
    // CSV carries no trailing value, and a file created from CSV gets 0.
    EXPECT_EQ(fileBytes(folder / "fromcsv.bytes"), encodeSaveFile(generals, 0).bytes()) << "CSV gives 0";
    // --backup was given, but there was no old file to keep, so no .bak is written.
    EXPECT_FALSE(std::filesystem::exists(folder / "new.bytes.bak"));
}

TEST(Exchange, ImportBackupKeepsTheOldFile)
{
    TempFolder folder;
    const std::string old = encodeSaveFile(exoticGenerals(), 5).bytes();
    writeBytes(folder / "a.bytes", old);
    GeneralList one(1);
    one[0].id = 42;
    writeBytes(folder / "one.bytes", encodeSaveFile(one, 9).bytes());
    ASSERT_EQ(sg8gen(folder, {"export", "one.bytes", "-o", "one.json"}).exitCode, 0);

    const Outcome run = sg8gen(folder, {"import", "a.bytes", "--from", "one.json", "--backup"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(fileBytes(folder / "a.bytes"), encodeSaveFile(one, 9).bytes());
    // The .bak holds exactly the bytes that a.bytes had before the import.
    EXPECT_EQ(fileBytes(folder / "a.bytes.bak"), old);
}

TEST(Exchange, TextThatIsNotUtf8IsExportedWithReplacementAndAWarning)
{
    TempFolder folder;
    GeneralList generals(2);
    generals[1].biography = utf8Text("好\xC3\x28坏");
    // The text holds the bytes as given, even though C3 28 is not valid UTF-8.
    ASSERT_TRUE(generals[1].biography.hasExactUtf8());
    writeBytes(folder / "a.bytes", encodeSaveFile(generals, 0).bytes());

    const Outcome run = sg8gen(folder, {"export", "a.bytes"});
    EXPECT_EQ(run.exitCode, 0);
    // The byte C3 is replaced by U+FFFD (EF BF BD), and the 28 after it is kept as '('.
    EXPECT_NE(run.out.find("\"好\xEF\xBF\xBD(坏\""), std::string::npos);
    // The warning names the general by its place, counted from 1, and the field by its key.
    EXPECT_NE(run.err.find("第 2 名武将的 biography"), std::string::npos) << run.err;
}

TEST(Exchange, ExportFailuresExitOneAndWriteNothing)
{
    TempFolder folder;
    writeBytes(folder / "a.bytes", encodeSaveFile(exoticGenerals(), 0).bytes());
    writeBytes(folder / "junk.bytes", "not a save file");
    const auto before = snapshot(folder);

    // The folder missing does not exist, so the output cannot be opened, and the message names the
    // path.
    const Outcome intoMissingFolder = sg8gen(folder, {"export", "a.bytes", "-o", "missing/a.json"});
    EXPECT_EQ(intoMissingFolder.exitCode, 1);
    EXPECT_NE(intoMissingFolder.err.find("missing/a.json"), std::string::npos) << intoMissingFolder.err;

    const Outcome refused = sg8gen(folder, {"export", "junk.bytes", "-o", "junk.json"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("junk.bytes"), std::string::npos) << refused.err;
    // Neither failure leaves a file behind, not even an empty junk.json.
    EXPECT_EQ(snapshot(folder), before);
}

}  // namespace
}  // namespace sg8::testing
