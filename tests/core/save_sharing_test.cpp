// What a save does when it isn't alone with the file: another program writing at
// the moment of the replace, a second save of the same file, files that are not
// what they seem, and what the file carries besides its bytes (its mode, its
// extended attributes, its other names).
#include "data/backup_history.h"
#include "data/file_io.h"
#include "data/load.h"
#include "data/save.h"
#include "data/save_format.h"
#include "tests/core/fixtures.h"
#include "tests/core/history_sandbox.h"
#include "tests/core/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <stdio.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace sg8 {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

std::string contentsOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

GeneralList generalsNumbered(int first, int count)
{
    GeneralList generals;
    for (int i = 0; i < count; ++i) generals.push_back(testing::distinctGeneral(first + i));
    return generals;
}

struct InjectorGuard {
    ~InjectorGuard() { setFaultInjector({}); }
};

class SaveSharing : public ::testing::Test {
protected:
    TempFolder folder;
    TempFolder history;
    testing::BackupRootOverride useHistory{history.path()};
    const ByteString loaded = encodeSaveFile(generalsNumbered(1, 2), 0);
    const GeneralList edited = generalsNumbered(9, 3);
};

// The game writes after the save's last look and before the new file takes its
// place (here: while the new file is flushed): the exchange hands its version
// back, and it is kept in the history, not lost.
TEST_F(SaveSharing, AVersionWrittenDuringTheReplaceIsKeptInTheHistory)
{
    const fs::path file = folder / "a.bytes";
    ASSERT_TRUE(replaceFile(file, loaded));
    const Result<LoadedFile> load = loadSaveFile(file);
    ASSERT_TRUE(load && load->identity);
    const std::string byTheGame = encodeSaveFile(generalsNumbered(5, 4), 7).bytes();

    int flushes = 0;
    InjectorGuard guard;
    setFaultInjector([&](IoStep step) {
        // The history's copy is flushed first, the new file last.
        if (step == IoStep::Flush && ++flushes == 2) std::ofstream(file, std::ios::binary | std::ios::trunc) << byTheGame;
        return 0;
    });
    const Result<SaveOutcome> saved = saveGeneralsTo(file, edited, 0, Backup::No, load->identity);
    setFaultInjector({});
    ASSERT_TRUE(saved) << saved.error().message;
    EXPECT_EQ(contentsOf(file), encodeSaveFile(edited, 0).bytes());
    ASSERT_FALSE(saved->overwrittenVersion.empty()) << "the save says another program's version was replaced";
    EXPECT_EQ(contentsOf(saved->overwrittenVersion), byTheGame);
    EXPECT_NE(overwrittenVersionMessage(file, saved.value()).find(pathToUtf8(saved->overwrittenVersion)),
              std::string::npos);
    EXPECT_EQ(contentsOf(saved->keptVersion), loaded.bytes());
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a.bytes"}) << "no temporary file is left";

    // Undisturbed, the replace finds the file it copied and says nothing more.
    const Result<LoadedFile> again = loadSaveFile(file);
    const Result<SaveOutcome> quiet = saveGeneralsTo(file, generalsNumbered(20, 1), 0, Backup::No, again->identity);
    ASSERT_TRUE(quiet) << quiet.error().message;
    EXPECT_TRUE(quiet->overwrittenVersion.empty());
}

// A file made by another program while a save of a new file runs is not replaced.
TEST_F(SaveSharing, AFileThatAppearsDuringTheReplaceIsNotOverwritten)
{
    const fs::path file = folder / "new.bytes";
    InjectorGuard guard;
    setFaultInjector([&](IoStep step) {
        if (step == IoStep::Flush) std::ofstream(file, std::ios::binary) << "theirs";
        return 0;
    });
    const Result<SaveOutcome> saved = saveGeneralsTo(file, edited, 0, Backup::No, FileIdentity{});
    setFaultInjector({});
    ASSERT_FALSE(saved);
    EXPECT_TRUE(isFileChangedError(saved.error())) << saved.error().message;
    EXPECT_EQ(contentsOf(file), "theirs");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"new.bytes"});
}

// Two saves of one file take turns: while one holds the lock the other waits,
// and gives up, naming the file, when it waits too long.
TEST_F(SaveSharing, SavesOfOneFileTakeTurnsUnderALock)
{
    const fs::path file = folder / "a.bytes";
    ASSERT_TRUE(replaceFile(file, loaded));
    Result<FileLock> first = lockSavesOf(file);
    ASSERT_TRUE(first) << first.error().message;
    const Result<FileLock> second = lockSavesOf(file, std::chrono::milliseconds(100));
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().step, Step::Lock);
    EXPECT_NE(second.error().message.find("“a.bytes”"), std::string::npos) << second.error().message;
    EXPECT_NE(second.error().message.find("另一个程序"), std::string::npos) << second.error().message;
    // Another file has a lock of its own.
    EXPECT_TRUE(lockSavesOf(folder / "b.bytes", std::chrono::milliseconds(100)));

    first = FileLock();  // released
    EXPECT_TRUE(lockSavesOf(file, std::chrono::milliseconds(100)));
    EXPECT_TRUE(saveGeneralsTo(file, edited, 0, Backup::No));
}

// Long names: the temporary file and the history folder fit whatever the name.
TEST_F(SaveSharing, AFileWithTheLongestNameIsSavedAndItsBakIsToldItCantExist)
{
    std::string stem;
    for (int i = 0; i < 78; ++i) stem += "将";
    const fs::path file = folder / (stem + ".bytes");  // 240 bytes
    ASSERT_TRUE(replaceFile(file, loaded));
    const Result<SaveOutcome> saved = saveGeneralsTo(file, edited, 0, Backup::No);
    ASSERT_TRUE(saved) << saved.error().message;
    EXPECT_EQ(contentsOf(file), encodeSaveFile(edited, 0).bytes());
    EXPECT_EQ(contentsOf(saved->keptVersion), loaded.bytes());
    const std::string historyName = pathToUtf8(historyFolderFor(file).filename());
    EXPECT_LE(historyName.size(), 255u);
    EXPECT_TRUE(historyName.starts_with(stem.substr(0, 3 * 70))) << historyName;

    // 252 or 253 (the units the system counts): the name itself fits, its .bak can't.
#ifdef _WIN32
    for (int i = 78; i < 233; ++i) stem += "将";
#endif
    const fs::path longer = folder / (stem + "abcdefghijklm.bytes");
    ASSERT_TRUE(replaceFile(longer, loaded));
    const Result<SaveOutcome> refused = saveGeneralsTo(longer, edited, 0, Backup::Yes);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().step, Step::Backup);
    EXPECT_NE(refused.error().message.find("无法存在"), std::string::npos) << refused.error().message;
    EXPECT_EQ(contentsOf(longer), loaded.bytes());
}

// A relative folder would be another history in every folder a program runs in:
// it is refused, and a save stops before it touches anything, saying why.
TEST_F(SaveSharing, ARelativeHistoryFolderIsRefused)
{
    const fs::path file = folder / "a.bytes";
    ASSERT_TRUE(replaceFile(file, loaded));
    testing::BackupRootOverride relative{"history-here"};
    EXPECT_EQ(backupRoot(), fs::path());
    const Result<SaveOutcome> saved = saveGeneralsTo(file, edited, 0, Backup::Yes);
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.error().message.find("“history-here”不是绝对路径"), std::string::npos) << saved.error().message;
    EXPECT_EQ(contentsOf(file), loaded.bytes());
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a.bytes"});

    testing::BackupRootOverride absolute{history.path()};
    EXPECT_EQ(backupRootProblem(), "");
    EXPECT_TRUE(saveGeneralsTo(file, edited, 0, Backup::No));
}

#ifndef _WIN32  // named pipes, devices, modes, extended attributes and links are POSIX's

// Anything that isn't a regular file is refused before it is read, quickly; a
// file far larger than any save is refused before anything is allocated for it.
TEST(SpecialFiles, AreRefusedBeforeAnythingIsRead)
{
    TempFolder folder;
    const fs::path fifo = folder / "pipe.bytes";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path socketFile = folder / "socket.bytes";
    {
        const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(listening, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(socketFile.native().size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, socketFile.c_str());
        ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(listening);
    }
    const fs::path sparse = folder / "huge.bytes";
    { std::ofstream(sparse, std::ios::binary); }
    fs::resize_file(sparse, (std::uintmax_t{100} << 30) + 1);  // sparse: nothing is on the disk
    const struct {
        fs::path path;
        std::string says;
    } cases[] = {
        {fifo, "这是命名管道，不是普通文件"},
        {socketFile, "这是套接字，不是普通文件"},  // one that can't even be opened
        {"/dev/zero", "这是设备文件，不是普通文件"},
        {"/dev/null", "这是设备文件，不是普通文件"},
        {sparse, "文件有 107374182401 字节，超过了存档可能的大小上限 1 GiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(pathToUtf8(c.path));
        const Result<LoadedFile> loaded = loadSaveFile(c.path);
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.error().message.find(quotedFileName(c.path) + "：" + c.says), std::string::npos)
            << loaded.error().message;
        EXPECT_FALSE(readFile(c.path));
        EXPECT_FALSE(readFileIdentity(c.path));
    }
}

// A device or a named pipe given as the target is written into, never replaced.
TEST(SpecialFiles, AReplaceWritesIntoADeviceAndLeavesTheNode)
{
    const Status written = replaceFile("/dev/null", ByteString(std::string("anything")));
    ASSERT_TRUE(written) << written.error().message;
    struct stat info {};
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

mode_t modeOf(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

// A private save stays private in every copy the save makes.
TEST_F(SaveSharing, CopiesKeepThePermissionBitsOfThePrivateFile)
{
    const fs::path file = folder / "a.bytes";
    ASSERT_TRUE(replaceFile(file, loaded));
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    ASSERT_TRUE(replaceFile(backupPathFor(file), ByteString(std::string("an older backup, readable by all"))));
    ASSERT_EQ(::chmod(backupPathFor(file).c_str(), 0644), 0);

    const Result<SaveOutcome> saved = saveGeneralsTo(file, edited, 0, Backup::Yes);
    ASSERT_TRUE(saved) << saved.error().message;
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(backupPathFor(file)), 0600u);
    EXPECT_EQ(modeOf(saved->keptVersion), 0600u);
    EXPECT_EQ(modeOf(historyFolderFor(file)), 0700u);
}

TEST_F(SaveSharing, TheSavedFileKeepsItsSetuidBitAndExtendedAttributes)
{
    const fs::path file = folder / "a.bytes";
    ASSERT_TRUE(replaceFile(file, loaded));
    ASSERT_EQ(::chmod(file.c_str(), 04640), 0);
    const bool attributes = ::setxattr(file.c_str(), "user.note", "mine", 4, 0) == 0;

    ASSERT_TRUE(saveGeneralsTo(file, edited, 0, Backup::No));
    EXPECT_EQ(modeOf(file), 04640u);
    if (attributes) {
        char value[16] = {};
        EXPECT_EQ(::getxattr(file.c_str(), "user.note", value, sizeof value), 4);
        EXPECT_EQ(std::string(value), "mine");
    }
}

// A clock that counts whole seconds (FAT, exFAT, some ext4) gives a same-size
// rewrite within the second the time the file had: here the game's version has
// the loaded file's size and its time to the nanosecond. No place that decides
// "unchanged" may believe that.
class SameSizeAndTime : public SaveSharing {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(replaceFile(file, loaded));
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        loadedTime = info.st_mtim;
        const Result<LoadedFile> load = loadSaveFile(file);
        ASSERT_TRUE(load && load->identity);
        identity = *load->identity;
        ASSERT_EQ(byTheGame.size(), loaded.size());
        ASSERT_NE(byTheGame, loaded.bytes());
    }

    // The game writes its version into the file and the clock shows the old time.
    void gameWrites()
    {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << byTheGame;
        const struct timespec times[2] = {loadedTime, loadedTime};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }

    const fs::path file = folder / "a.bytes";
    const std::string byTheGame = encodeSaveFile(generalsNumbered(1, 2), 5).bytes();  // another trailing value
    struct timespec loadedTime {};
    FileIdentity identity;
};

TEST_F(SameSizeAndTime, TheChangedFileCheckReadsTheFile)
{
    EXPECT_FALSE(fileChangedSince(file, identity));
    gameWrites();
    EXPECT_TRUE(fileChangedSince(file, identity));
}

// The game's version is found before the save replaces anything, wherever it
// comes: the save refuses, and the game's version stays in the file.
TEST_F(SameSizeAndTime, AVersionWrittenBeforeTheReplaceIsRefused)
{
    struct Case {
        const char* name;
        IoStep step;  ///< the game writes when this step comes for the nth time (Step::None: before the save)
        int nth;
        int fault;    ///< what that step then answers
        bool hardLinked;
    } const cases[] = {
        {"before the save starts", Step::None, 0, 0, false},
        {"while the old file goes into the history", IoStep::Rename, 1, 0, false},
        {"at the last look before a plain rename (no exchange here)", IoStep::Rename, 2, EINVAL, false},
        {"before a hard-linked file is written in place", IoStep::Rename, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(historyFolderFor(file));  // the steps are counted from an empty history
        ASSERT_TRUE(replaceFile(file, loaded));
        const struct timespec times[2] = {loadedTime, loadedTime};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
        const fs::path link = folder / "link.bytes";
        if (c.hardLinked) fs::create_hard_link(file, link);
        if (c.step == Step::None) gameWrites();
        int seen = 0;
        InjectorGuard guard;
        setFaultInjector([&](IoStep step) {
            if (step != c.step || ++seen != c.nth) return 0;
            gameWrites();
            return c.fault;
        });
        const Result<SaveOutcome> saved = saveGeneralsTo(file, edited, 0, Backup::No, identity);
        setFaultInjector({});
        ASSERT_FALSE(saved);
        EXPECT_TRUE(isFileChangedError(saved.error())) << saved.error().message;
        EXPECT_EQ(contentsOf(file), byTheGame);
        if (c.hardLinked) {
            EXPECT_EQ(contentsOf(link), byTheGame);
            fs::remove(link);
        }
        EXPECT_EQ(folder.names(), std::vector<std::string>{"a.bytes"}) << "no temporary file is left";
    }
}

// Written during the replace itself: the exchange hands the game's version back,
// and it is told apart by its bytes and kept.
TEST_F(SameSizeAndTime, AVersionWrittenDuringTheExchangeIsKept)
{
    int flushes = 0;
    InjectorGuard guard;
    setFaultInjector([&](IoStep step) {
        if (step == IoStep::Flush && ++flushes == 2) gameWrites();
        return 0;
    });
    const Result<SaveOutcome> saved = saveGeneralsTo(file, edited, 0, Backup::No, identity);
    setFaultInjector({});
    ASSERT_TRUE(saved) << saved.error().message;
    ASSERT_FALSE(saved->overwrittenVersion.empty());
    EXPECT_EQ(contentsOf(saved->overwrittenVersion), byTheGame);
    EXPECT_EQ(contentsOf(saved->keptVersion), loaded.bytes());
}

// The history keeps a version that differs from its newest only in its bytes.
TEST_F(SameSizeAndTime, TheHistoryKeepsAVersionOfTheSameSizeAndTime)
{
    const Result<fs::path> first = keepBackupVersion(file, loaded);
    ASSERT_TRUE(first && !first->empty());
    gameWrites();
    const Result<fs::path> second = keepBackupVersion(file, ByteString(byTheGame));
    ASSERT_TRUE(second) << second.error().message;
    ASSERT_FALSE(second->empty()) << "taken for the newest version";
    EXPECT_EQ(contentsOf(second.value()), byTheGame);
    EXPECT_EQ(listBackupVersions(file).size(), 2u);
}

// The save writes the file it loaded. A symbolic link put in its place (holding
// the same bytes, so that only the file it is tells them apart) leads nowhere
// else; a link that was followed when the file was loaded still leads where it
// led then.
TEST_F(SaveSharing, ASaveWritesTheFileItLoadedWhateverALinkNowNames)
{
    const fs::path file = folder / "a.bytes";
    const fs::path other = folder / "other.bytes";
    const fs::path aside = folder / "aside.bytes";
    ASSERT_TRUE(replaceFile(file, loaded));
    ASSERT_TRUE(replaceFile(other, loaded));
    const Result<LoadedFile> load = loadSaveFile(file);
    ASSERT_TRUE(load && load->identity);

    struct Case {
        const char* name;
        IoStep step;
        int nth;
    } const cases[] = {
        {"before the save", Step::None, 0},
        {"while the old file goes into the history", IoStep::Rename, 1},
        {"while the new file is flushed", IoStep::Flush, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(historyFolderFor(file));  // the steps are counted from an empty history
        auto swapInLink = [&] {
            fs::rename(file, aside);
            fs::create_symlink("other.bytes", file);
        };
        if (c.step == Step::None) swapInLink();
        int seen = 0;
        InjectorGuard guard;
        setFaultInjector([&](IoStep step) {
            if (step == c.step && ++seen == c.nth) swapInLink();
            return 0;
        });
        const Result<SaveOutcome> saved = saveGeneralsTo(file, edited, 0, Backup::No, load->identity);
        setFaultInjector({});
        ASSERT_FALSE(saved);
        EXPECT_TRUE(isFileChangedError(saved.error())) << saved.error().message;
        EXPECT_EQ(contentsOf(other), loaded.bytes());
        EXPECT_EQ(contentsOf(aside), loaded.bytes());
        EXPECT_TRUE(fs::is_symlink(file));
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"a.bytes", "aside.bytes", "other.bytes"}));
        fs::remove(file);
        fs::rename(aside, file);
    }

    // Loaded through a link that then names another file: the file loaded is saved.
    const fs::path link = folder / "link.bytes";
    fs::create_symlink("a.bytes", link);
    const Result<LoadedFile> throughLink = loadSaveFile(link);
    ASSERT_TRUE(throughLink && throughLink->identity);
    fs::remove(link);
    fs::create_symlink("other.bytes", link);
    const Result<SaveOutcome> saved = saveGeneralsTo(link, edited, 0, Backup::No, throughLink->identity);
    ASSERT_TRUE(saved) << saved.error().message;
    EXPECT_EQ(contentsOf(file), encodeSaveFile(edited, 0).bytes());
    EXPECT_EQ(contentsOf(other), loaded.bytes());
}

// Another program swaps the save and a link to another file back and forth as
// fast as it can while saves run: whatever each save answers, the other file is
// never written.
TEST_F(SaveSharing, ALinkSwappedInAndOutNeverLeadsTheSaveElsewhere)
{
    const fs::path file = folder / "a.bytes";
    const fs::path other = folder / "other.bytes";
    const fs::path link = folder / "link";
    ASSERT_TRUE(replaceFile(file, loaded));
    ASSERT_TRUE(replaceFile(other, loaded));
    fs::create_symlink("other.bytes", link);
    const Result<LoadedFile> load = loadSaveFile(file);
    ASSERT_TRUE(load && load->identity);

    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        while (!stop) ::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
    });
    FileIdentity expected = *load->identity;
    int savedCount = 0;
    for (int round = 0; round < 60; ++round) {
        const Result<SaveOutcome> saved =
            saveGeneralsTo(file, generalsNumbered(10 + round % 2, 2), 0, Backup::No, expected);
        if (saved) {
            expected = saved->written;
            ++savedCount;
        } else {
            // Refused as changed; or, when the swapping went on while the save put
            // back what it had taken out, told where that is.
            EXPECT_TRUE(isFileChangedError(saved.error()) || saved.error().message.find(".sg8-") != std::string::npos)
                << saved.error().message;
        }
    }
    stop = true;
    swapper.join();
    EXPECT_EQ(contentsOf(other), loaded.bytes());
    EXPECT_TRUE(fs::is_symlink(file) != fs::is_symlink(link)) << "one name is the link, the other the file";
    RecordProperty("saved", savedCount);
}

// What the history's folder can't be is told as what it is, and the save stops
// before it touches the file.
TEST_F(SaveSharing, AHistoryFolderThatCantBeUsedIsToldAsWhatItIs)
{
    const fs::path file = folder / "a.bytes";
    ASSERT_TRUE(replaceFile(file, loaded));
    {
        SCOPED_TRACE("the lock file is a symbolic link");
        const fs::path lock = historyFolderFor(file) / ".lock";
        fs::create_directories(lock.parent_path());
        fs::create_symlink(folder / "elsewhere", lock);
        const Result<SaveOutcome> saved = saveGeneralsTo(file, edited, 0, Backup::No);
        ASSERT_FALSE(saved);
        EXPECT_NE(saved.error().message.find(pathToUtf8(lock) + "：这是一个符号链接"), std::string::npos)
            << saved.error().message;
        EXPECT_EQ(saved.error().message.find("系统错误代码"), std::string::npos) << saved.error().message;
        fs::remove(lock);
    }
    {
        SCOPED_TRACE("a file holds the history folder's name");
        const fs::path taken = history / "taken";
        std::ofstream(taken) << "not a folder";
        testing::BackupRootOverride useTaken{taken};
        const Result<SaveOutcome> saved = saveGeneralsTo(file, edited, 0, Backup::No);
        ASSERT_FALSE(saved);
        EXPECT_NE(saved.error().message.find(pathToUtf8(taken) + " 是一个文件而不是文件夹"), std::string::npos)
            << saved.error().message;
        EXPECT_EQ(saved.error().message.find("找不到"), std::string::npos) << saved.error().message;
    }
    EXPECT_EQ(contentsOf(file), loaded.bytes());
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a.bytes"});
}

// Another program writes the file after the save put its own in place and
// before it read it back: the save says so, leaves that program's version in
// the file and keeps the edit in the history.
TEST_F(SaveSharing, AVersionWrittenAfterTheReplaceIsToldAndTheEditKept)
{
    const fs::path file = folder / "a.bytes";
    ASSERT_TRUE(replaceFile(file, loaded));
    const std::string byTheGame = encodeSaveFile(generalsNumbered(5, 4), 7).bytes();
    int syncs = 0;
    InjectorGuard guard;
    setFaultInjector([&](IoStep step) {
        // Once the new file is in place (the history's folder is synced before).
        if (step == IoStep::SyncFolder && syncs == 0 && contentsOf(file) == encodeSaveFile(edited, 0).bytes()) {
            ++syncs;
            std::ofstream(file, std::ios::binary | std::ios::trunc) << byTheGame;
        }
        return 0;
    });
    const Result<SaveOutcome> saved = saveGeneralsTo(file, edited, 0, Backup::No);
    setFaultInjector({});
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().step, Step::ReadBack);
    const std::string& message = saved.error().message;
    EXPECT_NE(message.find("另一个程序"), std::string::npos) << message;
    EXPECT_EQ(contentsOf(file), byTheGame);
    const std::vector<BackupVersion> versions = listBackupVersions(file);
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(contentsOf(versions[0].path), encodeSaveFile(edited, 0).bytes()) << "the edit";
    EXPECT_EQ(contentsOf(versions[1].path), loaded.bytes()) << "the file before the save";
    EXPECT_NE(message.find(pathToUtf8(versions[0].path)), std::string::npos) << message;
    EXPECT_NE(message.find(pathToUtf8(versions[1].path)), std::string::npos) << message;
}

// A hard-linked save stays one file: the save writes it in place, after its old
// contents are safe in the history, and every name sees the new bytes.
TEST_F(SaveSharing, AHardLinkedFileIsWrittenInPlaceAndStaysOneFile)
{
    const fs::path file = folder / "a.bytes";
    const fs::path other = folder / "link.bytes";
    ASSERT_TRUE(replaceFile(file, loaded));
    fs::create_hard_link(file, other);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    const Result<SaveOutcome> saved = saveGeneralsTo(file, edited, 0, Backup::No);
    ASSERT_TRUE(saved) << saved.error().message;
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(contentsOf(other), encodeSaveFile(edited, 0).bytes());
    EXPECT_EQ(contentsOf(saved->keptVersion), loaded.bytes());

    // A failure part way says which history version holds the file, and names
    // the step as writing into the file itself: there is no temporary file.
    InjectorGuard guard;
    int inPlaceSteps = 0;  // the opening, then the cutting to length after the bytes are written
    bool opened = false;   // the history's copy is written before the file is opened in place
    for (const auto& [name, fail] : std::vector<std::pair<const char*, std::function<int(IoStep)>>>{
             {"cutting to length", [&](IoStep step) { return step == IoStep::WriteInPlace && ++inPlaceSteps == 2 ? EIO : 0; }},
             {"writing", [&](IoStep step) {
                  opened = opened || step == IoStep::WriteInPlace;
                  return step == IoStep::Write && opened ? ENOSPC : 0;
              }},
         }) {
        SCOPED_TRACE(name);
        setFaultInjector(fail);
        const Result<SaveOutcome> broken = saveGeneralsTo(file, generalsNumbered(30, 2), 0, Backup::No);
        setFaultInjector({});
        ASSERT_FALSE(broken);
        EXPECT_NE(broken.error().message.find(pathToUtf8(newestBackupVersion(file))), std::string::npos)
            << broken.error().message;
        EXPECT_NE(broken.error().message.find("写入原文件时出错"), std::string::npos) << broken.error().message;
        EXPECT_EQ(broken.error().message.find("临时文件"), std::string::npos) << broken.error().message;
        EXPECT_EQ(contentsOf(newestBackupVersion(file)), encodeSaveFile(edited, 0).bytes());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << encodeSaveFile(edited, 0).bytes();  // in place
    }
}

// A save that is group-writable but another user's stays theirs: a rename would
// make it the saving user's file and shut the group out. As root, a child
// process acts as such a user (nobody, in the file's group).
TEST_F(SaveSharing, AGroupWritableFileOfAnotherUserKeepsItsOwnerAndGroup)
{
    if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
    const fs::path file = folder / "shared.bytes";
    ASSERT_TRUE(replaceFile(file, loaded));
    constexpr gid_t kGroup = 4242;
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::chown(file.c_str(), 0, kGroup), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
    for (const fs::path& open : {folder.path(), history.path()}) ASSERT_EQ(::chmod(open.c_str(), 0777), 0);

    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t groups[] = {kGroup};
        if (::setgroups(1, groups) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
        ::_exit(saveGeneralsTo(file, edited, 0, Backup::No) ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_gid, kGroup);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_EQ(contentsOf(file), encodeSaveFile(edited, 0).bytes());
}

#endif

}  // namespace
}  // namespace sg8
