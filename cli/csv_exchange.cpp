/*
 * Converts the list of generals to CSV and reads it back. writeCsv builds a header and one CR LF
 * line per general into the output. Cells are quoted per RFC 4180, and a ' is put before any text
 * a spreadsheet could run as a formula. CsvGeneralsReader keeps its State across read calls,
 * because the text arrives in whole-line pieces. The first piece creates a RecordReader, which
 * picks tab or comma from the first line. The header is mapped to field columns once, and each
 * later record fills one reused CustomGeneral that goes to the sink. Any bad cell or line ends the
 * read with an error naming a line or a general.
 */
#include "cli/csv_exchange.h"

#include "cli/field_notes.h"
#include "cli/spreadsheet_damage.h"
#include "data/catalog.h"
#include "data/field_labels.h"
#include "data/numbers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sg8::cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
/// The first characters that make a spreadsheet run a cell as a formula, and the
/// ' that keeps a cell text.
constexpr std::string_view kFormulaStarts = "=+-@\t\r'";

// Only the message is set. read() adds the general's number itself when a record has the wrong
// number of cells.
Error plainError(std::string message)
{
    Error error;
    error.message = std::move(message);
    return error;
}

void appendCell(std::string& line, std::string_view cell)
{
    // A leading ' counts as well, so that the reader's one-character strip restores the text:
    // "'abc" is written 'abc with two quotes in front and read back as "'abc".
    const bool keepText = !cell.empty() && kFormulaStarts.find(cell.front()) != std::string_view::npos;
    if (cell.find_first_of(",\"\r\n\t") == std::string_view::npos) {
        if (keepText) line += '\'';
        line += cell;
        return;
    }
    // The ' goes inside the quotes: =a,b is written as "'=a,b".
    line += '"';
    if (keepText) line += '\'';
    std::size_t plain = 0;
    // Each " is copied and then doubled, so a"b becomes "a""b" inside the quotes.
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] != '"') continue;
        line.append(cell.substr(plain, i + 1 - plain));
        line += '"';
        plain = i + 1;
    }
    line.append(cell.substr(plain));
    line += '"';
}

/// Splits CSV text into records one at a time (RFC 4180, also accepting bare LF
/// line ends), reusing the cells' room.
class RecordReader {
public:
    RecordReader(std::string_view text, char separator) : text_(text), separator_(separator) {}

    /// Goes on with the text that follows what was read so far.
    void moreText(std::string_view text)
    {
        text_ = text;
        // Only the position restarts. line_ carries on, so line numbers keep counting across
        // pieces.
        at_ = 0;
    }

    /// The next record into `cells`; false at the end. `line` is where it starts.
    Result<bool> next(std::vector<std::string>& cells, int& line)
    {
        for (;;) {
            if (at_ >= text_.size()) return false;
            // Set before reading, so the number is the line where the record starts, even when
            // quoted cells run over several lines.
            line = line_;
            std::size_t count = 0;
            bool blank = true;
            for (;;) {
                // Cell strings from earlier records are cleared and reused; the vector grows only
                // when a record has more cells than any before it.
                if (count == cells.size()) cells.emplace_back();
                std::string& cell = cells[count++];
                cell.clear();
                Result<bool> quoted = readCell(cell);
                if (!quoted) return quoted.error();
                // A record is blank only when it is one unquoted empty cell. A quoted "" or a line
                // holding only a separator is a real record.
                blank = blank && count == 1 && cell.empty() && !quoted.value();
                if (at_ < text_.size() && text_[at_] == separator_) {
                    ++at_;
                    continue;
                }
                // The line ends here (or the text does).
                if (at_ < text_.size() && text_[at_] == '\r') ++at_;
                if (at_ < text_.size() && text_[at_] == '\n') ++at_;
                ++line_;
                break;
            }
            // Drops the reused cells left over from a longer earlier record, so cells.size() is
            // this record's cell count.
            cells.resize(count);
            if (!blank) return true;
        }
    }

private:
    /// One cell into `cell`; true when it was quoted.
    Result<bool> readCell(std::string& cell)
    {
        if (at_ < text_.size() && text_[at_] == '"') {
            // Kept because line_ advances past newlines inside the quotes; an unclosed quote is
            // reported at the line where it opened.
            const int quoteLine = line_;
            ++at_;
            for (;;) {
                const std::size_t quote = text_.find('"', at_);
                if (quote == std::string_view::npos) {
                    return plainError(trf("第 {1} 行的引号没有结束", {std::to_string(quoteLine)}));
                }
                const std::string_view piece = text_.substr(at_, quote - at_);
                for (const char c : piece) line_ += c == '\n' ? 1 : 0;
                cell.append(piece);
                at_ = quote + 1;
                // A doubled quote inside quotes stands for one literal " and does not end the
                // cell.
                if (at_ < text_.size() && text_[at_] == '"') {
                    cell += '"';
                    ++at_;
                    continue;
                }
                break;
            }
            // After the closing quote only a separator, CR, LF or the end of the text may follow;
            // "ab"c is refused.
            if (at_ < text_.size() && text_[at_] != separator_ && text_[at_] != '\r' && text_[at_] != '\n') {
                return plainError(separator_ == '\t' ? trf("第 {1} 行：引号结束后应为制表符或行尾", {std::to_string(line_)})
                                                      : trf("第 {1} 行：引号结束后应为逗号或行尾", {std::to_string(line_)}));
            }
            return true;
        }
        const std::size_t start = at_;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            // An unquoted cell ends at the separator, at LF, or at CR LF. A lone CR stays in the
            // cell.
            if (c == separator_ || c == '\n' || (c == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n')) break;
            if (c == '"') return plainError(trf("第 {1} 行：未加引号的字段中有引号", {std::to_string(line_)}));
            ++at_;
        }
        cell.assign(text_.substr(start, at_ - start));
        return false;
    }

    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
    int line_ = 1;
};

/// The cell as the general's value: the one ' that keeps a spreadsheet's text from being a formula is taken off.
std::string_view cellValue(std::string_view cell)
{
    // Only one ' is removed: a cell starting with two gives a value starting with one.
    if (cell.starts_with('\'')) cell.remove_prefix(1);
    return cell;
}

}  // namespace

void writeCsv(const GeneralList& generals, CsvHeader header, ExchangeOutput& out)
{
    out.bytes += kByteOrderMark;
    for (const FieldInfo& field : kFields) {
        if (field.index > 0) out.bytes += ',';
        out.bytes += header == CsvHeader::Labels ? tr(fieldDisplayName(field)) : field.name;
    }
    out.bytes += "\r\n";
    int number = 0;
    std::string replaced;
    for (const CustomGeneral& general : generals) {
        ++number;
        for (const FieldInfo& field : kFields) {
            if (field.index > 0) out.bytes += ',';
            if (field.kind == FieldKind::Int) {
                // Int fields are written as plain decimal and are never quoted or prefixed.
                out.bytes += std::to_string(general.intField(field.index));
            } else {
                // exchangeText gives the text to write and may add to out.warnings. `replaced` is
                // declared outside the loop, so its storage is reused from general to general.
                appendCell(out.bytes, exchangeText(general, field, number, out.warnings, replaced));
            }
        }
        out.bytes += "\r\n";
        // Called only after a whole CR LF line, so any flush happens at a record boundary.
        out.flushIfLarge();
    }
}

/// The field whose label (in any language) `cell` is with characters the sheet's
/// code page lacks turned into "?"; nullptr for none, or for more than one.
static const FieldInfo* fieldOfDamagedLabel(std::string_view cell, const CodePageConverter* codePage)
{
    // Without a code page, or without a "?" in the cell, there is no damaged label to match.
    if (!codePage || cell.find('?') == std::string_view::npos) return nullptr;
    const FieldInfo* found = nullptr;
    for (const FieldInfo& field : kFields) {
        for (const std::string_view label : fieldLabelsOf(field)) {
            if (!lostToCodePage(label, cell, *codePage)) continue;
            // Several labels of the same field may match. A match on a second, different field
            // makes the cell ambiguous, and it names no field.
            if (found && found->index != field.index) return nullptr;
            found = &field;
        }
    }
    return found;
}

/// The column of each field, by the header line.
static Status mapColumns(const std::vector<std::string>& header, std::array<std::size_t, kFieldCount>& columnOf,
                         const CodePageConverter* codePage)
{
    std::array<bool, kFieldCount> seen{};
    for (std::size_t column = 0; column < header.size(); ++column) {
        // An exact key or label is tried first, and a damaged label only after that.
        const FieldInfo* field = findFieldByKeyOrLabel(header[column]);
        if (!field) field = fieldOfDamagedLabel(header[column], codePage);
        if (!field) {
            const std::string nearest = nearestFieldNames(header[column]);
            return plainError(nearest.empty() ? trf("表头第 {1} 列 \"{2}\" 不是字段名（字段名见 sg8gen fields）",
                                                    {std::to_string(column + 1), header[column]})
                                              : trf("表头第 {1} 列 \"{2}\" 不是字段名，是不是 {3}？（字段名见 sg8gen fields）",
                                                    {std::to_string(column + 1), header[column], nearest}));
        }
        const auto index = static_cast<std::size_t>(field->index);
        // Every column must name a field and no field may appear twice, and the loop below
        // requires every field. Together these make the header exactly kFieldCount columns long.
        if (seen[index]) return plainError(trf("表头中 {1} 出现了两次", {header[column]}));
        seen[index] = true;
        columnOf[index] = column;
    }
    for (const FieldInfo& field : kFields) {
        if (!seen[static_cast<std::size_t>(field.index)]) {
            return plainError(trf("表头缺少字段 {1}（{2}）", {tr(fieldDisplayName(field)), field.name}));
        }
    }
    return Status();
}

// Holds everything that must survive between read calls: the reader with its position and line
// count, the mapped header, and the reused record and general.
struct CsvGeneralsReader::State {
    State(GeneralSink& to, const CodePageConverter* page) : sink(to), codePage(page) {}

    GeneralSink& sink;
    const CodePageConverter* codePage;
    std::optional<RecordReader> reader;
    bool headerRead = false;
    std::vector<std::string> header;
    std::array<std::size_t, kFieldCount> columnOf{};  // column of each field, by the header line
    std::vector<std::string> cells;
    CustomGeneral general;
    int number = 0;  // generals read
    int line = 0;
};

CsvGeneralsReader::CsvGeneralsReader(GeneralSink& sink, const CodePageConverter* codePage)
    : state_(std::make_unique<State>(sink, codePage))
{
}

CsvGeneralsReader::~CsvGeneralsReader() = default;

int CsvGeneralsReader::generals() const { return state_->number; }

Status CsvGeneralsReader::read(std::string_view text, bool last)
{
    State& state = *state_;
    if (!state.reader) {
        const std::size_t headerEnd = text.find('\n');
        // The separator is fixed from the first line of the first piece and kept for all later
        // pieces.
        const char separator = separatedByTabs(text.substr(0, headerEnd)) ? '\t' : ',';
        state.reader.emplace(text, separator);
    } else {
        state.reader->moreText(text);
    }
    RecordReader& reader = *state.reader;
    std::vector<std::string>& header = state.header;
    std::array<std::size_t, kFieldCount>& columnOf = state.columnOf;
    int& line = state.line;
    if (!state.headerRead) {
        Result<bool> more = reader.next(header, line);
        if (!more) return more.error();
        if (!more.value()) {
            // With no record yet and more text to come (for example, only blank lines so far), the
            // reader waits for the next piece instead of failing.
            if (!last) return Status();
            return plainError(std::string(tr("没有表头行")));
        }
        if (Status mapped = mapColumns(header, columnOf, state.codePage); !mapped) return mapped;
        state.headerRead = true;
    }

    std::vector<std::string>& cells = state.cells;
    for (;;) {
        // The 1-based number of the general being read. state.number advances only after the sink
        // has taken it, so generals() counts only complete generals.
        const int number = state.number + 1;
        Result<bool> more = reader.next(cells, line);
        if (!more) return more.error();
        if (!more.value()) break;
        // A record must have exactly as many cells as the header, which is one per field.
        if (cells.size() != header.size()) {
            Error error = plainError(trf("第 {1} 名武将（第 {2} 行）有 {3} 个字段，表头有 {4} 个",
                                         {std::to_string(number), std::to_string(line), std::to_string(cells.size()),
                                          std::to_string(header.size())}));
            error.general = number;
            return error;
        }
        // One general is reused for every record; the loop sets every field, so no value from the
        // last record is carried over.
        CustomGeneral& general = state.general;
        for (const FieldInfo& field : kFields) {
            const std::string_view cell = cellValue(cells[columnOf[static_cast<std::size_t>(field.index)]]);
            if (field.kind == FieldKind::Int) {
                Result<std::int32_t> value = fieldNumberFromText(field, cell);
                if (!value) return fieldError(number, field.name, value.error().message);
                general.intField(field.index) = value.value();
            } else {
                if (!isValidUtf8(cell)) {
                    return fieldError(number, field.name,
                                      tr("不是 UTF-8 文本（CSV 须以 UTF-8、带 BOM 的 UTF-16 或 GBK 编码保存，不能混用）"));
                }
                general.textField(field.index).assignUtf8(cell);
            }
        }
        state.sink.take(general);
        state.number = number;
    }
    return Status();
}

}  // namespace sg8::cli
