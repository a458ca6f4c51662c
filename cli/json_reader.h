#pragma once

#include "cli/exchange.h"
#include "data/error.h"

#include <cstdint>

namespace sg8::cli {

/// What reading JSON input came to: whether the input could be read, and the
/// trailing value of the file or the error that names what is wrong with it.
struct JsonRead {
    Status input;
    Result<std::int32_t> contents = 0;
};

/// Reads what writeJson writes (see readJson) from the input in pieces, handing
/// each general to `sink` as soon as it is read. A quick reader takes the file as
/// the export writes it (and any other JSON readJson takes) without holding it
/// whole; where it stops at something it doesn't take, readJson reads the file
/// again, whole, to say what is wrong in its words.
JsonRead readJsonInPieces(const ExchangeInput& input, GeneralSink& sink);

}  // namespace sg8::cli
