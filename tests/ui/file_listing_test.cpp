// The file chooser's rows without a window: the texts of sizes, dates and types
// as the Chinese Explorer writes them, the filter's patterns, and a real folder
// listed folders first, hidden entries left out.

#include "data/file_io.h"
#include "tests/core/temp_folder.h"
#include "tests/ui/local_file_time.h"
#include "toolkit/file_listing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

using namespace sg8;
using namespace sg8::testing;

namespace {

// fileSizeText divides by 1024 and rounds any remainder up, so one byte past a kilobyte adds a
// whole one: 33188908 is 32411 × 1024 + 44, which shows as 32,412. Zero stays 0 KB, and thousands
// get comma separators.
TEST(FileListingTest, SizeIsWholeKilobytesRoundedUp)
{
    const struct {
        std::uint64_t bytes;
        const char* shown;
    } cases[] = {
        {0, "0 KB"},
        {1, "1 KB"},
        {1024, "1 KB"},
        {1025, "2 KB"},
        {1024 * 999, "999 KB"},
        {1024 * 1000, "1,000 KB"},
        {33188908, "32,412 KB"},  // 32,411 KB and 44 bytes
        {1024ull * 1024 * 1024 * 5, "5,242,880 KB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(fileSizeText(c.bytes), c.shown);
    }
}

TEST(FileListingTest, DateIsYearMonthDayHourMinute)
{
    // tm_year counts from 1900 and tm_mon from zero, so 11 is December; the 59 seconds are
    // dropped, not rounded up to 14:06.
    std::tm afternoon{};
    afternoon.tm_year = 2026 - 1900;
    afternoon.tm_mon = 11;
    afternoon.tm_mday = 13;
    afternoon.tm_hour = 14;
    afternoon.tm_min = 5;
    afternoon.tm_sec = 59;
    EXPECT_EQ(fileTimeText(afternoon), "2026/12/13 14:05");
    // tm_mon is left at zero here, so January, and every field comes out zero-padded to two
    // digits.
    std::tm morning{};
    morning.tm_year = 2027 - 1900;
    morning.tm_mday = 2;
    morning.tm_hour = 3;
    morning.tm_min = 4;
    EXPECT_EQ(fileTimeText(morning), "2027/01/02 03:04");
}

// Only the last extension counts and is upper-cased; no extension, or a trailing dot, gives the
// bare word, and a folder's dots are ignored.
TEST(FileListingTest, TypeIsTheUpperCasedExtension)
{
    const struct {
        const char* name;
        bool folder;
        const char* shown;
    } cases[] = {
        {"存档.bytes", false, "BYTES 文件"},
        {"a.Bytes", false, "BYTES 文件"},
        {"表.tar.gz", false, "GZ 文件"},
        {"README", false, "文件"},
        {"ends-in-dot.", false, "文件"},
        {"资料", true, "文件夹"},
        {"folder.with.dots", true, "文件夹"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fileTypeText(c.name, c.folder), c.shown);
    }
}

// Patterns are split on semicolons, with spaces after them allowed; ? stands for exactly one
// character, and "bytes" fails because it lacks the dot.
TEST(FileListingTest, PatternsMatchEitherCase)
{
    const struct {
        const char* name;
        const char* patterns;
        bool matches;
    } cases[] = {
        {"存档.bytes", "*.bytes", true},
        {"存档.BYTES", "*.bytes", true},
        {"存档.bytes.bak", "*.bytes", false},
        {"bytes", "*.bytes", false},
        {"README", "*.*", true},  // every file, with or without an extension
        {"x.csv", "*.txt;*.csv", true},
        {"x.csv", "*.txt; *.csv", true},
        {"x.json", "*.txt;*.csv", false},
        {"save1.bytes", "save?.bytes", true},
        {"save12.bytes", "save?.bytes", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.patterns);
        EXPECT_EQ(matchesFilePattern(c.name, c.patterns), c.matches);
    }
}

TEST(FileListingTest, AFolderListsFoldersFirstThenMatchingFilesByName)
{
    // Each file gets 1025 bytes so that its size reads 2 KB, and names starting with a dot count
    // as hidden.
    TempFolder folder;
    // Latin names only: where Chinese ones go among them is the system's collation's call.
    for (const char* name : {"Zeta", "alpha", ".hidden-folder"}) std::filesystem::create_directory(folder / name);
    for (const char* name : {"b.bytes", "C.BYTES", "A.bytes", ".hidden.bytes", "c.txt"}) {
        std::ofstream(folder / name, std::ios::binary) << std::string(1025, 'x');
    }
    // The time is built from local fields so that the row's date text comes out as the same local
    // minute.
    std::filesystem::last_write_time(folder / "b.bytes", fileTimeOfLocal(2026, 12, 13, 14, 5));

    // Folders are listed whatever the pattern; c.txt and the hidden entries drop out, and names
    // sort without regard to case.
    const FolderListing listing = listFolder(folder.path(), "*.bytes");
    EXPECT_TRUE(listing.error.empty());
    std::vector<std::string> names;
    for (const FileEntry& entry : listing.entries) names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Zeta", "A.bytes", "b.bytes", "C.BYTES"}));
    // The assertion guards the indexing below: entries[3] is b.bytes, and entries[1] is the folder
    // Zeta.
    ASSERT_EQ(listing.entries.size(), 5u);
    EXPECT_EQ(fileRowTexts(listing.entries[3]),
              (std::vector<std::string>{"b.bytes", "2026/12/13 14:05", "BYTES 文件", "2 KB"}));
    EXPECT_EQ(fileRowTexts(listing.entries[1])[2], "文件夹");
    EXPECT_EQ(fileRowTexts(listing.entries[1])[3], "");  // folders have no size

    // Under *.*, the two visible folders and four visible files make six; the hidden entries stay
    // out.
    EXPECT_EQ(listFolder(folder.path(), "*.*").entries.size(), 6u);
}

TEST(FileListingTest, AMissingFolderSaysWhy)
{
    TempFolder folder;
    // A folder that is not there gives an error text and an empty list.
    const FolderListing listing = listFolder(folder / "不在", "*.*");
    EXPECT_EQ(listing.error, "文件夹不存在。");
    EXPECT_TRUE(listing.entries.empty());
}

}  // namespace
