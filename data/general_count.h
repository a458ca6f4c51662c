#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sg8 {

/// How far into a file the count of its generals is looked for: bytes before the
/// first value are skipped up to this many, as the loader skips them.
inline constexpr std::size_t kCountReadLimit = 64 * 1024;

/// The number of generals that the first values of a save file's bytes announce:
/// the header 1 and the count after it, each a well-formed int value, with room
/// for that many generals in `fileSize` bytes. Nothing when the bytes don't start
/// like a save file. Only the header and the count are looked at: a file that
/// announces a count can still fail to load further on.
std::optional<std::size_t> announcedGeneralCount(std::string_view firstBytes, std::uint64_t fileSize);

/// The same for the file at `path`, reading no more than its first kCountReadLimit
/// bytes; nothing also when it can't be read.
std::optional<std::size_t> readAnnouncedGeneralCount(const std::filesystem::path& path);

/// A count or a size as the program's languages write it, the digits grouped by
/// three with commas ("100,000"): 简体中文, 繁體中文 and English group alike.
std::string groupedNumber(std::uint64_t number);

}  // namespace sg8
