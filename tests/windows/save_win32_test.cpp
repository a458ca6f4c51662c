/*
 * Tests Windows file behaviour of the save path: Chinese folder and file names, backups, files
 * held open by another process, a changed file whose size and time match the loaded one, a device
 * target, a read-only file, and errors injected at each I/O step. Each test works in its own
 * TempFolder. HeldOpen stands in for another program by keeping a handle with a chosen share mode
 * for as long as it lives. FailStep installs a fault injector that stays until its destructor
 * clears it, so tests scope it to a block. wideNames reads names back as UTF-16 so they compare
 * with wide literals.
 */
#include "data/file_io.h"
#include "data/load.h"
#include "data/save.h"
#include "data/save_format.h"
#include "tests/core/fixtures.h"
#include "tests/core/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <string>
#include <vector>

namespace sg8 {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// The reason given for a file held by another process; tests look for it as a substring because
// the full message also names the file and the step.
constexpr std::string_view kInUse = "文件正被占用——游戏是否正在运行？";

// Copies the view into a std::string first, so a literal can be passed where a ByteString is
// expected.
ByteString bytes(std::string_view s)
{
    return ByteString(std::string(s));
}

std::string contentsOf(const fs::path& path)
{
    // Gives the file's bytes as a std::string so they compare directly with literals and with
    // other contents.
    return readWholeFile(path).bytes();
}

/// The names in a folder as the file system holds them (UTF-16), sorted.
std::vector<std::wstring> wideNames(const fs::path& folder)
{
    std::vector<std::wstring> names;
    // filename().wstring() keeps the name as the file system stores it, with no code page
    // conversion; sorting is needed because directory_iterator gives no fixed order.
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().wstring());
    std::sort(names.begin(), names.end());
    return names;
}

/// A handle that another program (the game) holds on a file while it lives.
class HeldOpen {
public:
    // OPEN_EXISTING needs the file to be there already. `share` decides which of the save's opens,
    // renames and deletes Windows refuses while this handle lives. If the open fails, handle_ is
    // INVALID_HANDLE_VALUE and valid() returns false.
    HeldOpen(const fs::path& path, DWORD share)
        : handle_(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    // Not copyable, so the handle is closed once only, by the one owner.
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    ~HeldOpen()
    {
        if (valid()) CloseHandle(handle_);
    }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

/// Fails every operation of one step with a Windows error code while it lives.
class FailStep {
public:
    FailStep(IoStep step, DWORD code)
    {
        // The injector is asked about each step and returns the code, as an int, for the chosen
        // step and 0 for every other step.
        setFaultInjector([step, code](IoStep asked) { return asked == step ? static_cast<int>(code) : 0; });
    }
    FailStep(const FailStep&) = delete;
    FailStep& operator=(const FailStep&) = delete;
    // An empty function removes the injector, so later file operations in the same process run
    // unhindered.
    ~FailStep() { setFaultInjector({}); }
};

TEST(WindowsSave, WritesIntoAFolderAndAFileWithChineseNames)
{
    TempFolder root;
    const fs::path folder = root.path() / pathFromUtf8("三国群英传8 存档");
    ASSERT_TRUE(fs::create_directory(folder));
    const fs::path file = folder / pathFromUtf8("自创武将.bytes");

    GeneralList generals{testing::distinctGeneral(1), testing::distinctGeneral(2)};
    // The file does not exist yet, so this first save reports originalMissing and has no earlier
    // version to back up.
    const Result<SaveOutcome> first = saveGeneralsTo(file, generals, 7, Backup::Yes);
    ASSERT_TRUE(first) << first.error().message;
    EXPECT_TRUE(first->originalMissing);
    const std::string firstBytes = contentsOf(file);

    // Changing an id makes the second save write different bytes, so the .bak can only match
    // firstBytes if it holds the earlier version.
    generals[1].id = 4242;
    const Result<SaveOutcome> second = saveGeneralsTo(file, generals, 7, Backup::Yes);
    ASSERT_TRUE(second) << second.error().message;
    EXPECT_TRUE(second->backupMade);

    // The names on disk are the characters themselves, not a code page's rendering of their bytes.
    EXPECT_EQ(wideNames(folder), (std::vector<std::wstring>{L"自创武将.bytes", L"自创武将.bytes.bak"}));
    EXPECT_EQ(contentsOf(folder / L"自创武将.bytes.bak"), firstBytes);
    // The path makes a round trip through UTF-8, which tests the conversion in both directions
    // before loading.
    const Result<LoadedFile> loaded = loadSaveFile(pathFromUtf8(pathToUtf8(file)));
    ASSERT_TRUE(loaded) << loaded.error().message;
    EXPECT_EQ(loaded->generals, generals);
}

FILETIME writeTimeOf(const fs::path& path)
{
    FILETIME written{};
    // Only attribute access with every share flag, so the time can be read while another handle
    // holds the file; on failure the zeroed FILETIME is returned.
    HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        GetFileTime(file, nullptr, nullptr, &written);
        CloseHandle(file);
    }
    return written;
}

bool setWriteTime(const fs::path& path, const FILETIME& written)
{
    // Null creation and access times leave those unchanged; false when the open or SetFileTime
    // fails.
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool set = SetFileTime(file, nullptr, nullptr, &written) != 0;
    CloseHandle(file);
    return set;
}

// FAT and exFAT drives keep times to 2 seconds: the game's same-size version,
// written within that tick, has the loaded file's size and time. The changed-file
// check and the save tell it by its contents and leave it in place.
TEST(WindowsSave, AVersionOfTheSameSizeAndTimeIsNotOverwritten)
{
    TempFolder folder;
    const fs::path file = folder.path() / pathFromUtf8("自创武将.bytes");
    const GeneralList generals{testing::distinctGeneral(1), testing::distinctGeneral(2)};
    ASSERT_TRUE(replaceFile(file, encodeSaveFile(generals, 0)));
    // The time is taken right after the write, before loading, so the loaded identity holds this
    // time.
    const FILETIME loadedTime = writeTimeOf(file);
    const Result<LoadedFile> load = loadSaveFile(file);
    ASSERT_TRUE(load && load->identity);

    // With only the trailing value different, the size stays the same; putting the loaded time
    // back below means size and time alone cannot reveal the change.
    const ByteString byTheGame = encodeSaveFile(generals, 5);  // another trailing value, the same size
    ASSERT_TRUE(writeWholeFile(file, {byTheGame}));
    ASSERT_TRUE(setWriteTime(file, loadedTime));
    // Guards the precondition: if the time could not be restored, the test would not exercise the
    // same-time case.
    ASSERT_EQ(fileStamp(file).modified, load->identity->modified) << "the time is the loaded one";

    // With size and time equal, only the contents can show the change.
    EXPECT_TRUE(fileChangedSince(file, *load->identity));
    const Result<SaveOutcome> saved =
        saveGeneralsTo(file, {testing::distinctGeneral(9)}, 0, Backup::No, load->identity);
    ASSERT_FALSE(saved);
    EXPECT_TRUE(isFileChangedError(saved.error())) << saved.error().message;
    EXPECT_EQ(contentsOf(file), byTheGame.bytes());
}

TEST(WindowsSave, AFileHeldOpenByTheGameIsToldAndLeftIntact)
{
    struct Case {
        const char* name;
        DWORD share;     // what the other program lets others do with the file
        Backup backup;
        bool backupMade; // the backup reads the file, so it can be made when reading is shared
    } cases[] = {
        {"not shared at all, no backup", 0, Backup::No, false},
        {"not shared at all, with backup", 0, Backup::Yes, false},
        {"shared for reading only", FILE_SHARE_READ, Backup::No, false},
        {"shared for reading and writing but not deleting, with backup", FILE_SHARE_READ | FILE_SHARE_WRITE,
         Backup::Yes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder.path() / pathFromUtf8("存档.bytes");
        ASSERT_TRUE(replaceFile(file, bytes("old")));
        // Starts as a success value and is overwritten inside the block.
        Result<SaveOutcome> saved = SaveOutcome{};
        {
            // The handle is closed at the end of the block, so the contents and names below are
            // read after the other program has let go.
            HeldOpen game(file, c.share);
            ASSERT_TRUE(game.valid());
            saved = saveGeneralsTo(file, {testing::distinctGeneral(1)}, 7, c.backup);
        }
        ASSERT_FALSE(saved);
        EXPECT_NE(saved.error().message.find(kInUse), std::string::npos) << saved.error().message;
        EXPECT_EQ(contentsOf(file), "old");
        std::vector<std::wstring> expected{L"存档.bytes"};
        if (c.backupMade) expected.push_back(L"存档.bytes.bak");
        EXPECT_EQ(wideNames(folder.path()), expected);
    }
}

// An antivirus or an indexer holds the file for a moment: the replace waits a
// little, then goes through.
TEST(WindowsSave, AFileHeldForAMomentIsReplacedOnceItIsLetGo)
{
    TempFolder folder;
    const fs::path file = folder.path() / pathFromUtf8("存档.bytes");
    ASSERT_TRUE(replaceFile(file, bytes("old")));
    // Held through a unique_ptr so the other thread can close the handle with reset() after 150
    // ms; replaceFile has to keep retrying for longer than that to succeed.
    auto game = std::make_unique<HeldOpen>(file, 0);
    ASSERT_TRUE(game->valid());
    std::thread letGo([&] {
        Sleep(150);
        game.reset();
    });
    const Status replaced = replaceFile(file, bytes("new"));
    // Joined before the assertions, because a failed ASSERT returns early and destroying a
    // joinable std::thread calls std::terminate.
    letGo.join();
    ASSERT_TRUE(replaced) << replaced.error().message;
    EXPECT_EQ(contentsOf(file), "new");
    EXPECT_EQ(wideNames(folder.path()), std::vector<std::wstring>{L"存档.bytes"});
}

// sg8gen export -o NUL: a device is written into, never replaced by a file.
TEST(WindowsSave, ADeviceIsWrittenIntoAsItIs)
{
    // NUL is a device, so the replace writes into it instead of renaming a temporary file over it.
    const Status written = replaceFile(L"NUL", bytes("anything"));
    EXPECT_TRUE(written) << written.error().message;
}

TEST(WindowsSave, ALockedBackupStopsTheSaveBeforeTheFileIsTouched)
{
    TempFolder folder;
    const fs::path file = folder.path() / pathFromUtf8("存档.bytes");
    ASSERT_TRUE(replaceFile(file, bytes("old")));
    // An existing backup is held with no sharing, so making the new backup fails; both files must
    // keep their old contents and names.
    ASSERT_TRUE(replaceFile(backupPathFor(file), bytes("older")));
    HeldOpen viewer(backupPathFor(file), 0);
    ASSERT_TRUE(viewer.valid());

    const Result<SaveOutcome> saved = saveGeneralsTo(file, {testing::distinctGeneral(1)}, 7, Backup::Yes);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().step, Step::Backup);
    EXPECT_NE(saved.error().message.find(kInUse), std::string::npos) << saved.error().message;
    EXPECT_EQ(contentsOf(file), "old");
    EXPECT_EQ(wideNames(folder.path()), (std::vector<std::wstring>{L"存档.bytes", L"存档.bytes.bak"}));
}

TEST(WindowsSave, AReadOnlyFileIsRefusedAndLeftIntact)
{
    TempFolder folder;
    const fs::path file = folder / "a.bytes";
    ASSERT_TRUE(replaceFile(file, bytes("old")));
    // The read-only attribute makes the final rename fail, as the step check below shows.
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));

    const Result<SaveOutcome> saved = saveGeneralsTo(file, {testing::distinctGeneral(1)}, 7, Backup::No);
    // Cleared before any assertion can return, so the file stays deletable and TempFolder can
    // remove it.
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().step, IoStep::Rename);
    EXPECT_NE(saved.error().message.find("无法写入“a.bytes”：文件是只读的"), std::string::npos) << saved.error().message;
    EXPECT_EQ(contentsOf(file), "old");
    EXPECT_EQ(wideNames(folder.path()), std::vector<std::wstring>{L"a.bytes"});
}

// The common causes in Chinese, anything else in the system's own words; the save
// file by its name, never the temporary file's.
TEST(WindowsFileLayer, AFailureAtAnyStepSaysWhyAndLeavesNoTemporaryFile)
{
    struct Case {
        IoStep step;
        DWORD code;
        const char* says;  // the reason in Chinese; nullptr: the system's own words
    } cases[] = {
        {IoStep::CreateTemporary, ERROR_ACCESS_DENIED, "没有访问权限"},
        {IoStep::CreateTemporary, ERROR_PATH_NOT_FOUND, "找不到该文件或它所在的文件夹"},
        {IoStep::CreateTemporary, ERROR_FILENAME_EXCED_RANGE, "路径太长"},
        {IoStep::CreateTemporary, ERROR_WRITE_PROTECT, "所在的磁盘或分区是只读的"},
        {IoStep::Write, ERROR_DISK_FULL, "磁盘空间不足"},
        {IoStep::Flush, ERROR_WRITE_FAULT, nullptr},
        {IoStep::Close, ERROR_HANDLE_DISK_FULL, "磁盘空间不足"},
        {IoStep::Rename, ERROR_SHARING_VIOLATION, "文件正被占用——游戏是否正在运行？"},
        {IoStep::Rename, ERROR_LOCK_VIOLATION, "文件正被占用——游戏是否正在运行？"},
    };
    for (const Case& c : cases) {
        // The trace names the step and the numeric code, so a failing case can be found among the
        // nine.
        SCOPED_TRACE(std::string(stepName(c.step)) + " " + std::to_string(c.code));
        TempFolder folder;
        const fs::path file = folder.path() / pathFromUtf8("存档.bytes");
        ASSERT_TRUE(replaceFile(file, bytes("old")));
        Status failed;
        {
            // Scoped so the injector is gone before the file is read back below.
            FailStep fail(c.step, c.code);
            failed = replaceFile(file, bytes("new"));
        }
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().step, c.step);
        const std::string& message = failed.error().message;
        // Each message ends with the step at which it failed, in parentheses.
        const std::string doing = "（" + std::string(stepName(c.step)) + "时出错）";
        if (c.says) {
            EXPECT_EQ(message, "无法写入“存档.bytes”：" + std::string(c.says) + doing);
        } else {
            // rfind at position 0 checks the prefix only; the system's wording after it differs
            // from one installation to another.
            EXPECT_EQ(message.rfind("无法写入“存档.bytes”：系统报告：", 0), 0u) << message;
            EXPECT_EQ(message.find("系统错误代码"), std::string::npos) << message;
        }
        EXPECT_EQ(contentsOf(file), "old");
        // Only the save file remains, so no temporary file outlived the failed step.
        EXPECT_EQ(wideNames(folder.path()), std::vector<std::wstring>{L"存档.bytes"});
    }
}

TEST(WindowsFileLayer, ReadingAFileHeldWithoutSharingIsTold)
{
    TempFolder folder;
    const fs::path file = folder.path() / pathFromUtf8("存档.bytes");
    ASSERT_TRUE(replaceFile(file, bytes("old")));
    // Held with no sharing, so even opening the file for reading is refused; the error has to name
    // the file and the in-use reason.
    HeldOpen game(file, 0);
    ASSERT_TRUE(game.valid());
    const Result<ByteString> read = readFile(file);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().step, IoStep::OpenForReading);
    EXPECT_NE(read.error().message.find(kInUse), std::string::npos) << read.error().message;
    EXPECT_NE(read.error().message.find("存档.bytes"), std::string::npos) << read.error().message;
}

}  // namespace
}  // namespace sg8
