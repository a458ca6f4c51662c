/*
 * Shared helpers for the exchange readers and writers. They check UTF-8, test file-name endings,
 * and turn a general's text field into exportable UTF-8, adding a warning when bytes had to be
 * replaced. They also build per-field errors and 32-bit range messages. Import input is handed out
 * in pieces, either read from a file or sliced from bytes already held in memory.
 */
#include "cli/exchange.h"

#include "data/ascii_case.h"
#include "data/catalog.h"
#include "data/file_io.h"
#include "data/utf8_sequence.h"

#include <limits>

namespace sg8::cli {

// Wrapper so callers of this module need not include the data-layer UTF-8 header.
std::size_t sequenceLength(std::string_view bytes, std::size_t at) { return utf8SequenceLength(bytes, at); }

Status ExchangeInput::readInPieces(const std::function<bool(std::string_view)>& take) const
{
    // Without in-memory bytes the file at `path` is read piece by piece; otherwise the held bytes
    // are sliced.
    if (!bytes) return readFileInPieces(path, take);
    // substr clamps the last piece: 2.5 MiB with 1 MiB pieces gives 1, 1 and 0.5 MiB.
    for (std::size_t at = 0; at < bytes->size(); at += pieceSize) {
        if (!take(bytes->substr(at, pieceSize))) break;
    }
    // Stopping early because `take` answered false is still success.
    return Status();
}

bool hasExtension(std::string_view name, std::string_view extension)
{
    // The size check keeps the subtraction from wrapping; "A.CSV" against ".csv" compares the last
    // four bytes only.
    return name.size() >= extension.size() && equalIgnoringAsciiCase(name.substr(name.size() - extension.size()), extension);
}

bool hasCsvExtension(std::string_view name) { return hasExtension(name, ".csv"); }

bool isValidUtf8(std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = sequenceLength(bytes, at);
        // A single malformed sequence rejects the whole text; empty text is valid.
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string_view exchangeText(const CustomGeneral& general, const FieldInfo& field, int number,
                              std::vector<std::string>& warnings, std::string& replaced)
{
    const std::string_view exact = general.textField(field.index).utf8View();
    // The common case returns the field's own bytes uncopied and leaves `replaced` alone.
    if (isValidUtf8(exact)) return exact;
    replaced.clear();
    for (std::size_t at = 0; at < exact.size();) {
        const std::size_t length = sequenceLength(exact, at);
        replaced += length == 0 ? std::string_view("\xEF\xBF\xBD") : exact.substr(at, length);
        // A malformed spot advances one byte, so each stray byte gets its own replacement
        // sequence.
        at += length == 0 ? 1 : length;
    }
    warnings.push_back(trf("第 {1} 名武将的 {2} 含有不是 UTF-8 的字节，已写为 U+FFFD；导回后这段文本将与原文件不同。",
                           {std::to_string(number), field.name}));
    // The view points into `replaced`, so the caller must keep it unchanged until the text is
    // used.
    return replaced;
}

std::optional<GeneralText> importedText(std::string_view utf8)
{
    if (!isValidUtf8(utf8)) return std::nullopt;
    return GeneralText::fromUtf8(ByteString(std::string(utf8)));
}

Error fieldError(int number, std::string_view field, std::string_view problem)
{
    Error error;
    error.general = number;
    error.message = trf("第 {1} 名武将的 {2}：{3}", {std::to_string(number), field, problem});
    return error;
}

std::optional<std::string> int32Problem(std::int64_t value)
{
    if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return trf("{1} 超出 32 位整数的范围（-2147483648 到 2147483647）", {std::to_string(value)});
}

}  // namespace sg8::cli
