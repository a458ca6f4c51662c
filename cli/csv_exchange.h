#pragma once

#include "cli/exchange.h"
#include "data/codepage.h"
#include "data/error.h"
#include "data/general.h"

#include <memory>
#include <string_view>

namespace sg8::cli {

/// Whether CSV text separates its cells by tabs (a spreadsheet's "Unicode text"):
/// its first line holds a tab. Otherwise by commas.
constexpr bool separatedByTabs(std::string_view firstLine) { return firstLine.find('\t') != std::string_view::npos; }

/// How the header line names the fields.
enum class CsvHeader {
    Labels,  ///< the editor's labels, the key for a field without one
    Keys,    ///< the English keys
};

/// A UTF-8 byte-order mark, a header line naming the 40 fields, then one line per
/// general, written into `out` as it goes; RFC 4180 quoting, lines ended by CR LF.
/// A text that a spreadsheet would run as a formula (it starts with =, +, -, @,
/// a tab or a CR) is written after a ' that keeps it text; so is a text that
/// itself starts with ', so that the reader can take exactly one off.
void writeCsv(const GeneralList& generals, CsvHeader header, ExchangeOutput& out);

/// Reads CSV text (UTF-8, no byte-order mark) with a header line naming every
/// field once, by key or label, in any order; fields separated by commas, or by
/// tabs when the header line holds a tab (a spreadsheet's "Unicode text"). Lines
/// may end in CR LF or LF; blank lines are skipped. A cell that starts with '
/// loses that one '. Every int must be a decimal integer that fits in 32 bits and
/// every text UTF-8; otherwise the error names the general (1-based) and the
/// field. Gives no trailing value. The text comes a few whole lines at a time
/// (csv_reader.h cuts it so), and each general goes to the sink as it is read.
class CsvGeneralsReader {
public:
    /// `codePage`: the code page the text was in (GBK, Big5), whose missing
    /// characters a spreadsheet wrote as "?": a header cell that is a field's
    /// label so damaged names that field. nullptr for Unicode text.
    explicit CsvGeneralsReader(GeneralSink& sink, const CodePageConverter* codePage = nullptr);
    ~CsvGeneralsReader();

    /// Reads `lines`: text that goes on from where the last call stopped and ends
    /// at the end of a line (one outside quotes), or, when `last`, at the end of the text.
    Status read(std::string_view lines, bool last);
    /// The generals read so far.
    int generals() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace sg8::cli
