// sg8gen beside other writers and with files that aren't what they seem: two
// set commands on one file at once, named pipes and devices, a name that starts
// with "-", a restore after a refused save.
#include "data/backup_history.h"
#include "data/file_io.h"
#include "data/load.h"
#include "data/save_format.h"
#include "tests/cli/sg8gen_process.h"
#include "tests/core/fixtures.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace sg8::testing {
namespace {

GeneralList threeGenerals()
{
    GeneralList generals;
    for (int i = 0; i < 3; ++i) generals.push_back(distinctGeneral(i));
    return generals;
}

std::int32_t lifespanOf(const std::filesystem::path& file, std::size_t index)
{
    const Result<LoadedFile> loaded = loadSaveFile(file);
    return loaded ? loaded->generals.at(index).lifespan : -1;
}

// Two set commands on one file at once: either both edits end up in the file, or
// the one that lost the race says so with exit 1; never two successes with an
// edit lost. Every version the file had is in the file or its history.
TEST(Sharing, TwoSetCommandsAtOnceNeverBothSucceedWithAnEditLost)
{
    const std::string original = encodeSaveFile(threeGenerals(), 0).bytes();
    int refusals = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempFolder folder;
        TempFolder otherFolder;  // each run keeps its output beside its own working folder
        const std::filesystem::path file = folder / "a.bytes";
        writeBytes(file, original);
        const std::string path = pathToUtf8(file);
        auto first = std::async(std::launch::async,
                                [&] { return sg8gen(folder, {"set", "--index", "1", path, "lifespan=111"}); });
        auto second = std::async(std::launch::async,
                                 [&] { return sg8gen(otherFolder, {"set", "--index", "2", path, "lifespan=222"}); });
        const Outcome one = first.get();
        const Outcome two = second.get();
        ASSERT_TRUE(one.exitCode == 0 || one.exitCode == 1) << one.err;
        ASSERT_TRUE(two.exitCode == 0 || two.exitCode == 1) << two.err;
        ASSERT_FALSE(one.exitCode == 1 && two.exitCode == 1) << one.err << two.err;
        if (one.exitCode == 0) {
            EXPECT_EQ(lifespanOf(file, 0), 111) << two.err;
        }
        if (two.exitCode == 0) {
            EXPECT_EQ(lifespanOf(file, 1), 222) << one.err;
        }
        for (const Outcome* refused : {&one, &two}) {
            if (refused->exitCode == 0) continue;
            ++refusals;
            EXPECT_NE(refused->err.find("a.bytes"), std::string::npos) << refused->err;
        }
        // The original is in the history whatever happened.
        bool originalKept = false;
        for (const BackupVersion& version : listBackupVersions(file)) {
            originalKept = originalKept || fileBytes(version.path) == original;
        }
        EXPECT_TRUE(originalKept);
    }
    std::printf("two set commands at once: %d of 12 rounds had one refuse\n", refusals);
}

TEST(Sharing, AFileNameStartingWithADashComesAfterTheDoubleDashInEitherPlace)
{
    TempFolder folder;
    const std::filesystem::path file = folder / "-lead.bytes";
    writeBytes(file, encodeSaveFile(threeGenerals(), 0).bytes());
    const std::vector<std::vector<std::string>> commands = {
        {"set", "--index", "3", "--", "-lead.bytes", "lifespan=63"},
        {"set", "--index", "3", "lifespan=64", "--", "-lead.bytes"},
    };
    std::int32_t expected = 63;
    for (const std::vector<std::string>& command : commands) {
        const Outcome run = sg8gen(folder, command);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(lifespanOf(file, 2), expected++);
    }
}

// After a refused save the newest version is the file itself: restore takes the
// newest one that differs, and says so when none does.
TEST(Sharing, RestoreTakesTheNewestVersionThatDiffersFromTheFile)
{
    TempFolder folder;
    const std::filesystem::path file = folder / "a.bytes";
    const std::string original = encodeSaveFile(threeGenerals(), 0).bytes();
    writeBytes(file, original);
    ASSERT_EQ(sg8gen(folder, {"set", "--index", "1", "a.bytes", "lifespan=70"}).exitCode, 0);
    const std::string edited = fileBytes(file);
    // A version equal to the file now stands newest (a save that was refused after keeping it).
    ASSERT_TRUE(keepBackupVersion(file, ByteString(edited)));

    const Outcome restored = sg8gen(folder, {"restore", "a.bytes"});
    EXPECT_EQ(restored.exitCode, 0) << restored.err;
    EXPECT_EQ(fileBytes(file), original);

    // Every version holds what the file holds now: nothing to restore.
    TempFolder alone;
    writeBytes(alone / "b.bytes", original);
    ASSERT_TRUE(keepBackupVersion(alone / "b.bytes", ByteString(original)));
    const auto before = snapshot(alone);
    const Outcome nothing = sg8gen(alone, {"restore", "b.bytes"});
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_NE(nothing.err.find("都与 b.bytes 现在的内容相同"), std::string::npos) << nothing.err;
    EXPECT_EQ(snapshot(alone), before);
}

#ifndef _WIN32
// A named pipe or a device given as the save gives a clear error at once, never a
// wait or a growing allocation; export writes into one and leaves the node.
TEST(Sharing, SpecialFilesAreRefusedAtOnceAndExportWritesIntoThem)
{
    TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "pipe.bytes").c_str(), 0600), 0);
    const struct {
        std::vector<std::string> arguments;
        const char* says;
    } cases[] = {
        {{"check", "pipe.bytes"}, "这是命名管道"},
        {{"set", "--index", "1", "pipe.bytes", "lifespan=1"}, "这是命名管道"},
        {{"import", "pipe.bytes", "--from", "pipe.bytes"}, "这是命名管道"},
        {{"check", "/dev/zero"}, "这是设备文件"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1]);
        const Outcome run = sg8gen(folder, c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }

    writeBytes(folder / "a.bytes", encodeSaveFile(threeGenerals(), 0).bytes());
    const Outcome exported = sg8gen(folder, {"export", "a.bytes", "-o", "/dev/null"});
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    struct stat info {};
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}
#endif

}  // namespace
}  // namespace sg8::testing
