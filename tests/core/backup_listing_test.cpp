#include "data/backup_history.h"
#include "data/file_io.h"
#include "data/general_count.h"
#include "data/load.h"
#include "data/save.h"
#include "data/save_format.h"
#include "tests/core/fixtures.h"
#include "tests/core/history_sandbox.h"
#include "tests/core/temp_folder.h"
#include "tests/core/local_file_time.h"

#include <gtest/gtest.h>


namespace sg8 {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

GeneralList generals(std::size_t count)
{
    GeneralList list;
    for (std::size_t i = 0; i < count; ++i) list.push_back(testing::distinctGeneral(static_cast<std::int32_t>(i + 1)));
    return list;
}

// The count a listing shows is read from the first values only; wherever the
// whole loader reads the file, the two agree.
TEST(AnnouncedGeneralCount, AgreesWithTheLoaderAndRefusesWhatIsNoSaveFile)
{
    const std::string three = encodeSaveFile(generals(3), 0).bytes();
    std::string cutCount = encodeSaveFile(generals(1), 0).bytes();
    cutCount.insert(11, 1, '\0');  // the count's value ends one byte late: read by the cutting rules
    const struct {
        const char* name;
        std::string bytes;
        std::optional<std::size_t> count;
    } cases[] = {
        {"no generals", encodeSaveFile({}, 7).bytes(), 0},
        {"three generals", three, 3},
        {"bytes before the first value", "junk" + three, 3},
        {"a count the cutting rules read", cutCount, 1},
        {"a file cut short after its count", three.substr(0, 300), std::nullopt},  // no room for three
        {"first value 2", testing::hex("22 02 00 00 00 FF 22 00 00 00 00 FF 22 00 00 00 00 FF").bytes(), std::nullopt},
        {"negative count", testing::hex("22 01 00 00 00 FF 22 FE FF FF FF FF 22 00 00 00 00 FF").bytes(), std::nullopt},
        {"a header only", testing::hex("22 01 00 00 00 FF").bytes(), std::nullopt},
        {"no int value", "{\"generals\": []}", std::nullopt},
        {"empty", "", std::nullopt},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / "version.bytes";
        ASSERT_TRUE(writeWholeFile(path, {ByteString(c.bytes)}));
        EXPECT_EQ(readAnnouncedGeneralCount(path), c.count);
        EXPECT_EQ(announcedGeneralCount(c.bytes, c.bytes.size()), c.count);
        const Result<LoadedFile> loaded = loadSaveFile(ByteString(c.bytes));
        if (c.count) {
            ASSERT_TRUE(loaded) << loaded.error().message;
            EXPECT_EQ(loaded->generals.size(), *c.count);
        }
    }
    EXPECT_EQ(readAnnouncedGeneralCount(folder / "missing.bytes"), std::nullopt);

    // The read is bounded: a header beyond the first bytes is not looked for.
    const fs::path late = folder / "late.bytes";
    ASSERT_TRUE(writeWholeFile(late, {ByteString(std::string(kCountReadLimit - 12, 'x') + three)}));
    EXPECT_EQ(readAnnouncedGeneralCount(late), 3u);
    ASSERT_TRUE(writeWholeFile(late, {ByteString(std::string(kCountReadLimit, 'x') + three)}));
    EXPECT_EQ(readAnnouncedGeneralCount(late), std::nullopt);
}

class BackupListing : public ::testing::Test {
protected:
    TempFolder root;
    testing::BackupRootOverride useRoot{root.path()};
    TempFolder folder;
};

// A kept version carries the time its file was written by the game or the
// editor, beside the time the save kept it.
TEST_F(BackupListing, AVersionKeepsTheTimeItsFileWasWritten)
{
    const fs::path file = folder / "a.bytes";
    ASSERT_TRUE(replaceFile(file, encodeSaveFile(generals(2), 0)));
    const fs::file_time_type byTheGame = testing::fileTimeOfLocal(2024, 3, 9, 21, 5);
    fs::last_write_time(file, byTheGame);

    const Result<SaveOutcome> saved = saveGeneralsTo(file, generals(1), 0, Backup::No);
    ASSERT_TRUE(saved) << saved.error().message;
    const std::vector<BackupVersion> versions = listBackupVersions(file);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].savedTime, "2024-03-09 21:05:00");
    EXPECT_EQ(fs::last_write_time(versions[0].path), byTheGame);
    EXPECT_NE(versions[0].time, versions[0].savedTime);  // kept now, written in 2024
    EXPECT_EQ(versions[0].generals, 2u);
    EXPECT_EQ(versions[0].size, encodeSaveFile(generals(2), 0).size());

    // The same for a version kept from bytes, and a restore keeps the file it replaces likewise.
    const fs::file_time_type bySave = testing::fileTimeOfLocal(2025, 12, 31, 23, 59);
    fs::last_write_time(file, bySave);
    ASSERT_TRUE(restoreBackupVersion(file, versions[0].path));
    EXPECT_EQ(listBackupVersions(file).front().savedTime, "2025-12-31 23:59:00");
    ASSERT_TRUE(keepBackupVersion(file, encodeSaveFile(generals(5), 0)));
    EXPECT_EQ(listBackupVersions(file).front().generals, 5u);
    EXPECT_EQ(listBackupVersions(file).front().savedTime.size(), 19u);
}

// A version that doesn't start like a save file lists without a count.
TEST_F(BackupListing, AVersionThatIsNoSaveFileListsWithoutACount)
{
    const fs::path file = folder / "a.bytes";
    const fs::path history = historyFolderFor(file);
    fs::create_directories(history);
    ASSERT_TRUE(replaceFile(history / "20240101-000000.bytes", ByteString(std::string("not a save file"))));
    const std::vector<BackupVersion> versions = listBackupVersions(file);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].generals, std::nullopt);
    EXPECT_EQ(versions[0].size, 15u);
    EXPECT_EQ(versions[0].time, "2024-01-01 00:00:00");
}

}  // namespace
}  // namespace sg8
