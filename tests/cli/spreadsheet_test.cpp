/*
 * Tests the sg8gen command line's export and import of generals through CSV files that have been
 * through a spreadsheet. Each test builds a save with encodeSaveFile inside a TempFolder and runs
 * sg8gen on it to export a sheet. It then edits the sheet's text, or re-encodes it to GBK, Big5,
 * UTF-16 or plain ASCII, and imports it into a save. Checks cover the resulting bytes, the exit
 * code and the messages on standard output and standard error. sheetGenerals supplies texts a
 * spreadsheet tends to rewrite, and replaced applies one such rewrite to the sheet.
 */
#include "data/codepage.h"
#include "data/save_format.h"
#include "data/text.h"
#include "tests/cli/sg8gen_process.h"

#include <gtest/gtest.h>

#include <string>

// What Excel, WPS and LibreOffice do to an exported sheet, and what import makes of it.

namespace sg8::testing {
namespace {

/// Two generals whose texts code page 936 holds, with the texts a spreadsheet
/// mistreats: formulas, a leading ', leading zeros, E-notation, line breaks.
GeneralList sheetGenerals()
{
    // Fields not set here keep CustomGeneral's defaults, and every test compares whole encoded
    // saves, so those defaults must also survive the round trip.
    GeneralList generals(2);
    generals[0].id = 9001;
    generals[0].surname = utf8Text("关");
    generals[0].givenName = utf8Text("羽");
    generals[0].courtesyName = utf8Text("云长");
    // The export doubles the quotes and keeps the CRLF inside one quoted cell, which the rewrite
    // test's search for the doubled quotes followed by CRLF depends on.
    generals[0].biography = utf8Text("河东解良人，\"美髯公\"\r\n第二行\t制表符");
    // "007" is the cell that loses its leading zeros, and "1E3" the one that is read as a number
    // and shown in E-notation.
    generals[0].voice = utf8Text("007");
    generals[0].modelCode = utf8Text("1E3");
    // A text starting with = would run as a formula, and its quotes and comma also force CSV
    // quoting, so the guarding ' must end up inside the quotes.
    generals[0].illustrationCode = utf8Text("=HYPERLINK(\"http://x\",\"点我\")");
    generals[0].modelHelmet = utf8Text("'引号开头");
    // Texts starting with -, @ and + are also formula starts and get a leading ' as well.
    generals[0].modelLeftShoulder = utf8Text("-1+2");
    generals[0].modelRightShoulder = utf8Text("@SUM(A1)");
    generals[0].gender = 1;
    generals[0].baseStrength = 97;
    generals[1].id = 9002;
    generals[1].surname = utf8Text("张");
    generals[1].givenName = utf8Text("飞");
    generals[1].biography = utf8Text("+涿郡人");
    generals[1].gender = 1;
    generals[1].righteousness = -5;
    return generals;
}

// Replaces only the first match. A missing pattern records a nonfatal failure naming it and
// returns the text unchanged, so the rest of the test still runs against an unaltered sheet.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A cell that would run as a formula is kept text by a leading ', and a text that
// starts with ' gets one more: import takes exactly one off.
TEST(Spreadsheet, FormulaLikeTextsAreKeptTextAndComeBackExactly)
{
    TempFolder folder;
    // The second argument of encodeSaveFile is the save's trailing value, here 3 in every test
    // built on sheetGenerals.
    const std::string original = encodeSaveFile(sheetGenerals(), 3).bytes();
    writeBytes(folder / "a.bytes", original);
    const Outcome exported = sg8gen(folder, {"export", "a.bytes", "-o", "a.csv"});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const std::string csv = fileBytes(folder / "a.csv");
    // Each expected cell is matched with its neighbouring commas, so it must be a whole cell. The
    // text that already began with ' now has two, and -, @ and + each gained one.
    for (const char* cell : {",\"'=HYPERLINK(\"\"http://x\"\",\"\"点我\"\")\",", ",''引号开头,", ",'-1+2,", ",'@SUM(A1),",
                             ",'+涿郡人,"}) {
        EXPECT_NE(csv.find(cell), std::string::npos) << cell;
    }
    // No cell may start with an unguarded formula.
    EXPECT_EQ(csv.find(",=HYP"), std::string::npos);

    // Importing into a fresh copy of the original shows whether the import strips exactly one '
    // from each guarded cell.
    writeBytes(folder / "b.bytes", original);
    const Outcome imported = sg8gen(folder, {"import", "b.bytes", "--from", "a.csv"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    // Identical bytes mean every guarded cell came back as it was, including the one that began
    // with ' in the save.
    EXPECT_EQ(fileBytes(folder / "b.bytes"), original);
    // When the sheet matches the save, the import writes nothing and says so on standard output.
    EXPECT_NE(imported.out.find("b.bytes 中的武将已与 a.csv 相同，未写入任何文件。"), std::string::npos) << imported.out;
}

// The encodings Excel and WPS save on Chinese Windows are read exactly, and
// standard error says which one was read.
TEST(Spreadsheet, ReadsGbkUtf16AndUtf8Sheets)
{
    TempFolder folder;
    const std::string original = encodeSaveFile(sheetGenerals(), 3).bytes();
    writeBytes(folder / "a.bytes", original);
    // Without -o the sheet goes to standard output, starting with the 3-byte UTF-8 BOM that
    // substr(3) removes.
    const std::string csv = sg8gen(folder, {"export", "a.bytes", "--format", "csv"}).out;
    const std::string noBom = csv.substr(3);
    // The sheet as tab-separated "Unicode text": the same cells, tabs between them.
    std::string tabbed = noBom;
    // Swaps commas outside quotes for tabs. A doubled quote inside a cell toggles inQuotes twice,
    // so the state comes out as it was.
    std::string tabSeparated;
    bool inQuotes = false;
    for (const char c : tabbed) {
        if (c == '"') inQuotes = !inQuotes;
        tabSeparated += c == ',' && !inQuotes ? '\t' : c;
    }

    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } sheets[] = {
        {"UTF-8 with BOM", csv, "读取 in.csv：按 带 BOM 的 UTF-8，各列以逗号分隔。"},
        {"UTF-8 without BOM", noBom, "读取 in.csv：按 UTF-8，各列以逗号分隔。"},
        {"GBK, as Excel's and WPS's CSV", utf8ToText(noBom).bytes(), "读取 in.csv：按 GBK（代码页 936），各列以逗号分隔。"},
        {"UTF-16 with tabs, as Excel's Unicode text", utf16le(tabSeparated),
         "读取 in.csv：按 UTF-16（小端，带 BOM），各列以制表符分隔。"},
        {"UTF-16 with commas", utf16le(noBom), "读取 in.csv：按 UTF-16（小端，带 BOM），各列以逗号分隔。"},
    };
    // Each encoding must be detected on its own and give back exactly the original generals.
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        writeBytes(folder / "in.csv", sheet.bytes);
        // A fresh empty save for each sheet, so matching the original shows that every general
        // came from the sheet.
        writeBytes(folder / "b.bytes", encodeSaveFile({}, 3).bytes());
        const Outcome run = sg8gen(folder, {"import", "b.bytes", "--from", "in.csv"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find(sheet.says), std::string::npos) << run.err;
        EXPECT_EQ(fileBytes(folder / "b.bytes"), original);
    }
}

// Encodes UTF-8 text into code page 950 through inCodePage.
std::string big5Of(std::string_view utf8) { return inCodePage(codePage950(), utf8); }

TEST(Spreadsheet, Big5AndGbkAreToldApart)
{
    // Texts both code pages hold: the same bytes read in the wrong one would be
    // other characters, or none.
    GeneralList generals(2);
    // Traditional characters that both code pages hold, so each sheet can be read without loss
    // only if its code page is guessed right.
    generals[0].surname = utf8Text("關");
    generals[0].givenName = utf8Text("羽");
    generals[0].courtesyName = utf8Text("雲長");
    generals[0].biography = utf8Text("河東解良人，一生忠義。");
    generals[1].surname = utf8Text("張");
    generals[1].givenName = utf8Text("飛");
    generals[1].biography = utf8Text("涿郡人，與劉備、關羽結為兄弟。");
    TempFolder folder;
    const std::string original = encodeSaveFile(generals, 3).bytes();
    writeBytes(folder / "a.bytes", original);
    // With --keys en the header uses field keys instead of Chinese labels, so only the cell texts
    // can tell the two code pages apart.
    const std::string csv = sg8gen(folder, {"export", "a.bytes", "--format", "csv", "--keys", "en"}).out.substr(3);
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } sheets[] = {
        {"Big5", big5Of(csv), "按 Big5（代码页 950）"},
        {"GBK", utf8ToText(csv).bytes(), "按 GBK（代码页 936）"},
    };
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        ASSERT_NE(sheet.bytes, csv);  // the texts are in the code page, not UTF-8
        writeBytes(folder / "in.csv", sheet.bytes);
        writeBytes(folder / "b.bytes", encodeSaveFile({}, 3).bytes());
        const Outcome run = sg8gen(folder, {"import", "b.bytes", "--from", "in.csv"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find(sheet.says), std::string::npos) << run.err;
        EXPECT_EQ(fileBytes(folder / "b.bytes"), original);
    }
}

// Text valid in no supported encoding is refused with exit 1, and the save stays untouched.
TEST(Spreadsheet, TextThatIsNoKnownEncodingIsRefused)
{
    TempFolder folder;
    writeBytes(folder / "a.bytes", encodeSaveFile(sheetGenerals(), 3).bytes());
    // The snapshot of the folder taken before the runs is the state every refused import must
    // leave behind.
    const auto before = snapshot(folder);
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"bytes GBK has no character for", std::string("id\xFF\xFF,\x81\x20\n", 8), "既不是 UTF-8、UTF-16 也不是 GBK"},
        {"UTF-16 with a lone surrogate", std::string("\xFF\xFE" "a\0\x00\xD8", 6), "不成对的代理项"},
        {"UTF-16 of an odd length", std::string("\xFF\xFE" "a", 3), "偶数"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(folder / "in.csv", c.bytes);
        const Outcome run = sg8gen(folder, {"import", "a.bytes", "--from", "in.csv"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("a.bytes 未改动"), std::string::npos) << run.err;
        // in.csv is removed before comparing, so any other file left behind, such as a temporary
        // or a backup, shows up as a difference.
        std::filesystem::remove(folder / "in.csv");
        EXPECT_EQ(snapshot(folder), before);
    }
}

// Cells a spreadsheet rewrote keep the save's value and are listed, general by
// general; the cells truly changed go in. --dry-run says the same, and
// --take-as-is takes the sheet's texts with a warning each.
TEST(Spreadsheet, KeepsTheSavesValueOfRewrittenCells)
{
    // Sheets cells a spreadsheet rewrote apart from cells really edited, with and without
    // --dry-run and with --take-as-is.
    TempFolder folder;
    const std::string original = encodeSaveFile(sheetGenerals(), 3).bytes();
    writeBytes(folder / "a.bytes", original);
    std::string csv = sg8gen(folder, {"export", "a.bytes", "--format", "csv"}).out;
    // Rewrites: leading zeros dropped, E-notation, and the CRLF inside the biography cell turned
    // into LF.
    csv = replaced(csv, ",007,", ",7,");
    csv = replaced(csv, ",1E3,", ",1.00E+03,");
    csv = replaced(csv, "\"\"美髯公\"\"\r\n", "\"\"美髯公\"\"\n");
    // Real edits: strength 97 becomes 98 and the courtesy name changes.
    csv = replaced(csv, ",97,", ",98,");
    csv = replaced(csv, ",云长,", ",云常,");
    writeBytes(folder / "in.csv", csv);
    // Expected result: only the two real edits change. The three rewritten cells keep the save's
    // values.
    GeneralList edited = sheetGenerals();
    edited[0].baseStrength = 98;
    edited[0].courtesyName = utf8Text("云常");

    // The biography line is matched only up to its colon, since the values it quotes contain line
    // breaks.
    const std::string kept[] = {
        "保留存档中的值：第 1 名武将（ID 9001）的 语音（voice）：存档中为 \"007\"，表格中为 \"7\"（开头的 0 被去掉了）。",
        "保留存档中的值：第 1 名武将（ID 9001）的 模型代码（modelCode）：存档中为 \"1E3\"，表格中为 \"1.00E+03\"（被改写成了科学计数法）。",
        "保留存档中的值：第 1 名武将（ID 9001）的 列传（biography）：",
        "以上 3 个单元格像是被电子表格改写过，保留了存档中的值；要照表格中的文本导入，请加上 --take-as-is。",
    };
    // A dry run lists only the two real changes on standard output and leaves the save's bytes as
    // they were.
    const Outcome dry = sg8gen(folder, {"import", "a.bytes", "--from", "in.csv", "--dry-run"});
    ASSERT_EQ(dry.exitCode, 0) << dry.err;
    EXPECT_EQ(fileBytes(folder / "a.bytes"), original);
    EXPECT_EQ(dry.out,
              "第 1 名武将（ID 9001）\t字号（courtesyName）\t\"云长\" → \"云常\"\n"
              "第 1 名武将（ID 9001）\t武力（baseStrength）\t97 → 98\n"
              "试运行：导入 2 名武将将改动了 1 名武将的 2 个字段。未写入任何文件。\n");

    const Outcome run = sg8gen(folder, {"import", "a.bytes", "--from", "in.csv"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(fileBytes(folder / "a.bytes"), encodeSaveFile(edited, 3).bytes());
    EXPECT_NE(run.out.find("已将 2 名武将写入 a.bytes：改动了 1 名武将的 2 个字段"), std::string::npos) << run.out;
    // Both the real run and the dry run report each kept cell, plus the total of three, on
    // standard error.
    for (const std::string& line : kept) {
        EXPECT_NE(run.err.find(line), std::string::npos) << line << "\n" << run.err;
        EXPECT_NE(dry.err.find(line), std::string::npos) << line;
    }
    // A changed number that is not a known rewrite pattern counts as an edit, so the strength
    // never appears among the kept cells.
    EXPECT_EQ(run.err.find("武力"), std::string::npos) << "a changed int is no rewrite";

    writeBytes(folder / "a.bytes", original);
    // --take-as-is counts 5 changed fields, the 2 edits plus the 3 rewritten cells, and warns
    // about each one instead of keeping it.
    const Outcome asIs = sg8gen(folder, {"import", "a.bytes", "--from", "in.csv", "--take-as-is"});
    ASSERT_EQ(asIs.exitCode, 0) << asIs.err;
    EXPECT_NE(asIs.out.find("改动了 1 名武将的 5 个字段"), std::string::npos) << asIs.out;
    EXPECT_EQ(asIs.err.find("保留存档中的值"), std::string::npos) << asIs.err;
    EXPECT_NE(asIs.err.find("警告：第 1 名武将（ID 9001）的 语音（voice）：原为 \"007\"，导入的是 \"7\"，开头的 0 被去掉了"),
              std::string::npos)
        << asIs.err;
    // With the sheet's texts taken, the save ends up with "7", "1.00E+03" and an LF-only line
    // break.
    edited[0].voice = utf8Text("7");
    edited[0].modelCode = utf8Text("1.00E+03");
    edited[0].biography = utf8Text("河东解良人，\"美髯公\"\n第二行\t制表符");
    EXPECT_EQ(fileBytes(folder / "a.bytes"), encodeSaveFile(edited, 3).bytes());
}

/// Text as a code page without Chinese (Windows-1252) saves it: each character beyond ASCII a "?".
std::string asciiOnly(std::string_view utf8)
{
    // Walks the text by UTF-8 lead byte: below 0x80 is 1 byte, below 0xE0 is 2, below 0xF0 is 3,
    // otherwise 4. Each non-ASCII character therefore becomes a single "?"; a CJK character (3
    // bytes) and the emoji (4 bytes) each give one. The input must be valid UTF-8, since
    // continuation bytes are never tested.
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        out += lead < 0x80 ? static_cast<char>(lead) : '?';
        i += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    }
    return out;
}

// Every kind of damage through the whole import, in each encoding a spreadsheet
// saves (and Windows-1252, which holds no Chinese): the damaged cells keep the
// save's value and are listed, the one cell truly edited goes in, and a character
// a code page lacks is listed only there.
TEST(Spreadsheet, EachDamageKeepsTheSavesValueInEveryEncoding)
{
    // One general carries every kind of damage: numeric-looking texts and characters some code
    // pages lack.
    GeneralList generals(1);
    CustomGeneral& general = generals[0];
    general.id = 9001;
    general.surname = utf8Text("苏");                 // Big5 lacks 苏
    general.givenName = utf8Text("远山");             // and 远
    general.courtesyName = utf8Text("子岳");
    general.biography = utf8Text("林中客😀");          // neither code page has the emoji
    general.voice = utf8Text("007");
    general.modelCode = utf8Text("1E3");
    general.illustrationCode = utf8Text("1234567");
    general.modelHelmet = utf8Text("123456789012");
    general.modelLeftShoulder = utf8Text("123456789012345678");
    general.gender = 1;
    general.dialogueStyle = 1;
    general.weaponType = 5;
    general.baseStrength = 97;
    TempFolder folder;
    // Trailing value 0 here, so every expected save below is encoded with 0 as well.
    const std::string original = encodeSaveFile(generals, 0).bytes();
    writeBytes(folder / "a.bytes", original);
    // The sheet as the spreadsheet writes it, before its encoding: each rewrite,
    // and one true edit.
    std::string csv = sg8gen(folder, {"export", "a.bytes", "--format", "csv", "--keys", "en"}).out.substr(3);
    csv = replaced(csv, ",007,", ",7,");
    csv = replaced(csv, ",1E3,", ",1.00E+03,");
    // A number with thousands separators contains commas, so the cell is quoted.
    csv = replaced(csv, ",1234567,", ",\"1,234,567\",");
    // Twelve digits are shown in E-notation with six significant digits.
    csv = replaced(csv, ",123456789012,", ",1.23457E+11,");
    // Eighteen digits keep 15 significant digits, and the rest become zeros.
    csv = replaced(csv, ",123456789012345678,", ",123456789012346000,");
    // The one true edit.
    csv = replaced(csv, ",97,", ",98,");
    GeneralList edited = generals;
    edited[0].baseStrength = 98;

    const struct {
        const char* name;
        std::string bytes;
        const char* lost;  // the kept cells of characters the encoding lacks
        // The expected count of kept cells. UTF-16 has 5, the numeric rewrites only. GBK adds the
        // emoji biography for 6. Big5 adds the surname, the given name and the biography for 8.
        // ASCII adds those three and the courtesy name for 9.
        std::size_t kept;
    } sheets[] = {
        {"GBK", inCodePage(codePage936(), csv), "列传（biography）：存档中为 \"林中客😀\"，表格中为 \"林中客?\"", 6},
        {"Big5", inCodePage(codePage950(), csv), "名（givenName）：存档中为 \"远山\"，表格中为 \"?山\"", 8},
        {"UTF-16", utf16le(csv), nullptr, 5},
        // Excel's plain CSV on English Windows: no Chinese at all.
        {"UTF-8", asciiOnly(csv), "字号（courtesyName）：存档中为 \"子岳\"，表格中为 \"??\"", 9},
    };
    // Each encoding runs against a fresh copy of the original save.
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        writeBytes(folder / "a.bytes", original);
        writeBytes(folder / "in.csv", sheet.bytes);
        const Outcome dry = sg8gen(folder, {"import", "a.bytes", "--from", "in.csv", "--dry-run"});
        ASSERT_EQ(dry.exitCode, 0) << dry.err;
        // Whatever the encoding, the dry run's only change is the strength.
        EXPECT_EQ(dry.out, "第 1 名武将（ID 9001）\t武力（baseStrength）\t97 → 98\n"
                           "试运行：导入 1 名武将将改动了 1 名武将的 1 个字段。未写入任何文件。\n");
        const Outcome run = sg8gen(folder, {"import", "a.bytes", "--from", "in.csv"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The encoding message on standard error contains the sheet's name; the ASCII-only sheet
        // is read as UTF-8.
        EXPECT_NE(run.err.find(sheet.name), std::string::npos) << run.err;
        EXPECT_EQ(fileBytes(folder / "a.bytes"), encodeSaveFile(edited, 0).bytes());
        // The count message must give this encoding's number of kept cells.
        const std::string listed = "以上 " + std::to_string(sheet.kept) + " 个单元格像是被电子表格改写过";
        for (const Outcome* outcome : {&dry, &run}) {
            EXPECT_NE(outcome->err.find(listed), std::string::npos) << outcome->err;
            EXPECT_NE(outcome->err.find("语音（voice）：存档中为 \"007\"，表格中为 \"7\"（开头的 0 被去掉了）"), std::string::npos);
            EXPECT_NE(outcome->err.find("立绘代码（illustrationCode）：存档中为 \"1234567\"，表格中为 \"1,234,567\""), std::string::npos);
            // UTF-16 holds every character and has no lost cell to check.
            if (sheet.lost) {
                EXPECT_NE(outcome->err.find(sheet.lost), std::string::npos) << outcome->err;
            }
        }
    }
}

// The modder's round trip of the example through a Traditional Chinese
// spreadsheet: exported, saved as Big5 (every character Big5 lacks a "?"), one
// cell edited, imported: only that cell changes.
TEST(Spreadsheet, TheExamplesBig5RoundTripChangesOnlyTheEditedCell)
{
    TempFolder folder;
    // SG8_EXAMPLES_DIR points at the folder holding the example save.
    const std::string demo = fileBytes(std::filesystem::path(SG8_EXAMPLES_DIR) / "demo.bytes");
    writeBytes(folder / "demo.bytes", demo);
    writeBytes(folder / "edited.bytes", demo);
    // The reference result: the example with only the general at index 1 set to 99 strength.
    ASSERT_EQ(sg8gen(folder, {"set", "edited.bytes", "--index", "1", "武力=99"}).exitCode, 0);
    const Outcome sheet = sg8gen(folder, {"export", "edited.bytes", "--format", "csv"});
    ASSERT_EQ(sheet.exitCode, 0) << sheet.err;
    // Strip the BOM and re-encode as Big5; characters Big5 lacks become "?".
    const std::string big5 = inCodePage(codePage950(), sheet.out.substr(3));
    // At least one "?" is needed so the kept-value path is actually exercised.
    ASSERT_NE(big5.find('?'), std::string::npos) << "the example has characters Big5 lacks";
    writeBytes(folder / "sheet.csv", big5);

    writeBytes(folder / "game.bytes", demo);
    // Importing into an untouched copy of the example must reproduce edited.bytes exactly: every
    // "?" cell keeps the save's text and only the strength goes in.
    const Outcome run = sg8gen(folder, {"import", "game.bytes", "--from", "sheet.csv"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("按 Big5（代码页 950）"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("保留了存档中的值"), std::string::npos) << run.err;
    EXPECT_EQ(fileBytes(folder / "game.bytes"), fileBytes(folder / "edited.bytes"));
    const Outcome diff = sg8gen(folder, {"diff", "demo.bytes", "game.bytes", "--keys", "en"});
    // The only newline in the diff is the final one, so exactly one field differs.
    EXPECT_EQ(diff.out.find('\n'), diff.out.size() - 1) << "one line: " << diff.out;
    EXPECT_NE(diff.out.find("\tbaseStrength\t"), std::string::npos) << diff.out;
}

// A source without generals would empty the save: refused unless asked for.
TEST(Spreadsheet, ASourceWithoutGeneralsNeedsAllowEmpty)
{
    TempFolder folder;
    const std::string original = encodeSaveFile(sheetGenerals(), 3).bytes();
    writeBytes(folder / "a.bytes", original);
    const std::string csv = sg8gen(folder, {"export", "a.bytes", "--format", "csv"}).out;
    // Keeps only the header row, up to and including the first CRLF, so the sheet has no generals.
    writeBytes(folder / "empty.csv", csv.substr(0, csv.find("\r\n") + 2));
    writeBytes(folder / "empty.json", "{\"trailerValue\": 3, \"generals\": []}");
    for (const char* source : {"empty.csv", "empty.json"}) {
        SCOPED_TRACE(source);
        writeBytes(folder / "a.bytes", original);
        // Each source is checked against a fresh snapshot taken after the save is reset.
        const auto before = snapshot(folder);
        const Outcome refused = sg8gen(folder, {"import", "a.bytes", "--from", source});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find(std::string(source) + " 中没有武将"), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("--allow-empty"), std::string::npos);
        EXPECT_EQ(snapshot(folder), before);

        const Outcome allowed = sg8gen(folder, {"import", "a.bytes", "--from", source, "--allow-empty"});
        EXPECT_EQ(allowed.exitCode, 0) << allowed.err;
        // --allow-empty writes an empty save that keeps the trailing value 3.
        EXPECT_EQ(fileBytes(folder / "a.bytes"), encodeSaveFile({}, 3).bytes());
        // The report counts the two removed generals.
        EXPECT_NE(allowed.out.find("删去 2 名武将"), std::string::npos) << allowed.out;
    }
}

// The header may name fields by key or by label, in any mix.
TEST(Spreadsheet, HeaderTakesKeysAndLabels)
{
    TempFolder folder;
    const std::string original = encodeSaveFile(sheetGenerals(), 3).bytes();
    writeBytes(folder / "a.bytes", original);
    std::string csv = sg8gen(folder, {"export", "a.bytes", "--format", "csv"}).out;
    // Replaces two labels with keys to get a header that mixes both.
    csv = replaced(csv, ",武力,", ",baseStrength,");
    // Anchored on the header's start so only the header's surname label is replaced.
    csv = replaced(csv, "id,姓,", "id,surname,");
    writeBytes(folder / "in.csv", csv);
    writeBytes(folder / "b.bytes", encodeSaveFile({}, 3).bytes());
    const Outcome run = sg8gen(folder, {"import", "b.bytes", "--from", "in.csv"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(fileBytes(folder / "b.bytes"), original);

    // Renaming the baseStrength column to the surname's label makes two columns name one field;
    // the import must refuse this with exit 1 and name the label as written.
    writeBytes(folder / "in.csv", replaced(csv, ",baseStrength,", ",姓,"));
    const Outcome twice = sg8gen(folder, {"import", "b.bytes", "--from", "in.csv"});
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_NE(twice.err.find("表头中 姓 出现了两次"), std::string::npos) << twice.err;
}

}  // namespace
}  // namespace sg8::testing
