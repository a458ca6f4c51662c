/*
 * Tests sg8gen's top-level usage: --version and --help exit 0 and mention the expected text, and
 * each malformed command line exits 2 with a message and leaves the folder's files as they were.
 */
#include "data/save_format.h"
#include "tests/cli/sg8gen_process.h"

#include <gtest/gtest.h>

namespace sg8::testing {
namespace {

TEST(Usage, HelpAndVersionExitZero)
{
    TempFolder folder;
    const Outcome version = sg8gen(folder, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // SG8_VERSION is a string literal, joined to "sg8gen " at compile time.
    EXPECT_EQ(version.out, "sg8gen " SG8_VERSION "\n");

    const Outcome help = sg8gen(folder, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The general help must mention each of these subcommands.
    for (const char* command : {"list", "export", "import", "set", "check"}) {
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    }
    const Outcome exportHelp = sg8gen(folder, {"export", "--help"});
    EXPECT_EQ(exportHelp.exitCode, 0);
    EXPECT_NE(exportHelp.out.find("--format"), std::string::npos);
}

// Every usage error exits 2, says what is wrong and leaves the file alone.
TEST(Usage, ErrorsExitTwoAndWriteNothing)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* says;  // part of standard error
    };
    // Each case must fail on its arguments before any file is read or written. 4294967296 is 2^32,
    // one past the largest 32-bit id.
    const Case cases[] = {
        {"no subcommand", {}, "需要一个子命令"},
        {"unknown subcommand", {"frobnicate"}, "没有子命令 frobnicate（子命令有 list、"},
        {"mistyped subcommand", {"lst", "a.bytes"}, "没有子命令 lst，最接近的是 list。"},
        {"list without a file", {"list"}, "缺少 FILE"},
        {"unknown format", {"export", "a.bytes", "--format", "xml"}, "--format：应为 json 或 csv，却是 xml"},
        {"export over the save itself", {"export", "a.bytes", "-o", "a.bytes"}, "存档文件本身"},
        {"import without --from", {"import", "a.bytes"}, "缺少 --from"},
        {"set without --id or --index", {"set", "a.bytes", "lifespan=1"}, "需要 --all、--id 或 --index 中的一个"},
        {"set with both --id and --index", {"set", "a.bytes", "--id", "1", "--index", "1", "lifespan=1"}, "--all、--id 和 --index 只能用其中一个"},
        {"set with --index 0", {"set", "a.bytes", "--index", "0", "lifespan=1"}, "--index"},
        {"set with an id beyond 32 bits", {"set", "a.bytes", "--id", "4294967296", "lifespan=1"}, "--id"},
        {"set without an assignment", {"set", "a.bytes", "--index", "1"}, "缺少 FIELD=VALUE"},
        {"set with an unknown field", {"set", "a.bytes", "--index", "1", "nickname=x"}, "nickname"},
        {"set without =", {"set", "a.bytes", "--index", "1", "lifespan"}, "lifespan"},
#ifndef _WIN32  // a Windows command line is UTF-16: it can't carry bytes that aren't UTF-8
        {"set with a text that isn't UTF-8", {"set", "a.bytes", "--index", "1", "surname=\xB0\xA1"}, "UTF-8"},
#endif
    };
    TempFolder folder;
    GeneralList generals(1);
    generals[0].id = 1;
    // The save holds one general with id 1, so --index 1 and --id 1 name a real general and each
    // failure comes from the arguments alone.
    writeBytes(folder / "a.bytes", encodeSaveFile(generals, 0).bytes());
    const auto before = snapshot(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = sg8gen(folder, c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // A snapshot equal to the one taken before shows that no file was written, renamed or left
        // behind.
        EXPECT_EQ(snapshot(folder), before);
    }
}

}  // namespace
}  // namespace sg8::testing
