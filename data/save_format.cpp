/*
 * Encodes generals into the save file's layout, where each value is a kind byte, a four-byte
 * little-endian int or length, any text bytes and an end byte. The put functions write into memory
 * already sized for them and return where the next value starts. generalSize computes that room,
 * so encodeSaveFile allocates the file once. The streaming encoder and firstDifference append one
 * general at a time instead.
 */
#include "data/save_format.h"

#include "data/large_pages.h"

#include <algorithm>
#include <cstring>

namespace sg8 {

namespace {

char* putIntValue(char* out, std::int32_t value)
{
    // Casting to unsigned keeps the shifts well defined for negative values, so -1 is written as
    // FF FF FF FF.
    const auto u = static_cast<std::uint32_t>(value);
    out[0] = static_cast<char>(ValueKind::IntValue);
    out[1] = static_cast<char>(u);
    out[2] = static_cast<char>(u >> 8);
    out[3] = static_cast<char>(u >> 16);
    out[4] = static_cast<char>(u >> 24);
    out[5] = static_cast<char>(kValueEnd);
    return out + kValueOverhead;
}

char* putTextValue(char* out, std::string_view utf8)
{
    const auto n = static_cast<std::uint32_t>(utf8.size());
    out[0] = static_cast<char>(ValueKind::TextValue);
    out[1] = static_cast<char>(n);
    out[2] = static_cast<char>(n >> 8);
    out[3] = static_cast<char>(n >> 16);
    out[4] = static_cast<char>(n >> 24);
    // An empty view may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (n > 0) std::memcpy(out + 5, utf8.data(), n);
    // The end byte follows the payload, so a three-byte text takes 9 bytes in all.
    out[5 + n] = static_cast<char>(kValueEnd);
    return out + kValueOverhead + n;
}

char* putField(char* out, std::int32_t value) { return putIntValue(out, value); }
char* putField(char* out, const GeneralText& text) { return putTextValue(out, text.utf8View()); }

std::size_t payloadSize(std::int32_t) { return 0; }
std::size_t payloadSize(const GeneralText& text) { return text.utf8View().size(); }

std::size_t generalSize(const CustomGeneral& general)
{
    std::size_t size = kEmptyGeneralSize;
// Int fields add nothing beyond the fixed size because their payloadSize overload gives 0, so only
// text lengths vary.
#define SG8_TEXT_SIZE(index, name, kind) size += payloadSize(general.name);
    SG8_GENERAL_FIELDS(SG8_TEXT_SIZE)
#undef SG8_TEXT_SIZE
    return size;
}

// Writes the general's values at `out`, which has room for generalSize(general) bytes.
char* putGeneral(char* out, const CustomGeneral& general)
{
    out = putIntValue(out, general.id);  // the id stands twice; the loader checks the pair
#define SG8_PUT_FIELD(index, name, kind) out = putField(out, general.name);
    SG8_GENERAL_FIELDS(SG8_PUT_FIELD)
#undef SG8_PUT_FIELD
    return out;
}

// Makes room for `size` more bytes at the end of `out` and gives where they start.
char* grow(std::string& out, std::size_t size)
{
    const std::size_t at = out.size();
    // The pointer is taken after resize, because resize may move the buffer.
    out.resize(at + size);
    return out.data() + at;
}

}  // namespace

void appendIntValue(std::string& out, std::int32_t value)
{
    putIntValue(grow(out, kValueOverhead), value);
}

void appendTextValue(std::string& out, std::string_view utf8)
{
    putTextValue(grow(out, kValueOverhead + utf8.size()), utf8);
}

void appendGeneral(std::string& out, const CustomGeneral& general)
{
    putGeneral(grow(out, generalSize(general)), general);
}

ByteString encodeSaveFile(const GeneralList& generals, std::int32_t trailerValue)
{
    // The fixed 18 bytes are three 6-byte int values: the header, the count and the trailing
    // value. With no generals, that is the whole file.
    std::size_t size = kEmptyFileSize;
    for (const CustomGeneral& general : generals) size += generalSize(general);
    // One allocation for the whole file, each value written in place.
    std::string out;
    out.reserve(size);
    // The large-page hint comes after reserve has allocated the buffer and before resize touches
    // its bytes.
    preferLargePages(out.data(), size);
    out.resize(size);
    char* at = putIntValue(out.data(), 1);
    at = putIntValue(at, static_cast<std::int32_t>(generals.size()));
    for (const CustomGeneral& general : generals) at = putGeneral(at, general);
    putIntValue(at, trailerValue);
    return ByteString(std::move(out));
}

bool encodeSaveFileInPieces(const GeneralList& generals, std::int32_t trailerValue,
                            const std::function<bool(std::string_view)>& onPiece)
{
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    std::string piece;
    // The extra 4096 bytes let a general that crosses the megabyte mark by less than that be
    // appended without reallocating.
    piece.reserve(kPiece + 4096);
    appendIntValue(piece, 1);
    appendIntValue(piece, static_cast<std::int32_t>(generals.size()));
    for (const CustomGeneral& general : generals) {
        appendGeneral(piece, general);
        // Pieces are cut only after a whole general. The first piece also holds the header and
        // count, and the trailing value may come alone in a final 6-byte piece.
        if (piece.size() >= kPiece) {
            if (!onPiece(piece)) return false;
            piece.clear();
        }
    }
    appendIntValue(piece, trailerValue);
    return onPiece(piece);
}

std::int64_t firstDifference(const GeneralList& generals, std::int32_t trailerValue, std::string_view file)
{
    std::string part;
    std::size_t offset = 0;
    // Compares `part` with the file at `offset`; the offset of the first difference, or -1.
    auto compare = [&]() -> std::int64_t {
        // Clamping the offset keeps substr from throwing when the file is shorter. The
        // four-iterator mismatch then stops at the file's end, giving the offset where a short
        // file ends.
        const std::string_view there = file.substr(std::min(offset, file.size()), part.size());
        const auto mismatch = std::mismatch(part.begin(), part.end(), there.begin(), there.end());
        if (mismatch.first != part.end()) return static_cast<std::int64_t>(offset + (mismatch.first - part.begin()));
        offset += part.size();
        part.clear();
        return -1;
    };
    // The header and count are compared together with the first general, or with the trailing
    // value when there are no generals.
    appendIntValue(part, 1);
    appendIntValue(part, static_cast<std::int32_t>(generals.size()));
    for (const CustomGeneral& general : generals) {
        appendGeneral(part, general);
        if (const std::int64_t at = compare(); at >= 0) return at;
    }
    appendIntValue(part, trailerValue);
    if (const std::int64_t at = compare(); at >= 0) return at;
    // All encoded bytes matched, so any extra bytes in the file give the offset where they begin.
    return offset == file.size() ? -1 : static_cast<std::int64_t>(offset);
}

}  // namespace sg8
