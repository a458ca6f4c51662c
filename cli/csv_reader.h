#pragma once

#include "cli/csv_exchange.h"
#include "cli/exchange.h"
#include "data/error.h"

#include <cstddef>
#include <string>

namespace sg8::cli {

/// What a first look through a CSV file finds, before it is read: the encoding
/// questions that need the whole file, and how many lines it has.
struct CsvLook {
    bool byteOrderMark = false;  ///< starts with a UTF-8 byte-order mark
    bool utf8 = true;            ///< no byte-order mark and every byte well-formed UTF-8
    bool tabInFirstLine = false;
    bool ascii = true;           ///< every byte below 0x80
    std::size_t lines = 0;       ///< line feeds
    std::string start;           ///< the first bytes, for the byte-order marks of UTF-16
};

/// Looks through the input piece by piece; an error when it can't be read.
Result<CsvLook> lookAtCsv(const ExchangeInput& input);

/// What reading CSV input in pieces came to: whether the input could be read,
/// and whether what was read is CSV the reader takes.
struct CsvRead {
    Status input;
    Status contents;
};

/// Reads UTF-8 CSV text from the input in pieces, after its first `skip` bytes (a
/// byte-order mark): it goes to `reader` whole lines at a time, so that a line
/// (or a cell) cut between two pieces is read as if it had come in one.
CsvRead readCsvInPieces(const ExchangeInput& input, std::size_t skip, CsvGeneralsReader& reader);

}  // namespace sg8::cli
