// What a spreadsheet does to a save's texts, told apart from a modder's edits:
// the damage itself, then the same cells through the spreadsheet's encodings
// and the CSV reader.

#include "cli/csv_exchange.h"
#include "cli/csv_reader.h"
#include "cli/exchange_encoding.h"
#include "cli/spreadsheet_damage.h"
#include "data/catalog.h"
#include "data/language.h"
#include "tests/cli/sg8gen_process.h"

#include <gtest/gtest.h>

#include <string>

namespace sg8::testing {
namespace {

TEST(SpreadsheetDamage, TellsRewritesFromEdits)
{
    setLanguage(Language::SimplifiedChinese);
    const struct {
        const char* saved;
        const char* sheet;
        const CodePageConverter* codePage;
        const char* damage;  // part of the words; nullptr: no damage, an edit
    } cases[] = {
        // numbers in another form of the same value
        {"007", "7", nullptr, "开头的 0 被去掉了"},
        {"0012.50", "12.5", nullptr, "开头的 0 被去掉了"},
        {"1E3", "1.00E+03", nullptr, "被改写成了科学计数法"},
        {"1000", "1.00E+03", nullptr, "被改写成了科学计数法"},
        {"1234567", "1,234,567", nullptr, "加上了千位分隔符"},
        {"1E3", "1000", nullptr, "另一种数字写法"},
        {"1.50", "1.5", nullptr, "另一种数字写法"},
        // numbers rounded to what the spreadsheet keeps
        {"123456789012", "1.23457E+11", nullptr, "只留下 6 位有效数字"},
        {"99999999", "1.00E+08", nullptr, "只留下 3 位有效数字"},
        {"123456789012345678", "123456789012346000", nullptr, "四舍五入到了 15 位有效数字"},
        {"3.14159265358979323", "3.14159265358979", nullptr, "四舍五入到了 15 位有效数字"},
        // characters the sheet's code page lacks
        {"林远山", "林?山", &codePage950(), "变成了“?”"},
        {"苏", "?", &codePage950(), "变成了“?”"},
        {"关羽😀", "关羽?", &codePage936(), "变成了“?”"},
        {"关羽😀", "关羽??", &codePage936(), "变成了“?”"},
        {"林远山", "???", &cli::asciiCodePage(), "变成了“?”"},
        {"line\r\nbreak", "line\nbreak", nullptr, "换行符变了"},
        // edits a modder makes, which go in
        {"15", "20", nullptr, nullptr},
        {"007", "8", nullptr, nullptr},
        {"1234567", "1234570", nullptr, nullptr},  // 6 digits kept, but no float ever kept them so
        {"1234567", "1,234,568", nullptr, nullptr},
        {"1234567", "12,34,567", nullptr, nullptr},  // no thousands grouping
        {"林远山", "林?山", nullptr, nullptr},          // a Unicode sheet holds every character
        {"林远山", "林?山", &codePage936(), nullptr},   // GBK holds 远
        {"林远山", "?远山", &codePage950(), nullptr},   // Big5 holds 林
        {"苏", "??", &codePage950(), nullptr},
        {"苏", "", &codePage950(), nullptr},
        {"子岳", "子山", &codePage950(), nullptr},
        {"7", "007", nullptr, nullptr},  // zeros added: typed by hand
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.saved) + " → " + c.sheet);
        const std::optional<std::string> damage = cli::spreadsheetDamage(c.saved, c.sheet, c.codePage);
        if (!c.damage) {
            EXPECT_FALSE(damage) << *damage;
            continue;
        }
        ASSERT_TRUE(damage);
        EXPECT_NE(damage->find(c.damage), std::string::npos) << *damage;
    }
}

class Collect final : public cli::GeneralSink {
public:
    GeneralList generals;
    void take(CustomGeneral& general) override { generals.push_back(general); }
    void restart() override { generals.clear(); }
};

// Each damage as the reader meets it in the encodings spreadsheets save: the
// cell read back is the save's text damaged, and is recognised as such; a
// character a code page lacks comes back as "?" only in that code page.
TEST(SpreadsheetDamage, TheReaderGivesEachDamageInEveryEncoding)
{
    setLanguage(Language::SimplifiedChinese);
    struct Cell {
        const char* field;
        const char* saved;
        const char* sheet;  // as the spreadsheet writes it, before the encoding
    };
    const Cell cells[] = {
        {"voice", "007", "7"},
        {"modelCode", "1E3", "1.00E+03"},
        {"illustrationCode", "1234567", "\"1,234,567\""},
        {"modelHelmet", "123456789012", "1.23457E+11"},
        {"modelLeftShoulder", "123456789012345678", "123456789012346000"},
        {"surname", "苏", "苏"},                        // Big5 lacks 苏
        {"biography", "林远山😀", "林远山😀"},           // Big5 lacks 远; neither has the emoji
        {"courtesyName", "子岳", "子岳"},                // both hold it
    };
    CustomGeneral saved;
    std::string header;
    std::string row;
    for (const FieldInfo& field : kFields) {
        header += std::string(field.index ? "," : "") + std::string(field.name);
        std::string cell = field.kind == FieldKind::Int ? "0" : "";
        for (const Cell& c : cells) {
            if (field.name == c.field) {
                saved.textField(field.index) = utf8Text(c.saved);
                cell = c.sheet;
            }
        }
        row += std::string(field.index ? "," : "") + cell;
    }
    const std::string csv = header + "\r\n" + row + "\r\n";

    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lost;  // fields whose characters became "?"
    } sheets[] = {
        {"GBK", inCodePage(codePage936(), csv), {"biography"}},
        {"Big5", inCodePage(codePage950(), csv), {"surname", "biography"}},
        {"UTF-16", utf16le(csv), {}},
    };
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        const Result<cli::DecodedText> decoded = cli::decodeSpreadsheetText(sheet.bytes);
        ASSERT_TRUE(decoded) << decoded.error().message;
        EXPECT_NE(decoded->encoding.find(sheet.name), std::string::npos) << decoded->encoding;
        Collect sink;
        cli::CsvGeneralsReader reader(sink, decoded->codePage);
        const Status read = reader.read(decoded->utf8(sheet.bytes), true);
        ASSERT_TRUE(read.ok()) << read.error().message;
        ASSERT_EQ(sink.generals.size(), 1u);
        for (const Cell& c : cells) {
            SCOPED_TRACE(c.field);
            const FieldInfo& field = *findField(c.field);
            const std::string_view got = sink.generals[0].textField(field.index).utf8View();
            const bool lost = std::find(sheet.lost.begin(), sheet.lost.end(), c.field) != sheet.lost.end();
            const bool rewritten = std::string_view(c.saved) != c.sheet;
            if (!lost && !rewritten) {
                EXPECT_EQ(got, c.saved);
                continue;
            }
            EXPECT_NE(got, c.saved);
            EXPECT_EQ(got.find('?') != std::string_view::npos, lost) << got;
            EXPECT_TRUE(cli::spreadsheetDamage(c.saved, got, decoded->codePage)) << got;
        }
    }
}

}  // namespace
}  // namespace sg8::testing
