// The exchange readers fed in pieces as small as a byte: a piece's end falling
// inside a quoted CSV cell, a UTF-8 sequence, a JSON string or escape must read
// exactly as the whole text does. And the quick JSON reader must take exactly
// what the reader that names errors takes.

#include "cli/csv_exchange.h"
#include "cli/csv_reader.h"
#include "cli/exchange.h"
#include "cli/json_exchange.h"
#include "cli/json_reader.h"
#include "data/field_labels.h"
#include "tests/cli/sg8gen_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sg8::testing {
namespace {

// A GeneralSink that keeps every general a reader hands it. restart() drops everything collected
// so far and counts the call, so restarts shows how often a reader began again.
class Collect final : public cli::GeneralSink {
public:
    GeneralList generals;
    int restarts = 0;

    void take(CustomGeneral& general) override { generals.push_back(general); }
    void restart() override
    {
        generals.clear();
        ++restarts;
    }
};

/// What a reader made of a text: the generals, and the trailing value or the error.
struct Read {
    // Read is filled by all three readers below, so a quick reader's result can be compared field
    // by field with readJson's.
    GeneralList generals;
    std::int32_t trailerValue = 0;
    std::string error;  ///< empty when it read
    int restarts = 0;
};

// pieceSize sets how many bytes the reader receives at a time, which lets a piece's end fall
// inside a cell, a UTF-8 sequence or an escape.
cli::ExchangeInput inPieces(std::string_view text, std::size_t piece)
{
    cli::ExchangeInput input;
    input.bytes = text;
    input.pieceSize = piece;
    return input;
}

// skip is the number of leading bytes the reader passes over: 3 for the byte-order mark that csvOf
// writes, or 0 for texts without one.
Read csvInPieces(std::string_view text, std::size_t skip, std::size_t piece)
{
    Collect sink;
    cli::CsvGeneralsReader reader(sink);
    const cli::CsvRead read = cli::readCsvInPieces(inPieces(text, piece), skip, reader);
    // input.ok() reports whether the bytes themselves were read, which is separate from whether
    // their contents parsed.
    EXPECT_TRUE(read.input.ok());
    // CSV carries no trailing value, so 0 is put in its place, and restarts is always 0 because
    // only the JSON path counts them.
    return {sink.generals, 0, read.contents ? "" : read.contents.error().message, 0};
}

Read jsonInPieces(std::string_view text, std::size_t piece)
{
    Collect sink;
    const cli::JsonRead read = cli::readJsonInPieces(inPieces(text, piece), sink);
    EXPECT_TRUE(read.input.ok());
    // On failure the trailing value is 0 and the reader's message is kept, so an exact message can
    // be compared.
    return {sink.generals, read.contents ? read.contents.value() : 0,
            read.contents ? "" : read.contents.error().message, sink.restarts};
}

Read jsonWhole(std::string_view text)
{
    Collect sink;
    const Result<std::int32_t> read = cli::readJson(text, sink);
    return {sink.generals, read ? read.value() : 0, read ? "" : read.error().message, 0};
}

std::string csvOf(const GeneralList& generals)
{
    cli::ExchangeOutput out;
    cli::writeCsv(generals, cli::CsvHeader::Keys, out);
    return out.bytes;
}

std::string jsonOf(const GeneralList& generals, std::int32_t trailerValue)
{
    cli::ExchangeOutput out;
    cli::writeJson(generals, trailerValue, out);
    return out.bytes;
}

// The small sizes cut the text inside multibyte characters and escapes. 1 << 20 bytes is enough
// for a short text to arrive as a single piece.
const std::size_t kPieceSizes[] = {1, 2, 3, 4, 5, 7, 11, 64, 1 << 20};

TEST(ExchangeReaders, CsvInPiecesReadsAsTheWholeText)
{
    // Quoted cells with commas, doubled quotes and CR LF inside, texts beyond the BMP.
    const std::string text = csvOf(exoticGenerals());
    for (const std::size_t piece : kPieceSizes) {
        SCOPED_TRACE(piece);
        const Read read = csvInPieces(text, 3, piece);
        EXPECT_EQ(read.error, "");
        EXPECT_EQ(read.generals, exoticGenerals());
    }

    // Errors name the same line however the text is cut.
    const std::string plain = csvOf(GeneralList(1)).substr(3);
    // The header keeps its line end. good is the one data line that follows it.
    const std::string header = plain.substr(0, plain.find('\n') + 1);
    const std::string good = plain.substr(header.size());
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"a quote that never ends", header + good + "\r\n\"7002,\"\"x\r\n", "第 4 行的引号没有结束"},
        {"a quote inside a cell without quotes", header + good + "\n7002,a\"b\n", "第 4 行：未加引号的字段中有引号"},
        {"text after a closing quote", header + good + "\"1\"x,\n", "第 3 行：引号结束后应为逗号或行尾"},
        {"a short line", header + "\n\n" + good + "1,2\r\n", "第 2 名武将（第 5 行）有 2 个字段，表头有 40 个"},
        {"no header", "\r\n\n", "没有表头行"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::size_t piece : kPieceSizes) {
            SCOPED_TRACE(piece);
            EXPECT_EQ(csvInPieces(c.text, 0, piece).error, c.error);
        }
    }
}

TEST(ExchangeReaders, CsvLookFindsMalformedUtf8AcrossPieces)
{
    struct Case {
        const char* name;
        std::string text;
        bool utf8;
    };
    const Case cases[] = {
        {"characters of 2, 3 and 4 bytes", "id\tname\né,中,😀\n", true},
        {"GBK", "\xD5\xC5\xC8\xFD\n", false},
        {"a sequence cut short at the end", "ab\xE4\xB8", false},
        {"a lone continuation byte", "a\x80z", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::size_t piece : kPieceSizes) {
            const Result<cli::CsvLook> look = cli::lookAtCsv(inPieces(c.text, piece));
            ASSERT_TRUE(look.ok());
            EXPECT_EQ(look->utf8, c.utf8) << piece;
            // Only '\n' bytes are counted, so a last line without one adds nothing. The cut-short
            // case, for example, counts 0 lines.
            EXPECT_EQ(look->lines, static_cast<std::size_t>(std::count(c.text.begin(), c.text.end(), '\n')));
        }
    }
    // The first line of case 0 is id, a tab, then name, so a tab appears in the first line.
    const Result<cli::CsvLook> tabs = cli::lookAtCsv(inPieces(cases[0].text, 1));
    EXPECT_TRUE(tabs->tabInFirstLine);
    // The three-byte mark is still found when it arrives one byte per piece.
    EXPECT_TRUE(cli::lookAtCsv(inPieces("\xEF\xBB\xBFid\n", 1))->byteOrderMark);
}

TEST(ExchangeReaders, JsonInPiecesReadsAsTheWholeText)
{
    const std::string text = jsonOf(exoticGenerals(), 77);
    for (const std::size_t piece : kPieceSizes) {
        SCOPED_TRACE(piece);
        const Read read = jsonInPieces(text, piece);
        EXPECT_EQ(read.error, "");
        EXPECT_EQ(read.restarts, 0);  // the quick reader took it
        EXPECT_EQ(read.trailerValue, 77);
        EXPECT_EQ(read.generals, exoticGenerals());
    }
}

/// A file of one general whose fields are 0 and "", but for the raw JSON given
/// for some (keyed by field index, the key written as given when `key` is set).
std::string oneGeneral(const std::vector<std::pair<int, std::string>>& values, std::string trailer = "5",
                       std::string key = "")
{
    // Every field of kFields is written in order, as 0 or an empty string. A pair in values
    // replaces that field's value, and when key is given it also replaces that field's name.
    std::string general = "{";
    for (const FieldInfo& field : kFields) {
        std::string value = field.kind == FieldKind::Int ? "0" : "\"\"";
        std::string name = "\"" + std::string(field.name) + "\"";
        for (const auto& [index, raw] : values) {
            if (index != field.index) continue;
            value = raw;
            if (!key.empty()) name = key;
        }
        // A comma goes before every field except the one with index 0, so kFields must list index
        // 0 first.
        general += (field.index > 0 ? "," : "") + name + ":" + value;
    }
    return "{\"trailerValue\":" + trailer + ",\"generals\":[" + general + "}]}";
}

TEST(ExchangeReaders, QuickJsonReaderTakesExactlyWhatTheJsonReaderTakes)
{
    const int surname = fieldIndex("surname");
    const int id = fieldIndex("id");
    // Display labels used as keys, and -0, are both accepted, as the first case below states.
    std::string labels = "{\"trailerValue\": 1, \"generals\": [{";
    for (const FieldInfo& field : kFields) {
        labels += std::string(field.index > 0 ? ", \"" : "\"") + std::string(fieldDisplayName(field)) + "\": " +
                  (field.kind == FieldKind::Int ? "-0" : "\"中\"");
    }
    labels += "}]}";
    std::string reversed = "{\"generals\": [{";
    for (int i = kFieldCount - 1; i >= 0; --i) {
        const FieldInfo& field = kFields[static_cast<std::size_t>(i)];
        // Keys in reverse order, each int at 2147483647, and the trailing value at -2147483648:
        // both ends of the 32-bit range.
        reversed += "\"" + std::string(field.name) + "\": " + (field.kind == FieldKind::Int ? "2147483647" : "\"\"") +
                    (i > 0 ? ", " : "");
    }
    reversed += "}], \"trailerValue\": -2147483648}";

    struct Case {
        const char* name;
        std::string text;
        bool takes;
    };
    // In the key-twice case, surname's key is written as "id", so id appears twice. 2147483648 is
    // one above the largest 32-bit int, and the half-mark case keeps only 2 of the mark's 3 bytes.
    const Case cases[] = {
        {"labels for keys, -0", labels, true},
        {"keys in reverse, generals before trailerValue", reversed, true},
        {"every escape", oneGeneral({{surname, R"("\"\\\/\b\f\n\r\t\u4e2D\ud83d\ude00\u0000x")"}}), true},
        {"an escaped key", oneGeneral({{id, "3"}}, "5", R"("\u0069d")"), true},
        {"a byte-order mark and blanks", "\xEF\xBB\xBF \r\n\t" + oneGeneral({}) + " \n", true},
        {"no generals", "{\"trailerValue\": 1, \"generals\": [ ]}", true},
        {"a leading zero", oneGeneral({{id, "01"}}), false},
        {"a fraction", oneGeneral({{id, "1.5"}}), false},
        {"an exponent", oneGeneral({{id, "1e3"}}), false},
        {"beyond 32 bits", oneGeneral({{id, "2147483648"}}), false},
        {"below 32 bits", oneGeneral({}, "-2147483649"), false},
        {"beyond 64 bits", oneGeneral({{id, "123456789012345678901234"}}), false},
        {"a lone minus", oneGeneral({{id, "-"}}), false},
        {"true for an int", oneGeneral({{id, "true"}}), false},
        {"a string for an int", oneGeneral({{id, "\"1\""}}), false},
        {"an int for a text", oneGeneral({{surname, "1"}}), false},
        {"null for a text", oneGeneral({{surname, "null"}}), false},
        {"an object for a text", oneGeneral({{surname, "{}"}}), false},
        {"a lone high surrogate", oneGeneral({{surname, R"("\ud800x")"}}), false},
        {"a lone low surrogate", oneGeneral({{surname, R"("\udc00")"}}), false},
        {"an unknown escape", oneGeneral({{surname, R"("\x")"}}), false},
        {"a short \\u escape", oneGeneral({{surname, R"("\u12")"}}), false},
        {"a raw control character", oneGeneral({{surname, "\"a\x01\""}}), false},
        {"malformed UTF-8", oneGeneral({{surname, "\"\xC3\x28\""}}), false},
        {"an overlong form", oneGeneral({{surname, "\"\xC0\xAF\""}}), false},
        {"a surrogate in UTF-8", oneGeneral({{surname, "\"\xED\xA0\x80\""}}), false},
        {"an unknown key", oneGeneral({{id, "1"}}, "5", "\"identity\""), false},
        {"a key twice", oneGeneral({{surname, "\"\""}}, "5", "\"id\""), false},
        {"a missing field", "{\"trailerValue\": 1, \"generals\": [{\"id\": 1}]}", false},
        {"an unknown top key", "{\"trailerValue\": 1, \"generals\": [], \"x\": 1}", false},
        {"trailerValue twice", "{\"trailerValue\": 1, \"trailerValue\": 1, \"generals\": []}", false},
        {"no generals key", "{\"trailerValue\": 1}", false},
        {"no trailerValue", "{\"generals\": []}", false},
        {"an empty object", "{}", false},
        {"an array at the top", "[]", false},
        {"a general that is a number", "{\"trailerValue\": 1, \"generals\": [1]}", false},
        {"a comma before the bracket", "{\"trailerValue\": 1, \"generals\": [],}", false},
        {"something after the top object", oneGeneral({}) + " x", false},
        {"a second top object", oneGeneral({}) + "{}", false},
        {"the end cut off", oneGeneral({}).substr(0, 200), false},
        {"half a byte-order mark", "\xEF\xBB" + oneGeneral({}), false},
        {"nothing", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // readJson on the whole text is the reference that each piece size must match.
        const Read whole = jsonWhole(c.text);
        EXPECT_EQ(whole.error.empty(), c.takes) << whole.error;
        // Pieces of 1 and 3 bytes cut inside escapes and UTF-8 sequences, and 1 << 20 delivers the
        // text whole.
        for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
            SCOPED_TRACE(piece);
            const Read quick = jsonInPieces(c.text, piece);
            EXPECT_EQ(quick.restarts, 0);  // nothing that readJson takes is left to it
            // The messages must be equal, not just both empty or both set, so both readers report
            // a failure at the same place with the same words.
            EXPECT_EQ(quick.error, whole.error);
            EXPECT_EQ(quick.trailerValue, whole.trailerValue);
            // Generals are compared only when the text is accepted, because what a reader
            // collected before failing can differ between them.
            if (c.takes) {
                EXPECT_EQ(quick.generals, whole.generals);
            }
        }
    }
}

}  // namespace
}  // namespace sg8::testing
