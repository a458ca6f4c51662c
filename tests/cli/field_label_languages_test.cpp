// sg8gen takes a field by its key or by its label in any of the program's
// languages, whichever one it speaks.

#include "data/load.h"
#include "data/save_format.h"
#include "tests/cli/sg8gen_process.h"

#include <gtest/gtest.h>

namespace sg8::testing {
namespace {

TEST(FieldLabelLanguages, SetTakesLabelsOfEveryLanguage)
{
    TempFolder folder;
    writeBytes(folder / "a.bytes", encodeSaveFile(exoticGenerals(), 77).bytes());
    const Outcome run = sg8gen(folder, {"set", "a.bytes", "--index", "1", "Strength=90", "體力=80", "壽命=70",
                                        "intelligence=60", "义理=50", "birthYear=190"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Result<LoadedFile> loaded = loadSaveFile(folder / "a.bytes");
    ASSERT_TRUE(loaded) << loaded.error().message;
    const CustomGeneral& general = loaded->generals[0];
    EXPECT_EQ(general.baseStrength, 90);
    EXPECT_EQ(general.baseStamina, 80);
    EXPECT_EQ(general.lifespan, 70);
    EXPECT_EQ(general.baseIntelligence, 60);
    EXPECT_EQ(general.righteousness, 50);
    EXPECT_EQ(general.birthYear, 190);
}

}  // namespace
}  // namespace sg8::testing
