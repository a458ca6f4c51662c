/*
 * Runs the sg8gen program as a child process in temporary folders and checks its backup history:
 * backups lists the files that set replaced, newest first, and restore brings one back while
 * keeping the file it replaces. A restore that can't be done, and a history folder given as a
 * relative path, must each exit 1 and leave the folder as it was. tableRows splits the
 * tab-separated listing so that cells can be compared with file sizes and contents. On Linux, one
 * test stops sg8gen between its read and its save with inotify and SIGSTOP, changes the file, and
 * expects the save to be refused.
 */
#include "data/backup_history.h"
#include "data/file_io.h"
#include "data/save_format.h"
#include "tests/cli/sg8gen_process.h"
#include "tests/core/history_sandbox.h"

#include <gtest/gtest.h>

#include <sstream>

#ifdef __linux__
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

// The forked child passes this to execve, so sg8gen runs with the test's own environment.
extern char** environ;
#endif

namespace sg8::testing {
namespace {

// This is the exact first line that backups prints. An empty history prints only this line.
const std::string kHeader = "时间\t武将数\t大小（字节）\t路径\n";

// Skips the first line as the header and splits each later line at tabs into cells.
std::vector<std::vector<std::string>> tableRows(const std::string& out)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        std::string cell;
        while (std::getline(fields, cell, '\t')) cells.push_back(cell);
        // getline drops a trailing empty field, so it is added back here. For example, "x\ty\t"
        // gives the three cells "x", "y" and "", not two.
        if (!line.empty() && line.back() == '\t') cells.emplace_back();
        rows.push_back(cells);
    }
    return rows;
}

// Gives count generals with ids 100, 101 and so on, each with lifespan 1. Setting lifespan to 2,
// then 3, then 4 therefore changes every general each time, and each set replaces the file once.
GeneralList generalsWithLifespans(std::size_t count)
{
    GeneralList generals(count);
    for (std::size_t i = 0; i < count; ++i) {
        generals[i].id = static_cast<std::int32_t>(100 + i);
        generals[i].lifespan = 1;
    }
    return generals;
}

// Three sets, three versions; backups lists them newest first and restore brings
// back each, keeping the file it replaces.
TEST(Backups, ListsEveryReplacedFileAndRestoreBringsEachBack)
{
    TempFolder folder;
    const std::filesystem::path file = folder / "a.bytes";
    // Before any set, the history is empty: exit code 0 and only the header.
    const Outcome empty = sg8gen(folder, {"backups", "a.bytes"});
    EXPECT_EQ(empty.exitCode, 0) << empty.err;
    EXPECT_EQ(empty.out, kHeader);

    writeBytes(file, encodeSaveFile(generalsWithLifespans(2), 0).bytes());
    // contents[0] is the first file and contents[k] is the file after the k-th set. The three sets
    // replace contents[0] to contents[2], so those three are what the history should hold.
    std::vector<std::string> contents = {fileBytes(file)};
    for (int value = 2; value <= 4; ++value) {
        const Outcome set = sg8gen(folder, {"set", "a.bytes", "--all", "lifespan=" + std::to_string(value)});
        ASSERT_EQ(set.exitCode, 0) << set.err;
        EXPECT_NE(set.out.find("备份历史"), std::string::npos) << set.out;
        contents.push_back(fileBytes(file));
    }

    const Outcome listed = sg8gen(folder, {"backups", "a.bytes"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    ASSERT_EQ(listed.out.rfind(kHeader, 0), 0u) << listed.out;
    const auto rows = tableRows(listed.out);
    ASSERT_EQ(rows.size(), 3u) << listed.out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(rows[i].size(), 4u);
        // Each time cell is 19 characters long: a date and a time of day to the second.
        EXPECT_EQ(rows[i][0].size(), 19u) << rows[i][0];  // 2026-12-11 15:30:12
        EXPECT_EQ(rows[i][1], "2");
        // The rows are newest first. Row 0 holds contents[2], the file the third set replaced, and
        // row 2 holds contents[0]. The size cell is that file's byte count.
        EXPECT_EQ(rows[i][2], std::to_string(contents[2 - i].size()));
        // The path cell is read as UTF-8 and must name a file that holds exactly those bytes.
        EXPECT_EQ(fileBytes(pathFromUtf8(rows[i][3])), contents[2 - i]);
    }

    // restore without --from takes the newest version; each --from brings back its own.
    const Outcome newest = sg8gen(folder, {"restore", "a.bytes"});
    ASSERT_EQ(newest.exitCode, 0) << newest.err;
    // With no --from, restore brought back contents[2], the version the last set replaced.
    EXPECT_EQ(fileBytes(file), contents[2]);
    // The rows were read before any restore, so each listed path must still be readable after
    // restores add new versions. After each restore, the newest history entry must be the file
    // that the restore replaced.
    for (const auto& row : rows) {
        const std::string before = fileBytes(file);
        const Outcome restored = sg8gen(folder, {"restore", "a.bytes", "--from", row[3]});
        ASSERT_EQ(restored.exitCode, 0) << restored.err;
        EXPECT_EQ(fileBytes(file), fileBytes(pathFromUtf8(row[3])));
        EXPECT_EQ(fileBytes(listBackupVersions(file).front().path), before) << "the replaced file was kept";
    }
}

TEST(Backups, ARestoreThatCantBeDoneExitsOneAndWritesNothing)
{
    TempFolder folder;
    const std::filesystem::path file = folder / "a.bytes";
    writeBytes(file, encodeSaveFile(generalsWithLifespans(1), 0).bytes());
    // This file starts as a PNG picture does, so it is not a save file.
    writeBytes(folder / "picture.png", "\x89PNG\r\n\x1a\n");
    // These are the first 40 bytes of a valid save file, so the file is cut off.
    writeBytes(folder / "short.bytes", encodeSaveFile(generalsWithLifespans(1), 0).bytes().substr(0, 40));
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* says;
    } cases[] = {
        {"no history yet", {"restore", "a.bytes"}, "没有备份历史"},
        {"a picture", {"restore", "a.bytes", "--from", "picture.png"}, "picture.png"},
        {"a cut-off save file", {"restore", "a.bytes", "--from", "short.bytes"}, "short.bytes"},
        {"a missing file", {"restore", "a.bytes", "--from", "gone.bytes"}, "gone.bytes"},
    };
    // The snapshot is taken once. Every case must leave the folder exactly as it was and the
    // history still empty, so a failed restore doesn't even keep a backup. Its error names the
    // cause and says that nothing was written.
    const auto before = snapshot(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = sg8gen(folder, c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("未写入任何文件"), std::string::npos) << run.err;
        EXPECT_EQ(snapshot(folder), before);
        EXPECT_TRUE(listBackupVersions(file).empty());
    }
}

// A relative SG8GEN_BACKUP_DIR would be another history in every folder: both
// commands that use the history refuse it, naming the variable, and write nothing.
TEST(Backups, ARelativeHistoryFolderIsRefused)
{
    TempFolder folder;
    writeBytes(folder / "a.bytes", encodeSaveFile(generalsWithLifespans(1), 0).bytes());
    // The override's value, history-here, must come back in each message as not an absolute path.
    // The message must also name SG8GEN_BACKUP_DIR.
    BackupRootOverride relative{"history-here"};
    // Because the folder must be unchanged afterwards, set is refused before it writes a.bytes,
    // not only before it keeps a backup.
    const auto before = snapshot(folder);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"backups", "a.bytes"}, {"restore", "a.bytes"}, {"set", "a.bytes", "--all", "lifespan=2"}}) {
        SCOPED_TRACE(arguments.front());
        const Outcome run = sg8gen(folder, arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("SG8GEN_BACKUP_DIR"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("“history-here”不是绝对路径"), std::string::npos) << run.err;
        EXPECT_EQ(snapshot(folder), before);
    }
}

#ifndef _WIN32  // names with a line break can't be made on Windows
// A path with a line break or a tab stays one cell of one row: quoted, escaped.
TEST(Backups, APathWithALineBreakIsQuotedOnItsRow)
{
    TempFolder folder;
    // The name holds a line break, a tab, a double quote and a backslash.
    const std::string name = "a\nb\t\"c\\.bytes";
    writeBytes(folder / name, encodeSaveFile(generalsWithLifespans(1), 0).bytes());
    ASSERT_EQ(sg8gen(folder, {"set", name, "--all", "lifespan=2"}).exitCode, 0);
    const Outcome listed = sg8gen(folder, {"backups", name});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    const auto rows = tableRows(listed.out);
    ASSERT_EQ(rows.size(), 1u) << listed.out;
    ASSERT_EQ(rows[0].size(), 4u) << listed.out;
    const std::string& cell = rows[0][3];
    EXPECT_EQ(cell.front(), '"');
    EXPECT_EQ(cell.back(), '"');
    // Each of these characters appears as a backslash escape inside the double-quoted cell. As a
    // result, tableRows still sees one row of four cells.
    EXPECT_NE(cell.find("a\\nb\\t\\\"c\\\\.bytes"), std::string::npos) << cell;
    // The help for backups mentions double quotes (双引号), which describes this quoting.
    const std::string help = sg8gen(folder, {"backups", "--help"}).out;
    EXPECT_NE(help.find("双引号"), std::string::npos) << help;
}
#endif

#ifdef __linux__
// Whether an inotify queue holds an event of this kind; it is emptied.
bool drainHolds(int watch, std::uint32_t kind)
{
    // The descriptor is non-blocking, so read returns -1 once the queue is empty, and that ends
    // the loop. Each event takes its fixed header plus len bytes of name, and the walk steps by
    // that. The buffer is aligned for inotify_event so that the cast reads aligned fields. Every
    // event is consumed even after a match, so the next call sees only new events.
    bool seen = false;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            seen = seen || (event->mask & kind) != 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return seen;
}

// The game writes its file while sg8gen works on it. The test watches the file;
// the moment sg8gen has read it, the test stops sg8gen, writes the file as the
// game would and lets sg8gen go on: its save must refuse, leaving the game's file.
// Should sg8gen have opened the file again before it stopped, the try is repeated.
TEST(Backups, AFileChangedBetweenLoadAndWriteIsRefused)
{
    // Large enough that sg8gen takes a while between reading the file and saving.
    GeneralList generals = generalsWithLifespans(20000);
    // loaded is what sg8gen reads. byTheGame is what the test writes while sg8gen is stopped, with
    // lifespan 2. older is the source for restore and import, with lifespan 5. Each command
    // therefore has something to change in loaded.
    const std::string loaded = encodeSaveFile(generals, 0).bytes();
    generals[0].lifespan = 2;
    const std::string byTheGame = encodeSaveFile(generals, 0).bytes();
    generals[0].lifespan = 5;
    const std::string older = encodeSaveFile(generals, 0).bytes();
    const std::vector<std::vector<std::string>> commands = {
        {"set", "a.bytes", "--index", "1", "lifespan=3"},
        {"import", "a.bytes", "--from", "in.csv"},
        {"restore", "a.bytes", "--from", "older.bytes"},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command.front());
        bool tried = false;
        // Each command gets up to 5 tries. A try counts only when sg8gen was stopped before it
        // opened the file a second time.
        for (int attempt = 0; attempt < 5 && !tried; ++attempt) {
            TempFolder folder;
            const std::filesystem::path file = folder / "a.bytes";
            writeBytes(file, loaded);
            writeBytes(folder / "older.bytes", older);
            // in.csv is older.bytes as exported by sg8gen itself. The export runs before the watch
            // exists, so it adds no events.
            writeBytes(folder / "in.csv", sg8gen(folder, {"export", "older.bytes", "--format", "csv"}).out);

            // The watch is non-blocking so that drainHolds can stop when the queue is empty. It
            // watches only opens of a.bytes and closes without writing.
            const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
            ASSERT_GE(watch, 0);
            ASSERT_GE(inotify_add_watch(watch, file.c_str(), IN_OPEN | IN_CLOSE_NOWRITE), 0);

            // The argument vector is built before fork. The child then only calls open, dup2,
            // chdir, execve and _exit. The pointers array ends with the null that execve requires.
            std::vector<std::string> argv = {SG8GEN_PATH};
            argv.insert(argv.end(), command.begin(), command.end());
            std::vector<char*> pointers;
            for (std::string& argument : argv) pointers.push_back(argument.data());
            pointers.push_back(nullptr);
            // Standard error goes to a file beside the temporary folder, not inside it.
            const std::string err = folder.path().string() + ".err";
            const pid_t child = fork();
            if (child == 0) {
                const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                // Every failure in the child leaves through _exit(127), so the test process's
                // destructors and buffers are not run a second time in the child.
                if (errFd < 0 || ::dup2(errFd, 2) < 0 || ::chdir(folder.path().c_str()) != 0) _exit(127);
                ::execve(pointers[0], pointers.data(), environ);
                _exit(127);
            }
            ASSERT_GT(child, 0);
            // Until sg8gen has read the file once.
            for (bool closed = false; !closed;) {
                pollfd ready{watch, POLLIN, 0};
                ASSERT_EQ(poll(&ready, 1, 30000), 1) << "sg8gen never read the file";
                closed = drainHolds(watch, IN_CLOSE_NOWRITE);
            }
            ::kill(child, SIGSTOP);
            int status = 0;
            // WUNTRACED makes waitpid return once the child is actually stopped. From then on, no
            // new event comes from running code.
            ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
            // An open after that first close means sg8gen had already opened the file again, too
            // late for a change to land between load and save. In that case the game's write is
            // skipped and the try is repeated.
            const bool openedAgain = drainHolds(watch, IN_OPEN);
            if (!openedAgain) {
                std::ofstream(file, std::ios::binary | std::ios::trunc) << byTheGame;
                // The modification time is moved 2 seconds forward, so the file differs from the
                // loaded one in its time as well as its bytes.
                std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
            }
            ::kill(child, SIGCONT);
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ::close(watch);
            const std::string message = fileBytes(err);
            std::filesystem::remove(err);
            // A skipped try still waits for the child to exit and removes the error file before
            // moving on.
            if (openedAgain) continue;

            tried = true;
            // sg8gen must exit 1 with 文件已被修改 in its message. It must leave the game's bytes in
            // place and make no a.bytes.bak.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
            EXPECT_NE(message.find("文件已被修改"), std::string::npos) << message;
            EXPECT_TRUE(fileBytes(file) == byTheGame) << "the game's file was replaced";
            EXPECT_FALSE(std::filesystem::exists(folder / "a.bytes.bak"));
        }
        // This fails when sg8gen opened the file again in all 5 tries.
        EXPECT_TRUE(tried) << "sg8gen never stopped between its load and its save";
    }
}
#endif

}  // namespace
}  // namespace sg8::testing
