/*
 * Builds the file chooser's list rows from a folder on disk. listFolder walks the folder and drops
 * hidden entries and files that no filter pattern accepts. It records each entry's size and write
 * time and hands the result to sortFileEntries; a listing error empties the result and leaves a
 * Chinese reason instead. fileRowTexts then turns one FileEntry into its four column texts,
 * converting the stored time_t to local time only at that point.
 */
#include "toolkit/file_listing.h"

#include "data/collation.h"
#include "data/file_io.h"
#include "toolkit/hidden_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>

namespace sg8 {

namespace {

// Only A to Z are folded, so the bytes of UTF-8 sequences pass through unchanged.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// `*` any run of characters, `?` one byte; letters in either case.
bool matchesGlob(std::string_view name, std::string_view glob)
{
    std::size_t n = 0;
    std::size_t g = 0;
    // Greedy matching with one backtrack point: starGlob is the last `*` seen and starName the
    // name position it currently stands for. On a mismatch the star takes one more character and
    // matching resumes after it. Example: "a.b.bytes" against "*.bytes" first tries the dot after
    // "a", fails at the second dot against "y", and retries until the star covers "a.b".
    std::size_t starGlob = std::string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (g < glob.size() && glob[g] == '*') {
            starGlob = g++;
            starName = n;
        } else if (g < glob.size() && (glob[g] == '?' || lowerAscii(glob[g]) == lowerAscii(name[n]))) {
            ++g;
            ++n;
        } else if (starGlob != std::string_view::npos) {
            g = starGlob + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (g < glob.size() && glob[g] == '*') ++g;
    return g == glob.size();
}

std::string listingErrorText(const std::error_code& error)
{
    // Only the common failures get their own wording; any other code is shown as its number.
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) return "拒绝访问。";
    if (error == std::errc::no_such_file_or_directory) return "文件夹不存在。";
    if (error == std::errc::not_a_directory) return "这不是文件夹。";
    return "系统错误 " + std::to_string(error.value()) + "。";
}

std::optional<std::time_t> timeOf(const std::filesystem::directory_entry& entry)
{
    std::error_code error;
    const std::filesystem::file_time_type written = entry.last_write_time(error);
    // A time that can't be read leaves the row's date column empty rather than failing the
    // listing.
    if (error) return std::nullopt;
    // file_clock and system_clock need not share an epoch, so the time is converted before it
    // becomes a time_t; the cast brings it to system_clock's own tick first.
    const auto system = std::chrono::file_clock::to_sys(written);
    return std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::system_clock::duration>(system));
}

std::optional<std::tm> localTimeOf(std::time_t time)
{
    std::tm local{};
#ifdef _WIN32
    // localtime_s reports failure with a nonzero code and localtime_r with a null pointer; both
    // write into `local` rather than a shared buffer.
    if (localtime_s(&local, &time) != 0) return std::nullopt;
#else
    if (!localtime_r(&time, &local)) return std::nullopt;
#endif
    return local;
}

}  // namespace

std::string fileSizeText(std::uint64_t bytes)
{
    // Rounds up: 1 byte gives 1 KB, 1024 gives 1 KB, 1025 gives 2 KB.
    std::string digits = std::to_string(bytes / 1024 + (bytes % 1024 != 0 ? 1 : 0));
    // Commas go in from the right, so earlier positions stay valid: "1234567" gets one at 4, then
    // at 1, giving "1,234,567"; i > 0 keeps a comma off the front.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
    return digits + " KB";
}

std::string fileTimeText(const std::tm& local)
{
    char text[80];  // room for any int in each field
    // tm_year counts from 1900 and tm_mon from 0.
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min);
    return text;
}

std::string fileTypeText(std::string_view name, bool folder)
{
    if (folder) return "文件夹";
    const std::size_t dot = name.rfind('.');
    // A leading dot (".profile") or a trailing one gives no extension; only the text after the
    // last dot counts, so "a.tar.gz" is a GZ file.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return "文件";
    std::string extension(name.substr(dot + 1));
    for (char& c : extension) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return extension + " 文件";
}

bool matchesFilePattern(std::string_view name, std::string_view patterns)
{
    for (;;) {
        const std::size_t end = patterns.find(';');
        std::string_view glob = patterns.substr(0, end);
        while (!glob.empty() && glob.front() == ' ') glob.remove_prefix(1);
        while (!glob.empty() && glob.back() == ' ') glob.remove_suffix(1);
        // "*.*" is taken as every file, including names without a dot that the glob itself would
        // refuse; empty entries, as from "*.txt;" or ";;", match nothing.
        if (glob == "*.*" || glob == "*" || (!glob.empty() && matchesGlob(name, glob))) return true;
        if (end == std::string_view::npos) return false;
        patterns.remove_prefix(end + 1);
    }
}

void sortFileEntries(std::vector<FileEntry>& entries)
{
    struct Keyed {
        std::string key;
        FileEntry entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (FileEntry& entry : entries) {
        // The key is built once per entry rather than in each comparison; names are lowered in
        // ASCII first so that case doesn't change the order.
        std::string lower = entry.name;
        std::transform(lower.begin(), lower.end(), lower.begin(), lowerAscii);
        keyed.push_back({chineseSortKey(lower), std::move(entry)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.entry.folder != b.entry.folder) return a.entry.folder;
        if (a.key != b.key) return a.key < b.key;
        // Names with equal keys, such as "Save" and "save", fall back to their raw bytes, so the
        // order doesn't depend on how the folder listed them.
        return a.entry.name < b.entry.name;
    });
    entries.clear();
    for (Keyed& item : keyed) entries.push_back(std::move(item.entry));
}

FolderListing listFolder(const std::filesystem::path& folder, std::string_view patterns)
{
    FolderListing listing;
    std::error_code error;
    // Entries the process may not read are skipped rather than ending the listing; a folder that
    // can't be opened at all leaves an error and no entries.
    std::filesystem::directory_iterator entries(folder, std::filesystem::directory_options::skip_permission_denied,
                                                error);
    if (error) {
        listing.error = listingErrorText(error);
        return listing;
    }
    for (const std::filesystem::directory_iterator end; entries != end; entries.increment(error)) {
        // increment reports a failure through `error`; the loop stops there, and the partial list
        // is thrown away below.
        if (error) break;
        const std::filesystem::directory_entry& entry = *entries;
        // Hidden entries are left out before any further query of the file system.
        if (isHiddenFile(entry.path())) continue;
        std::error_code ignored;
        FileEntry shown;
        shown.name = pathToUtf8(entry.path().filename());
        // is_directory follows links; when it fails, the entry counts as a file and so must pass
        // the filter. Folders are never filtered.
        shown.folder = entry.is_directory(ignored);
        if (!shown.folder) {
            if (!matchesFilePattern(shown.name, patterns)) continue;
            const std::uintmax_t size = entry.file_size(ignored);
            // A size that can't be read shows as 0 KB.
            shown.size = ignored ? 0 : size;
        }
        shown.modified = timeOf(entry);
        listing.entries.push_back(std::move(shown));
    }
    if (error) {
        listing.entries.clear();
        listing.error = listingErrorText(error);
        return listing;
    }
    sortFileEntries(listing.entries);
    return listing;
}

std::vector<std::string> fileRowTexts(const FileEntry& entry)
{
    std::optional<std::tm> local;
    if (entry.modified) local = localTimeOf(*entry.modified);
    return {entry.name, local ? fileTimeText(*local) : std::string(), fileTypeText(entry.name, entry.folder),
            entry.folder ? std::string() : fileSizeText(entry.size)};
}

}  // namespace sg8
