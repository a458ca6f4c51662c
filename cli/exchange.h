#pragma once

#include "data/error.h"
#include "data/fields.h"
#include "data/general.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sg8::cli {

/// Where a reader of an exchange file puts the generals, one at a time in file
/// order, as it reads them. `take` may move from the general it is given.
class GeneralSink {
public:
    virtual ~GeneralSink() = default;
    virtual void take(CustomGeneral& general) = 0;
    /// Every general taken so far is to be forgotten: the file is read again from the start.
    virtual void restart() = 0;
};

/// What an import reads: the file at `path`, read in pieces as often as a reader
/// asks, or `bytes` already in memory (standard input, text converted from another
/// encoding), handed out in pieces of `pieceSize` bytes.
struct ExchangeInput {
    std::filesystem::path path;
    std::optional<std::string_view> bytes;
    std::size_t pieceSize = std::size_t{1} << 20;

    /// Hands the input to `take` piece by piece, until the end or until `take` answers false.
    Status readInPieces(const std::function<bool(std::string_view)>& take) const;
};

/// Where an exchange file is written as it is made: `bytes` gathers what is
/// written, and whenever it holds more than a chunk it goes to `sink` (when there
/// is one) and is emptied. Without a sink the whole file stays in `bytes`.
/// `warnings` gathers one for each text that couldn't be written exactly.
struct ExchangeOutput {
    std::function<bool(std::string_view)> sink;
    std::string bytes;
    std::vector<std::string> warnings;
    bool failed = false;

    /// Hands a full chunk to the sink.
    void flushIfLarge()
    {
        if (sink && bytes.size() >= (1u << 20)) flush();
    }
    /// Hands what is gathered to the sink; false when the sink failed, now or before.
    bool flush()
    {
        if (sink && !bytes.empty()) {
            failed = failed || !sink(bytes);
            bytes.clear();
        }
        return !failed;
    }
};

/// True when the file name ends in `extension` (".json"), in any case of its ASCII letters.
bool hasExtension(std::string_view name, std::string_view extension);

/// True when the file name ends in ".csv" (in any case): such files are exchanged as CSV.
bool hasCsvExtension(std::string_view name);

/// The length of the well-formed UTF-8 sequence at `at`, or 0 when it is malformed.
std::size_t sequenceLength(std::string_view bytes, std::size_t at);

/// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view bytes);

/// The text of a general's field as an exchange file holds it: its exact UTF-8
/// bytes. Bytes that aren't well-formed UTF-8 can't be exchanged; each malformed
/// sequence becomes U+FFFD (the text is then made in `replaced`), and a warning
/// naming the general (1-based) and the field is added.
std::string_view exchangeText(const CustomGeneral& general, const FieldInfo& field, int number,
                              std::vector<std::string>& warnings, std::string& replaced);

/// A text field's value read from an exchange file, or nothing when it isn't UTF-8.
std::optional<GeneralText> importedText(std::string_view utf8);

/// The error for one field of general `number` (1-based) of an exchange file.
Error fieldError(int number, std::string_view field, std::string_view problem);

/// The problem with an int read from an exchange file, or nothing when it fits in 32 bits.
std::optional<std::string> int32Problem(std::int64_t value);

}  // namespace sg8::cli
