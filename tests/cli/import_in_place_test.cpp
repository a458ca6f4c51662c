// An import puts each general it reads in the place of the target's general at
// that position: the review must still name the generals added past the old end
// (by their new ids) and those dropped from it (by their old ids), and the file
// must end up holding exactly the imported generals, longer or shorter.

#include "data/load.h"
#include "data/save_format.h"
#include "tests/cli/sg8gen_process.h"

#include <gtest/gtest.h>

namespace sg8::testing {
namespace {

GeneralList generalsWithIds(std::initializer_list<int> ids)
{
    GeneralList generals;
    for (const int id : ids) {
        CustomGeneral& general = generals.emplace_back();
        general.id = id;
        general.surname = utf8Text("将" + std::to_string(id));
    }
    return generals;
}

TEST(ImportInPlace, LongerAndShorterImportsNameTheGeneralsAddedAndDropped)
{
    struct Case {
        const char* name;
        GeneralList imported;
        const char* format;
        std::vector<std::string> lines;  // each must be in the dry run's output
    };
    const Case cases[] = {
        {"longer, JSON", generalsWithIds({1, 20, 3, 4, 5}), "a.json",
         {"第 2 名武将（ID 2）\tid\t2 → 20\n", "第 4 名武将（ID 4）\t新增\n第 5 名武将（ID 5）\t新增\n",
          "改动了 1 名武将的 2 个字段，新增 2 名武将，结尾值也变了"}},
        {"shorter, CSV", generalsWithIds({1}), "a.csv",
         {"第 2 名武将（ID 2）\t删去\n第 3 名武将（ID 3）\t删去\n", "改动了 0 名武将的 0 个字段，删去 2 名武将"}},
        {"none, JSON", GeneralList(), "a.json",
         {"第 1 名武将（ID 1）\t删去\n", "删去 3 名武将"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        writeBytes(folder / "a.bytes", encodeSaveFile(c.imported, 9).bytes());
        ASSERT_EQ(sg8gen(folder, {"export", "a.bytes", "-o", c.format}).exitCode, 0);
        const std::string target = encodeSaveFile(generalsWithIds({1, 2, 3}), 8).bytes();
        writeBytes(folder / "b.bytes", target);

        const Outcome dryRun = sg8gen(folder, {"import", "b.bytes", "--from", c.format, "--dry-run", "--allow-empty"});
        ASSERT_EQ(dryRun.exitCode, 0) << dryRun.err;
        for (const std::string& line : c.lines) EXPECT_NE(dryRun.out.find(line), std::string::npos) << dryRun.out;
        EXPECT_EQ(fileBytes(folder / "b.bytes"), target);

        const Outcome run = sg8gen(folder, {"import", "b.bytes", "--from", c.format, "--allow-empty"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const Result<LoadedFile> written = loadSaveFile(folder / "b.bytes");
        ASSERT_TRUE(written.ok());
        EXPECT_EQ(written->generals, c.imported);
    }
}

}  // namespace
}  // namespace sg8::testing
