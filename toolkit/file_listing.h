#pragma once

// The rows of the file chooser's list: a folder's entries with the texts the
// chooser shows for them, in Chinese whatever the system's language. No window
// system is involved.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sg8 {

/// One entry of a folder as the chooser lists it.
struct FileEntry {
    std::string name;  ///< UTF-8, without the folder
    bool folder = false;
    std::uint64_t size = 0;
    std::optional<std::time_t> modified;
};

/// "0 KB" for nothing, otherwise whole KB rounded up with thousands separators
/// ("1 KB", "32,411 KB"), as the Chinese Explorer writes sizes.
std::string fileSizeText(std::uint64_t bytes);

/// "2026/12/13 14:05": a local date and time as the list shows it.
std::string fileTimeText(const std::tm& local);

/// "文件夹" for a folder, "BYTES 文件" for a file named "x.bytes", "文件" for a
/// file without an extension.
std::string fileTypeText(std::string_view name, bool folder);

/// Whether a file name matches one of the patterns of a filter entry ("*.bytes",
/// "*.txt;*.csv", "*.*" for every file); letters match either case.
bool matchesFilePattern(std::string_view name, std::string_view patterns);

/// Folders first, then files; each by name, case-insensitive, Chinese names in
/// Chinese order.
void sortFileEntries(std::vector<FileEntry>& entries);

/// The entries of a folder the chooser shows: every folder and the files that
/// match `patterns`, sorted; hidden ones left out.
struct FolderListing {
    std::vector<FileEntry> entries;
    std::string error;  ///< why the folder couldn't be listed, in Chinese; empty when it could
};
FolderListing listFolder(const std::filesystem::path& folder, std::string_view patterns);

/// The texts of an entry's row: name, modified date, type, size.
std::vector<std::string> fileRowTexts(const FileEntry& entry);

}  // namespace sg8
