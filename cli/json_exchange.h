#pragma once

#include "cli/exchange.h"
#include "data/error.h"
#include "data/general.h"

#include <cstdint>
#include <string_view>

namespace sg8::cli {

/// {"trailerValue": <int>, "generals": [{<the 40 fields in field order>}, …]},
/// indented by two blanks, non-ASCII characters as they are, written into `out`
/// general by general.
void writeJson(const GeneralList& generals, std::int32_t trailerValue, ExchangeOutput& out);

/// Reads what writeJson writes, general by general as the parser meets them (a
/// general's fields may also be named by the editor's labels). Every key must be
/// present once and known, every int an integer that fits in 32 bits and every
/// text a string; otherwise the error names the general (1-based) and the field.
/// Broken JSON is named by line and column. Each general goes to `sink` as it is
/// read; the result is the trailing value.
Result<std::int32_t> readJson(std::string_view bytes, GeneralSink& sink);

}  // namespace sg8::cli
