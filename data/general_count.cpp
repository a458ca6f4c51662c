#include "data/general_count.h"

#include "data/cutting.h"
#include "data/save_format.h"
#include "data/text.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

namespace sg8 {
namespace {

// The int of the well-formed int value at `at`, stepping over it; nothing when
// there is none there.
std::optional<std::int32_t> intValueAt(std::string_view bytes, std::size_t& at)
{
    if (bytes.size() - at < kValueOverhead || static_cast<std::uint8_t>(bytes[at]) != static_cast<std::uint8_t>(ValueKind::IntValue) ||
        static_cast<std::uint8_t>(bytes[at + kValueOverhead - 1]) != kValueEnd) {
        return std::nullopt;
    }
    const std::int32_t value = readInt32LE(bytes, at + 1);
    at += kValueOverhead;
    return value;
}

// The int of a segment of the cutting rules: its first four bytes, missing ones 0.
std::int32_t segmentInt(std::string_view segment)
{
    std::uint32_t value = 0;
    for (std::size_t i = std::min<std::size_t>(segment.size(), 4); i-- > 0;) {
        value = (value << 8) | static_cast<std::uint8_t>(segment[i]);
    }
    return static_cast<std::int32_t>(value);
}

// A general takes at least 31 segments of the cutting rules, each closed by a
// 2-byte seam.
constexpr std::uint64_t kSmallestCutGeneral = 31 * 2;

}  // namespace

std::optional<std::size_t> announcedGeneralCount(std::string_view firstBytes, std::uint64_t fileSize)
{
    const std::size_t first = firstBytes.find(static_cast<char>(ValueKind::IntValue));
    if (first == std::string_view::npos) return std::nullopt;
    std::size_t at = first;
    const std::optional<std::int32_t> header = intValueAt(firstBytes, at);
    const std::optional<std::int32_t> count = header == 1 ? intValueAt(firstBytes, at) : std::nullopt;
    if (count) {
        if (*count < 0 || static_cast<std::uint64_t>(*count) > (fileSize - at) / kEmptyOlderGeneralSize) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(*count);
    }
    // Not two well-formed values: the loader then reads by the cutting rules, which
    // take the header and the count from the first two segments.
    const std::vector<std::string_view> segments =
        segmentViews(firstBytes, static_cast<std::uint8_t>(ValueKind::IntValue), kValueEnd);
    if (segments.size() < 2 || segmentInt(segments[0]) != 1) return std::nullopt;
    const std::int32_t cutCount = segmentInt(segments[1]);
    if (cutCount < 0 || static_cast<std::uint64_t>(cutCount) > fileSize / kSmallestCutGeneral) return std::nullopt;
    return static_cast<std::size_t>(cutCount);
}

std::string groupedNumber(std::uint64_t number)
{
    std::string digits = std::to_string(number);
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    }
    return digits;
}

std::optional<std::size_t> readAnnouncedGeneralCount(const std::filesystem::path& path)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string first(static_cast<std::size_t>(std::min<std::uintmax_t>(size, kCountReadLimit)), '\0');
    in.read(first.data(), static_cast<std::streamsize>(first.size()));
    first.resize(static_cast<std::size_t>(in.gcount()));
    return announcedGeneralCount(first, size);
}

}  // namespace sg8
