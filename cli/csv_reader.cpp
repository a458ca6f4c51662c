#include "cli/csv_reader.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace sg8::cli {
namespace {

/// Whether the bytes that come in pieces are well-formed UTF-8 as a whole: a
/// character cut between two pieces is checked once both are there.
class Utf8Check {
public:
    void see(std::string_view piece)
    {
        if (!valid_) return;
        joined_.assign(carry_).append(piece);
        const std::string_view bytes = joined_;
        // A sequence that the piece's end cuts short waits for the next piece.
        std::size_t end = bytes.size();
        for (std::size_t back = 1; back <= std::min<std::size_t>(3, bytes.size()); ++back) {
            const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
            if (byte < 0x80) break;
            if (byte < 0xC0) continue;
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            if (length > back) end = bytes.size() - back;
            break;
        }
        valid_ = isValidUtf8(bytes.substr(0, end));
        carry_.assign(bytes.substr(end));
    }
    bool valid() const { return valid_ && carry_.empty(); }

private:
    std::string carry_;
    std::string joined_;
    bool valid_ = true;
};

}  // namespace

Result<CsvLook> lookAtCsv(const ExchangeInput& input)
{
    CsvLook look;
    Utf8Check utf8;
    bool firstLineEnded = false;
    const Status read = input.readInPieces([&](std::string_view piece) {
        if (look.start.size() < 3) look.start.append(piece.substr(0, 3 - look.start.size()));
        look.byteOrderMark = look.start.starts_with("\xEF\xBB\xBF");
        look.lines += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
        if (!firstLineEnded) {
            const std::string_view line = piece.substr(0, piece.find('\n'));
            look.tabInFirstLine = look.tabInFirstLine || separatedByTabs(line);
            firstLineEnded = line.size() < piece.size();
        }
        if (!look.byteOrderMark) utf8.see(piece);
        look.ascii = look.ascii && std::all_of(piece.begin(), piece.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        return true;
    });
    if (!read) return read.error();
    look.utf8 = !look.byteOrderMark && utf8.valid();
    return look;
}

CsvRead readCsvInPieces(const ExchangeInput& input, std::size_t skip, CsvGeneralsReader& reader)
{
    CsvRead outcome;
    std::string buffer;
    std::size_t scanned = 0;  // where the search for a line end goes on
    bool quoted = false;      // whether `scanned` lies inside quotes
    outcome.input = input.readInPieces([&](std::string_view piece) {
        const std::size_t skipped = std::min(skip, piece.size());
        skip -= skipped;
        buffer.append(piece.substr(skipped));
        // The last line end outside quotes: every quote opens or closes quotes
        // (a doubled one inside quotes closes and opens them again).
        std::size_t wholeLines = 0;
        for (; scanned < buffer.size(); ++scanned) {
            const char c = buffer[scanned];
            if (c == '"') quoted = !quoted;
            if (c == '\n' && !quoted) wholeLines = scanned + 1;
        }
        if (wholeLines == 0) return true;
        outcome.contents = reader.read(std::string_view(buffer).substr(0, wholeLines), false);
        buffer.erase(0, wholeLines);
        scanned -= wholeLines;
        return outcome.contents.ok();
    });
    if (outcome.input && outcome.contents) outcome.contents = reader.read(buffer, true);
    return outcome;
}

}  // namespace sg8::cli
