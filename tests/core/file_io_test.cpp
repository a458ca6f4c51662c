/*
 * Tests the helpers that read, write, move, compare and atomically replace whole files, and the
 * Chinese messages they give when a step fails. Each test works inside its own TempFolder, and
 * `folder.names()` checks afterwards that no temporary file was left beside the target. FailStep
 * installs a process-wide fault injector that makes one IoStep report a given errno code, so a
 * failure can be forced at any chosen point of a replace or a read. The injector must be cleared
 * again before the next test, which FailStep's destructor does. The POSIX-only tests cover
 * permission bits, symbolic links, folder syncs and a child process that drops root.
 */
#include "data/file_io.h"
#include "data/load.h"
#include "tests/core/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#else
#include <windows.h>
#endif

namespace sg8 {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// ByteString is built here from a std::string, so the view is copied into one first.
ByteString bytes(std::string_view s)
{
    return ByteString(std::string(s));
}

// readWholeFile gives empty bytes for a missing file or a folder, so this returns "" for those
// rather than failing.
std::string contentsOf(const fs::path& path)
{
    return readWholeFile(path).bytes();
}

/// Fails every operation of one step with `code` while it lives.
class FailStep {
public:
    // The injector answers each step it is asked about: `code` for the chosen step and 0 for every
    // other step, which lets those steps go through normally.
    FailStep(IoStep step, int code)
    {
        setFaultInjector([step, code](IoStep asked) { return asked == step ? code : 0; });
    }
    // Clearing the injector with an empty function keeps the fault from reaching later code; the
    // tests scope a FailStep in braces when they need to read files after the failed call.
    ~FailStep() { setFaultInjector({}); }
};

TEST(WholeFile, ReadsWritesAndMovesAsTheValueOperationsSay)
{
    TempFolder folder;
    const fs::path file = folder / "a.bytes";
    // The pieces are written one after another, and an empty piece adds nothing, so "ab", "" and
    // "c" give "abc".
    EXPECT_TRUE(writeWholeFile(file, {bytes("ab"), ByteString(), bytes("c")}));
    EXPECT_EQ(contentsOf(file), "abc");
    // A single empty piece still truncates the existing file to zero bytes and leaves it in place.
    EXPECT_TRUE(writeWholeFile(file, {ByteString()}));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_FALSE(writeWholeFile(fs::path(), {bytes("x")}));

    EXPECT_TRUE(readWholeFile(folder / "missing").empty());
    // A folder, a missing file and an empty path all read as empty bytes; readFile, tested at the
    // end, is the call that says why a read failed.
    EXPECT_TRUE(readWholeFile(folder.path()).empty());  // a folder reads as nothing
    EXPECT_TRUE(readWholeFile(fs::path()).empty());

    const fs::path target = folder / "b.bytes";
    ASSERT_TRUE(writeWholeFile(file, {bytes("new")}));
    ASSERT_TRUE(writeWholeFile(target, {bytes("old")}));
    // moveFile overwrites an existing target, and the source name is gone afterwards.
    EXPECT_TRUE(moveFile(file, target));
    EXPECT_EQ(contentsOf(target), "new");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(moveFile(folder / "missing", target));
}

TEST(ReplaceFile, WritesANewFileAndReplacesAnOldOne)
{
    TempFolder folder;
    const fs::path file = folder / "存档.bytes";
    EXPECT_TRUE(replaceFile(file, bytes("first")));
    EXPECT_EQ(contentsOf(file), "first");
    EXPECT_TRUE(replaceFile(file, bytes("second")));
    EXPECT_EQ(contentsOf(file), "second");
    // Only the target name is left after two replaces, so the temporary file used by each replace
    // was renamed or removed.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"存档.bytes"});
}

#ifndef _WIN32  // permission bits, symbolic links and folder syncs are POSIX's
TEST(ReplaceFile, KeepsThePermissionBits)
{
    TempFolder folder;
    const fs::path file = folder / "a.bytes";
    ASSERT_TRUE(replaceFile(file, bytes("old")));
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_TRUE(replaceFile(file, bytes("new")));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // Masking with 07777 drops the file-type bits from st_mode, leaving only the permission bits
    // to compare with 0640.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}
#endif

#ifndef _WIN32  // permission bits, symbolic links and folder syncs are POSIX's
TEST(ReplaceFile, RefusesAReadOnlyFileAndLeavesIt)
{
    TempFolder folder;
    const fs::path file = folder / "a.bytes";
    ASSERT_TRUE(replaceFile(file, bytes("old")));
    // With mode 0444 nobody may write, and the replace must refuse before touching the file; the
    // message suggests chmod u+w.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    const Status failed = replaceFile(file, bytes("new"));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message,
              "无法写入“a.bytes”：文件是只读的（所有人都没有写入权限），可用 chmod u+w 取消只读（替换原文件时出错）");
    EXPECT_EQ(contentsOf(file), "old");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a.bytes"});
}

TEST(ReplaceFile, KeepsASymbolicLinkAndReplacesTheFileItNames)
{
    TempFolder folder;
    fs::create_directory(folder / "real");
    const fs::path real = folder / "real" / "a.bytes";
    const fs::path link = folder / "link.bytes";
    ASSERT_TRUE(replaceFile(real, bytes("old")));
    // The link target is relative, so it resolves from the link's own folder to real/a.bytes.
    fs::create_symlink("real/a.bytes", link);

    ASSERT_TRUE(replaceFile(link, bytes("new")));
    // The link must still be a link afterwards: the new bytes go to the file it names, not into a
    // regular file put in the link's place.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contentsOf(real), "new");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"link.bytes", "real"}));
}
#endif

TEST(ReplaceFile, AFailureAtAnyStepBeforeTheRenameLeavesTheTargetAndNoTemporaryFile)
{
    const IoStep steps[] = {IoStep::CreateTemporary, IoStep::Write, IoStep::Flush, IoStep::Close, IoStep::Rename};
    // The steps include Rename as well; a failure at any of them must leave the old contents and
    // no temporary file.
    for (IoStep step : steps) {
        SCOPED_TRACE(stepName(step));
        // A fresh folder for each step keeps names left by one step from hiding or causing a
        // mismatch in the next.
        TempFolder folder;
        const fs::path file = folder / "存档.bytes";
        ASSERT_TRUE(replaceFile(file, bytes("old")));
        Status failed;
        {
            FailStep fail(step, ENOSPC);
            failed = replaceFile(file, bytes("new bytes"));
        }
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().step, step);
        // The save file by its name and the step, never the temporary file's name.
        EXPECT_NE(failed.error().message.find("无法写入“存档.bytes”"), std::string::npos) << failed.error().message;
        EXPECT_NE(failed.error().message.find(stepName(step)), std::string::npos) << failed.error().message;
        // The message names the save file and the failed step, but never the temporary file the
        // user did not choose.
        EXPECT_EQ(failed.error().message.find(".tmp"), std::string::npos) << failed.error().message;
        EXPECT_EQ(contentsOf(file), "old");
        EXPECT_EQ(folder.names(), std::vector<std::string>{"存档.bytes"});
    }
}

TEST(ReplaceFile, WithPiecesWritesThemInOrderAndAFailedProducerReplacesNothing)
{
    TempFolder folder;
    const fs::path file = folder / "存档.bytes";
    // The producer gets a PieceWriter and is called inside the replace; its pieces land in the
    // order written, and an empty piece is allowed.
    ASSERT_TRUE(replaceFileWith(file, [](const PieceWriter& write) {
        for (const char* piece : {"ab", "", "cde"}) write(piece);
        return Status();
    }));
    EXPECT_EQ(contentsOf(file), "abcde");

    Error refused;
    refused.message = "the producer's own reason";
    refused.step = Step::FileChanged;
    // The producer writes half of the new file and then refuses: the replace returns the
    // producer's own error unchanged and keeps the old contents.
    const Status failed = replaceFileWith(file, [&](const PieceWriter& write) -> Status {
        write("half of the new");
        return refused;
    });
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().step, Step::FileChanged);
    EXPECT_EQ(failed.error().message, refused.message);
    EXPECT_EQ(contentsOf(file), "abcde");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"存档.bytes"});

    // A write that fails is the replace's write step, whatever the producer answers.
    Status writeFailed;
    {
        FailStep fail(IoStep::Write, ENOSPC);
        writeFailed = replaceFileWith(file, [](const PieceWriter& write) {
            // Under the injected fault the piece writer itself reports failure; the producer
            // ignores that and returns success, yet the replace still fails with the Write step.
            EXPECT_FALSE(write("new"));
            return Status();
        });
    }
    ASSERT_FALSE(writeFailed);
    EXPECT_EQ(writeFailed.error().step, IoStep::Write);
    EXPECT_EQ(contentsOf(file), "abcde");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"存档.bytes"});
}

#ifndef _WIN32  // errno values; tests/windows has the Windows error codes
TEST(ReplaceFile, SaysTheSystemsReasonInChineseForTheCommonCasesAndItsCodeOtherwise)
{
    const struct {
        int code;
        std::string says;
    } cases[] = {
        {ENOENT, "找不到该文件或它所在的文件夹"},
        {EACCES, "没有访问权限"},
        {EPERM, "没有访问权限"},
        {ENOSPC, "磁盘空间不足"},
        {EDQUOT, "磁盘空间不足"},
        {EBUSY, "文件正被占用——游戏是否正在运行？"},
        {EROFS, "所在的磁盘或分区是只读的"},
        {ENAMETOOLONG, "路径太长"},
        {EIO, "系统错误代码 5"},  // never the system's English words
    };
    TempFolder folder;
    const fs::path file = folder / "a.bytes";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Each errno code is injected at the first step, creating the temporary file, so the
        // message ends with that step's name.
        FailStep fail(IoStep::CreateTemporary, c.code);
        const Status failed = replaceFile(file, bytes("new"));
        ASSERT_FALSE(failed);
        // The message is built as 无法写入“name”：reason（step）; EIO has no Chinese reason, so its text
        // carries the number given in the case.
        EXPECT_EQ(failed.error().message, "无法写入“a.bytes”：" + c.says + "（创建临时文件时出错）");
    }
    // No case got past creating the temporary file, so the folder stays empty: the target never
    // existed.
    EXPECT_EQ(folder.names(), std::vector<std::string>{});
}
#endif

// A temporary file names the process that writes it: a killed save's goes at the
// next save or open in its folder, a running save's never. Names without a
// process (an older save's) go after an hour.
TEST(ReplaceFile, RemovesOnlyTemporariesThatNoRunningSaveOwns)
{
    TempFolder folder;
    const fs::path file = folder / "存档.bytes";
    const auto hoursAgo = [](int hours) { return fs::file_time_type::clock::now() - std::chrono::hours(hours); };
#ifdef _WIN32
    const unsigned long ownId = GetCurrentProcessId();
#else
    const unsigned long ownId = static_cast<unsigned long>(::getpid());
#endif
    char own[16];
    // The own process id is written as eight lowercase hex digits, zero-padded, as in the saver's
    // names; for example, id 4660 becomes "00001234".
    std::snprintf(own, sizeof own, "%08lx", ownId);
    const std::string running = ".sg8-" + std::string(own) + "-0123456789abcdef.tmp";
    const std::string killed = ".sg8-7ffffffe-0123456789abcdef.tmp";  // no system gives a process this id
    const struct {
        std::string name;
        fs::file_time_type written;
        bool removed;
    } files[] = {
        {killed, hoursAgo(0), true},                                 // its process is gone
        {running, hoursAgo(2), false},                               // this process may be writing it
        {".sg8-00000000-0123456789abcdef.tmp", hoursAgo(2), false},  // no process has id 0
        {".sg8-0123456789abcdef.tmp", hoursAgo(2), true},            // an older save's, an hour old
        {".sg8-fedcba9876543210.tmp", hoursAgo(0), false},           // perhaps an older save running now
        {".sg8-0123456789abcdeg.tmp", hoursAgo(2), false},           // not a name the saver makes
        {".sg8-7ffffffe-0123456789abcdeg.tmp", hoursAgo(2), false},
        {".sg8-7ffffffe0123456789abcdef.tmp", hoursAgo(2), false},
        {".sg8-0123.tmp", hoursAgo(2), false},
        {"sg8-0123456789abcdef.tmp", hoursAgo(2), false},
        {".sg8-0123456789abcdef.tmp.bak", hoursAgo(2), false},
        {".存档.bytes.0123456789abcdef.tmp", hoursAgo(2), false},  // someone else's
    };
    // The leftover files and their ages are set up before the save, because the cleanup runs as
    // part of the replace and judges each file by its name and write time.
    for (const auto& f : files) {
        ASSERT_TRUE(writeWholeFile(folder.path() / pathFromUtf8(f.name), {bytes("left over")}));
        fs::last_write_time(folder.path() / pathFromUtf8(f.name), f.written);
    }
    ASSERT_TRUE(replaceFile(file, bytes("new")));

    // Expected names are the target plus every file that must survive, sorted to match the order
    // names() gives.
    std::vector<std::string> expected{"存档.bytes"};
    for (const auto& f : files) {
        if (!f.removed) expected.push_back(f.name);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.names(), expected);
    EXPECT_EQ(contentsOf(file), "new");

    // Opening a file in the folder cleans up too.
    ASSERT_TRUE(writeWholeFile(folder / killed, {bytes("left over")}));
    // "new" is no save file, so the load fails, yet names() must again lack the killed file.
    EXPECT_FALSE(loadSaveFile(file));  // "new" is no save file
    EXPECT_EQ(folder.names(), expected);
}

#ifndef _WIN32  // permission bits, symbolic links and folder syncs are POSIX's
TEST(ReplaceFile, AFailedFolderSyncIsToldButTheNewFileIsInPlace)
{
    TempFolder folder;
    const fs::path file = folder / "a.bytes";
    ASSERT_TRUE(replaceFile(file, bytes("old")));
    // The folder sync comes after the rename, so its failure is reported while the new file is
    // already in place.
    FailStep fail(IoStep::SyncFolder, EIO);
    const Status failed = replaceFile(file, bytes("new"));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().step, IoStep::SyncFolder);
    // rfind with position 0 checks that the message starts with the text "written, but not
    // confirmed on disk".
    EXPECT_EQ(failed.error().message.rfind("“a.bytes”已写入，但系统未能确认它已完全写入磁盘：", 0), 0u)
        << failed.error().message;
    EXPECT_EQ(contentsOf(file), "new");
}
#endif

TEST(ReplaceFile, RefusesAFolderAsTheTarget)
{
    TempFolder folder;
    fs::create_directory(folder / "dir.bytes");
    // A folder with the target's name is refused and stays a folder; it is not replaced by a file.
    EXPECT_FALSE(replaceFile(folder / "dir.bytes", bytes("x")));
    EXPECT_TRUE(fs::is_directory(folder / "dir.bytes"));
}

#ifndef _WIN32
// Root ignores permission bits, so the check runs in a child that drops to an
// unprivileged user; it first makes sure that a plain write there really fails.
// The child works in the folder by relative names, so that the folders above it
// need no permission for that user (and keep their modes).
TEST(ReplaceFile, AFolderThatIsNotWritableLeavesTheTargetAndSaysWhy)
{
    TempFolder folder;
    const fs::path file = folder / "a.bytes";
    ASSERT_TRUE(replaceFile(file, bytes("old")));
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    // The file itself stays writable (0666), and only the folder is read-only (0555), so the
    // failure must come from creating the temporary file in the folder.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Working by relative names from inside the folder means the unprivileged user needs no
        // access to the folders above it.
        if (::chdir(folder.path().c_str()) != 0) ::_exit(9);
        // The group is dropped before the user, because once the user id is no longer root the
        // process can no longer change its group.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
        // Each failed check ends the child with its own exit code from 9 to 14, so the parent's
        // WEXITSTATUS tells which check failed. _exit runs no destructors or exit handlers for the
        // child's copies of the test's objects.
        if (writeWholeFile("probe", {bytes("x")})) ::_exit(11);  // the folder is writable after all
        const Status failed = replaceFile("a.bytes", bytes("new"));
        if (failed) ::_exit(12);
        if (failed.error().step != IoStep::CreateTemporary) ::_exit(13);
        if (failed.error().message.find("没有访问权限") == std::string::npos) ::_exit(14);
        ::_exit(0);
    }
    // The parent waits for the child, and only exit status 0 means every check in the child
    // passed; then the file must still hold "old" with nothing added beside it.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(contentsOf(file), "old");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a.bytes"});
}
#endif

TEST(FileHolds, ComparesAFileWithBytesPieceByPiece)
{
    TempFolder folder;
    std::string big(200000, 'x');  // several pieces of reading
    // Only the last byte differs from the rest, so a mismatch can show only in the final piece
    // read.
    big.back() = 'y';
    ASSERT_TRUE(writeWholeFile(folder / "big", {ByteString(big)}));
    ASSERT_TRUE(writeWholeFile(folder / "empty", {ByteString()}));
    std::string differsInTheLastByte = big;
    differsInTheLastByte.back() = 'x';
    const struct {
        const char* file;
        std::string bytes;
        bool holds;
    } cases[] = {
        {"big", big, true},
        {"big", big.substr(0, big.size() - 1), false},  // the file is longer
        {"big", big + "z", false},                      // the file is shorter
        {"big", differsInTheLastByte, false},
        {"empty", "", true},
        {"empty", "x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.bytes.size()));
        const Result<bool> holds = fileHolds(folder / c.file, c.bytes);
        ASSERT_TRUE(holds) << holds.error().message;
        EXPECT_EQ(holds.value(), c.holds);
    }
    // A missing file gives an error result, not the answer false.
    EXPECT_FALSE(fileHolds(folder / "missing", ""));
}

TEST(ReadFile, SaysWhyAFileCantBeRead)
{
    TempFolder folder;
    const Result<ByteString> missing = readFile(folder / "missing.bytes");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "无法读取“missing.bytes”：找不到该文件或它所在的文件夹（打开文件时出错）");
    fs::create_directory(folder / "文件夹.bytes");
    const Result<ByteString> isFolder = readFile(folder / "文件夹.bytes");
    ASSERT_FALSE(isFolder);
    EXPECT_NE(isFolder.error().message.find("无法读取“文件夹.bytes”：这是文件夹，不是文件"), std::string::npos)
        << isFolder.error().message;
    // Only Read is failed, so the replace that follows still succeeds, and the readFile after it
    // is the call that meets the fault.
    FailStep fail(IoStep::Read, EIO);
    ASSERT_TRUE(replaceFile(folder / "a", bytes("x")));
    EXPECT_FALSE(readFile(folder / "a"));
}

}  // namespace
}  // namespace sg8
