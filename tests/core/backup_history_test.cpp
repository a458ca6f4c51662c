/*
 * Tests the backup history kept for each save file. Every save or restore copies the file it
 * replaces into a history folder derived from the file's path under backupRoot. listBackupVersions
 * returns those copies newest first, and only kKeptVersions of them are kept. The tests also cover
 * the file identity a save compares against so that it refuses a file changed since it was loaded,
 * and ContentHash, which gives the same value whether the bytes arrive whole or in pieces. The
 * BackupHistory fixture points the backup root at a temporary folder for each test's lifetime.
 */
#include "data/backup_history.h"
#include "data/file_identity.h"
#include "data/file_io.h"
#include "data/load.h"
#include "data/save.h"
#include "data/save_format.h"
#include "tests/core/fixtures.h"
#include "tests/core/history_sandbox.h"
#include "tests/core/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

namespace sg8 {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

std::string contentsOf(const fs::path& path)
{
    return readWholeFile(path).bytes();
}

// Another program (the game) writing the file behind the save's back. Its time is
// set apart from the old one, as the game's later write would be.
void writtenByTheGame(const fs::path& path, const std::string& bytes,
                      std::chrono::seconds later = std::chrono::seconds(2))
{
    // The old time is read first. If that fails, for example on a missing file, ec is set and the
    // write keeps whatever time it got. Otherwise the time is moved `later` past the old one, and
    // 0 leaves it unchanged, as on a file system too coarse to tell the two writes apart.
    std::error_code ec;
    const fs::file_time_type before = fs::last_write_time(path, ec);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    if (!ec) fs::last_write_time(path, before + later, ec);
}

// Generals from distinctGeneral with seeds seed, seed+1 and so on, count of them.
GeneralList generalsNumbered(std::int32_t seed, std::size_t count)
{
    GeneralList generals;
    for (std::size_t i = 0; i < count; ++i) generals.push_back(testing::distinctGeneral(seed + static_cast<std::int32_t>(i)));
    return generals;
}

std::vector<std::string> versionNames(const fs::path& saveFile)
{
    std::vector<std::string> names;
    for (const BackupVersion& version : listBackupVersions(saveFile)) names.push_back(pathToUtf8(version.path.filename()));
    return names;
}

// Every test keeps its histories in a folder of its own.
class BackupHistory : public ::testing::Test {
protected:
    // Declared in this order so root exists before useRoot takes its path. Destruction runs in
    // reverse, so the override ends before the folder is removed.
    TempFolder root;
    testing::BackupRootOverride useRoot{root.path()};
    TempFolder folder;
};

TEST_F(BackupHistory, EachSaveKeepsTheFileItReplacesAndRestoringBringsBackEach)
{
    const fs::path file = folder / "a.bytes";
    std::vector<std::string> written;
    for (std::size_t n = 1; n <= 4; ++n) {
        const GeneralList generals = generalsNumbered(static_cast<std::int32_t>(n * 10), n);
        // The first file is written directly and has no earlier file to keep. Saves 2 to 4 each
        // keep the file they replace, even with Backup::No.
        if (n == 1) {
            ASSERT_TRUE(replaceFile(file, encodeSaveFile(generals, 0)));
        } else {
            const Result<SaveOutcome> saved = saveGeneralsTo(file, generals, 0, Backup::No);
            ASSERT_TRUE(saved) << saved.error().message;
            EXPECT_EQ(contentsOf(saved->keptVersion), written.back());
        }
        written.push_back(contentsOf(file));
    }

    // Three saves, three versions: the files the saves replaced, newest first.
    const std::vector<BackupVersion> versions = listBackupVersions(file);
    ASSERT_EQ(versions.size(), 3u);
    for (std::size_t i = 0; i < versions.size(); ++i) {
        SCOPED_TRACE(i);
        // Newest first: version 0 is the file of write 3, written[2], holding 3 generals.
        EXPECT_EQ(contentsOf(versions[i].path), written[2 - i]);
        EXPECT_EQ(versions[i].generals, 3 - i);
        EXPECT_EQ(versions[i].size, written[2 - i].size());
        EXPECT_EQ(versions[i].path.parent_path(), historyFolderFor(file));
        // The time is formatted with a dash at index 4 and a colon at index 13.
        ASSERT_EQ(versions[i].time.size(), 19u);  // "2026-12-11 15:30:12"
        EXPECT_EQ(versions[i].time[4], '-');
        EXPECT_EQ(versions[i].time[13], ':');
    }
    // The per-file history folder sits directly inside the backup root.
    EXPECT_EQ(historyFolderFor(file).parent_path(), root.path());

    // Each restore brings back its version exactly and keeps the file it replaced.
    for (const BackupVersion& version : versions) {
        const std::string before = contentsOf(file);
        const Result<SaveOutcome> restored = restoreBackupVersion(file, version.path);
        ASSERT_TRUE(restored) << restored.error().message;
        EXPECT_EQ(contentsOf(file), contentsOf(version.path));
        EXPECT_EQ(contentsOf(listBackupVersions(file).front().path), before);
    }
    // So a restore is undone by restoring the newest version.
    const std::string beforeUndo = contentsOf(listBackupVersions(file).front().path);
    ASSERT_TRUE(restoreBackupVersion(file, listBackupVersions(file).front().path));
    EXPECT_EQ(contentsOf(file), beforeUndo);
}

TEST_F(BackupHistory, AVersionLikeTheNewestIsNotKeptTwice)
{
    const fs::path file = folder / "a.bytes";
    const ByteString bytes = encodeSaveFile(generalsNumbered(1, 2), 5);
    // keepBackupVersion returns the kept path, or an empty path when the bytes equal the newest
    // version.
    const Result<fs::path> first = keepBackupVersion(file, bytes);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->empty());
    const Result<fs::path> second = keepBackupVersion(file, bytes);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->empty());
    EXPECT_EQ(listBackupVersions(file).size(), 1u);

    // Saving the same generals again finds the file like the newest version.
    ASSERT_TRUE(replaceFile(file, bytes));
    ASSERT_TRUE(saveGeneralsTo(file, generalsNumbered(1, 2), 5, Backup::No));
    EXPECT_EQ(listBackupVersions(file).size(), 1u);
}

// 53 saves keep the files with trailing values 0 to 52; trimming to kKeptVersions drops the oldest
// three.
TEST_F(BackupHistory, TheNewestFiftyAreKept)
{
    const fs::path file = folder / "a.bytes";
    ASSERT_TRUE(replaceFile(file, encodeSaveFile({}, 0)));
    for (std::int32_t n = 1; n <= 53; ++n) {
        const Result<SaveOutcome> saved = saveGeneralsTo(file, {}, n, Backup::No);
        ASSERT_TRUE(saved) << saved.error().message;
    }
    const std::vector<BackupVersion> versions = listBackupVersions(file);
    ASSERT_EQ(versions.size(), kKeptVersions);
    // The file saved with trailing value n is kept by save n + 1: the newest is 52, the oldest 3.
    EXPECT_EQ(contentsOf(versions.front().path), encodeSaveFile({}, 52).bytes());
    EXPECT_EQ(contentsOf(versions.back().path), encodeSaveFile({}, 3).bytes());
}

TEST_F(BackupHistory, VersionsOfOneSecondTakeASuffixAndStayInTimeOrder)
{
    const fs::path file = folder / "a.bytes";
    const fs::path history = historyFolderFor(file);
    fs::create_directories(history);
    // Versions stamped later than now, as after the clock was set back: new ones count on after them.
    ASSERT_TRUE(replaceFile(history / "29991231-235959.bytes", encodeSaveFile({}, 1)));
    ASSERT_TRUE(replaceFile(history / "29991231-235959-9.bytes", encodeSaveFile({}, 9)));
    ASSERT_TRUE(replaceFile(history / "29991231-235958.bytes", encodeSaveFile({}, 0)));
    ASSERT_TRUE(replaceFile(history / "notes.txt", ByteString(std::string("not a version"))));

    const Result<fs::path> kept = keepBackupVersion(file, encodeSaveFile({}, 10));
    ASSERT_TRUE(kept);
    // The suffix goes one past the highest existing one, 9, so the new version is 10 and is listed
    // first. Numeric order places 10 before 9 where plain string order would not.
    EXPECT_EQ(kept->filename(), fs::path("29991231-235959-10.bytes"));
    EXPECT_EQ(versionNames(file), (std::vector<std::string>{"29991231-235959-10.bytes", "29991231-235959-9.bytes",
                                                            "29991231-235959.bytes", "29991231-235958.bytes"}));
    // The time shown comes from the file name, with the suffix dropped.
    EXPECT_EQ(listBackupVersions(file).front().time, "2999-12-31 23:59:59");
}

TEST_F(BackupHistory, TwoFilesOfOneNameKeepApart)
{
    fs::create_directories(folder.path() / "one");
    fs::create_directories(folder.path() / "two");
    const fs::path one = folder.path() / "one" / "a.bytes";
    const fs::path two = folder.path() / "two" / "a.bytes";
    EXPECT_NE(historyFolderFor(one), historyFolderFor(two));
    // The history folder's name starts with the file's name and a dash, and the rest keeps
    // same-named files in different folders apart.
    EXPECT_EQ(historyFolderFor(one).filename().string().rfind("a.bytes-", 0), 0u);
    // The same file by another name is the same history.
    EXPECT_EQ(historyFolderFor(one), historyFolderFor(folder.path() / "two" / ".." / "one" / "a.bytes"));

    ASSERT_TRUE(keepBackupVersion(one, encodeSaveFile({}, 1)));
    ASSERT_TRUE(keepBackupVersion(two, encodeSaveFile({}, 2)));
    ASSERT_EQ(listBackupVersions(one).size(), 1u);
    ASSERT_EQ(listBackupVersions(two).size(), 1u);
    EXPECT_EQ(contentsOf(listBackupVersions(two).front().path), encodeSaveFile({}, 2).bytes());
}

// On other platforms than Windows, with no override the root follows XDG_DATA_HOME, and if that is
// empty, HOME/.local/share. The variables are restored afterwards.
TEST_F(BackupHistory, TheRootComesFromTheEnvironment)
{
#ifndef _WIN32
    TempFolder data;
    {
        const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
        const std::string dataHome = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
        // An empty override path turns the override off inside this block only.
        testing::BackupRootOverride none{fs::path()};
        testing::setEnvironment("XDG_DATA_HOME", data.path());
        EXPECT_EQ(backupRoot(), data.path() / "sg8gen" / "backups");
        testing::setEnvironment("XDG_DATA_HOME", {});
        testing::setEnvironment("HOME", data.path());
        EXPECT_EQ(backupRoot(), data.path() / ".local" / "share" / "sg8gen" / "backups");
        testing::setEnvironment("HOME", home);
        testing::setEnvironment("XDG_DATA_HOME", dataHome);
    }
#endif
    // Once the block ends, the fixture's override applies again.
    EXPECT_EQ(backupRoot(), root.path());
    TempFolder chosen;
    // A nested override takes precedence over the fixture's until it is destroyed.
    testing::BackupRootOverride useChosen{chosen.path()};
    const fs::path file = folder / "a.bytes";
    ASSERT_TRUE(replaceFile(file, encodeSaveFile({}, 1)));
    ASSERT_TRUE(saveGeneralsTo(file, {}, 2, Backup::No));
    const std::vector<BackupVersion> versions = listBackupVersions(file);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions.front().path.parent_path().parent_path(), chosen.path());
}

TEST_F(BackupHistory, ARestoreOfSomethingThatIsNoSaveFileWritesNothing)
{
    const fs::path file = folder / "a.bytes";
    const std::string original = encodeSaveFile(generalsNumbered(1, 1), 0).bytes();
    ASSERT_TRUE(replaceFile(file, ByteString(original)));
    ASSERT_TRUE(replaceFile(folder / "picture.png", ByteString(std::string("\x89PNG\r\n"))));
    // A file that is not a save and a missing file must both fail without touching the save or
    // keeping a version.
    for (const fs::path& version : {folder / "picture.png", folder / "missing.bytes"}) {
        SCOPED_TRACE(pathToUtf8(version));
        const Result<SaveOutcome> restored = restoreBackupVersion(file, version);
        ASSERT_FALSE(restored);
        EXPECT_NE(restored.error().message.find("未写入任何文件"), std::string::npos) << restored.error().message;
        EXPECT_EQ(contentsOf(file), original);
        EXPECT_TRUE(listBackupVersions(file).empty());
    }
}

// The game rewrites its file while it runs: a save that expects the file it
// loaded refuses anything else, also when the change comes during the save.
TEST_F(BackupHistory, AFileChangedSinceItWasLoadedIsNotReplaced)
{
    const fs::path file = folder / "a.bytes";
    const std::string loaded = encodeSaveFile(generalsNumbered(1, 2), 0).bytes();
    // Equal sizes mean the size alone cannot reveal the game's write.
    const std::string byTheGame = encodeSaveFile(generalsNumbered(5, 2), 0).bytes();  // the same size
    ASSERT_EQ(loaded.size(), byTheGame.size());
    const GeneralList edited = generalsNumbered(9, 3);

    struct Case {
        const char* name;
        IoStep changeAt;  // the game writes when the save reaches this step; Read: before the save
        Backup backup;
        std::chrono::seconds later = std::chrono::seconds(2);  // the time the game's write leaves on the file
    } cases[] = {
        {"before the save", IoStep::Read, Backup::No},
        // A file system whose times are too coarse to tell the two writes apart:
        // the copy into the history finds the other bytes.
        {"before the save, leaving the time as it was", IoStep::Read, Backup::No, std::chrono::seconds(0)},
        {"after the history copy, before the replace", IoStep::Rename, Backup::No},
        {"after the .bak, before the replace", IoStep::Rename, Backup::Yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(replaceFile(file, ByteString(loaded)));
        fs::remove(backupPathFor(file));
        Model model;
        Result<LoadedFile> load = loadSaveFile(file);
        ASSERT_TRUE(load && load->identity);
        // The model records the identity read at load, which later saves compare against the file
        // on disk.
        installFile(model, edited, 0, file, load->identity);
        EXPECT_FALSE(fileChangedSince(file, *model.fileIdentity));

        int renames = 0;
        // Worked example: with Backup::Yes the game writes at the second rename, after the .bak;
        // with Backup::No it writes at the first, after the history copy.
        const int renameBeforeReplace = c.backup == Backup::Yes ? 2 : 1;  // the history's, then the .bak's
        if (c.changeAt == IoStep::Read) {
            writtenByTheGame(file, byTheGame, c.later);
        } else {
            // The hook returns 0 for each step and serves only to run the game's write at the
            // chosen rename.
            setFaultInjector([&](IoStep step) {
                if (step == IoStep::Rename && ++renames == renameBeforeReplace) writtenByTheGame(file, byTheGame);
                return 0;
            });
        }
        const std::size_t versionsBefore = listBackupVersions(file).size();
        const Result<SaveOutcome> saved = saveSaveFile(model, c.backup);
        // Cleared at once so the agreed save below runs without the injected write.
        setFaultInjector({});
        ASSERT_FALSE(saved);
        EXPECT_TRUE(isFileChangedError(saved.error())) << saved.error().message;
        EXPECT_NE(saved.error().message.find("a.bytes"), std::string::npos) << saved.error().message;
        // The refused save leaves the game's bytes in place.
        EXPECT_EQ(contentsOf(file), byTheGame);
        // The quick look trusts a time that stayed the same; the save itself doesn't.
        if (c.later.count() != 0) {
            EXPECT_TRUE(fileChangedSince(file, *model.fileIdentity));
        }
        if (c.changeAt == IoStep::Read) {
            // A change seen before the save leaves no history copy and no temporary file.
            EXPECT_EQ(listBackupVersions(file).size(), versionsBefore);
            EXPECT_EQ(folder.names(), std::vector<std::string>{"a.bytes"});  // no temporary left
        }

        // Told and agreed, the save goes ahead and the game's file goes into the history.
        const Result<SaveOutcome> agreed = saveSaveFile(model, c.backup, IfChanged::Overwrite);
        ASSERT_TRUE(agreed) << agreed.error().message;
        EXPECT_EQ(contentsOf(file), encodeSaveFile(edited, 0).bytes());
        // The overwrite keeps the game's file as the newest version before replacing it.
        EXPECT_EQ(contentsOf(listBackupVersions(file).front().path), byTheGame);
        EXPECT_FALSE(fileChangedSince(file, *model.fileIdentity));
        // The model now knows the file it wrote: the next save needs no question.
        ASSERT_TRUE(saveSaveFile(model, Backup::No));
    }
}

TEST_F(BackupHistory, AFileThatAppearedSinceIsNotReplacedEither)
{
    const fs::path file = folder / "new.bytes";
    // A default FileIdentity records that no file existed at load, so a file found there now
    // counts as a change.
    const std::optional<FileIdentity> nothingThere = FileIdentity{};
    ASSERT_TRUE(replaceFile(file, encodeSaveFile({}, 1)));
    const Result<SaveOutcome> saved = saveGeneralsTo(file, {}, 2, Backup::No, nothingThere);
    ASSERT_FALSE(saved);
    EXPECT_TRUE(isFileChangedError(saved.error()));
    EXPECT_EQ(contentsOf(file), encodeSaveFile({}, 1).bytes());
}

// A file counts as changed by its size and contents, not by its time alone: rewriting the same
// bytes with a later time is no change.
TEST(FileIdentity, ToldApartByContentsNotByTimeAlone)
{
    TempFolder folder;
    const fs::path file = folder / "a.bytes";
    ASSERT_TRUE(replaceFile(file, ByteString(std::string("abcdef"))));
    const Result<FileIdentity> identity = readFileIdentity(file);
    ASSERT_TRUE(identity);
    EXPECT_TRUE(identity->exists);
    EXPECT_EQ(identity->size, 6u);
    EXPECT_FALSE(fileChangedSince(file, identity.value()));

    struct Case {
        const char* name;
        const char* bytes;  // nullptr: the file is removed
        bool changed;
    } cases[] = {
        {"only its time changed", "abcdef", false},
        {"same size, other bytes", "abcdeX", true},
        {"other size", "abc", true},
        {"removed", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(replaceFile(file, ByteString(std::string("abcdef"))));
        if (c.bytes) {
            writtenByTheGame(file, c.bytes);
        } else {
            fs::remove(file);
        }
        EXPECT_EQ(fileChangedSince(file, identity.value()), c.changed);
    }
    // An identity recording no file matches a path that is still missing, but not one where a
    // folder now stands.
    const FileIdentity absent{};
    EXPECT_FALSE(fileChangedSince(folder / "missing.bytes", absent));
    EXPECT_TRUE(fileChangedSince(folder.path(), absent));  // a folder stands there now
    const Result<FileIdentity> missing = readFileIdentity(folder / "missing.bytes");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->exists);
    EXPECT_NE(hashBytes("abcdef"), hashBytes("abcdeg"));
    // Runs of zero bytes that differ only in length must still hash apart.
    EXPECT_NE(hashBytes(std::string(9, '\0')), hashBytes(std::string(8, '\0')));
}

TEST(ContentHash, IsTheSameWhateverTheCuttingAndTellsBytesApart)
{
    std::string bytes;
    // A byte pattern that does not repeat over short spans, so misplaced pieces would change the
    // hash.
    for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 7 + i / 13);
    const std::uint64_t whole = ContentHash::of(bytes);
    // Piece sizes from 1 to 999, including 31, 32, 33 and 64, cut the bytes at and around
    // multiples of 32; every cutting must give the whole-input value.
    for (std::size_t piece : {1u, 3u, 31u, 32u, 33u, 64u, 999u}) {
        SCOPED_TRACE(piece);
        ContentHash hash;
        for (std::size_t at = 0; at < bytes.size(); at += piece) hash.add(std::string_view(bytes).substr(at, piece));
        EXPECT_EQ(hash.value(), whole);
    }

    struct Case {
        const char* name;
        std::string a, b;
    } differing[] = {
        {"one byte in a whole block", std::string(64, 'a'), std::string(63, 'a') + "b"},
        {"one byte in the tail", std::string(35, 'a'), std::string(34, 'a') + "b"},
        {"words swapped between lanes", std::string(8, 'a') + std::string(8, 'b') + std::string(16, 'c'),
         std::string(8, 'b') + std::string(8, 'a') + std::string(16, 'c')},
        {"zero bytes of another length", std::string(32, '\0'), std::string(33, '\0')},
        {"empty and a zero byte", "", std::string(1, '\0')},
    };
    for (const Case& c : differing) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(ContentHash::of(c.a), ContentHash::of(c.b));
    }
}

}  // namespace
}  // namespace sg8
