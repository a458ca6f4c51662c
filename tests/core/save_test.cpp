/*
 * Tests saving a model's generals to its open file. Each test builds files in a temporary folder,
 * gives a Model a path with installFile, calls saveSaveFile with or without a backup, and checks
 * the resulting bytes and folder listing. Expected bytes come from encodeSaveFile with the same
 * generals and trailer value, so the tests compare against the encoder rather than fixed data. A
 * global fault injector can make a chosen I/O step fail, and it must be cleared after each save.
 */
#include "data/file_io.h"
#include "data/load.h"
#include "data/save.h"
#include "tests/core/file_builder.h"
#include "tests/core/fixtures.h"
#include "tests/core/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace sg8 {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

std::string contentsOf(const fs::path& path)
{
    return readWholeFile(path).bytes();
}

// The trailer value is always 7, which is why later tests compare against encodeSaveFile(generals,
// 7).
Model modelAt(const fs::path& path, GeneralList generals)
{
    Model model;
    installFile(model, std::move(generals), 7, path);
    return model;
}

TEST(Save, RefusesWhenNoFileIsOpenAndWritesNothing)
{
    TempFolder folder;
    Model model;
    model.generals = {testing::distinctGeneral(1)};
    // The save runs with the empty folder as working directory, so any write it made to a relative
    // path would show up in folder.names().
    const fs::path before = fs::current_path();
    fs::current_path(folder.path());
    const Result<SaveOutcome> saved = saveSaveFile(model, Backup::Yes);
    // The working directory is restored before any ASSERT can return early and leave the process
    // inside a folder that is about to be deleted.
    fs::current_path(before);
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.error().message.find("没有打开"), std::string::npos);
    EXPECT_TRUE(folder.names().empty());
}

TEST(Save, NoReplacesTheFileAndMakesNoBackup)
{
    TempFolder folder;
    const fs::path file = folder / "a.bytes";
    ASSERT_TRUE(replaceFile(file, ByteString(std::string("old"))));
    Model model = modelAt(file, {testing::distinctGeneral(1)});
    const Result<SaveOutcome> saved = saveSaveFile(model, Backup::No);
    ASSERT_TRUE(saved) << saved.error().message;
    EXPECT_FALSE(saved->backupMade);
    EXPECT_EQ(contentsOf(file), encodeSaveFile(model.generals, 7).bytes());
    // Only the saved file is listed: no .bak and no leftover temporary file.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a.bytes"});
}

TEST(Save, YesKeepsTheOldFileAsBakAndReplacesAnOlderBak)
{
    TempFolder folder;
    const fs::path file = folder / "a.bytes";
    ASSERT_TRUE(replaceFile(file, ByteString(std::string("old"))));
    // The stale backup must be overwritten, not kept beside the new one.
    ASSERT_TRUE(replaceFile(folder / "a.bytes.bak", ByteString(std::string("older"))));
    Model model = modelAt(file, {testing::distinctGeneral(1)});
    const Result<SaveOutcome> saved = saveSaveFile(model, Backup::Yes);
    ASSERT_TRUE(saved) << saved.error().message;
    EXPECT_TRUE(saved->backupMade);
    EXPECT_EQ(contentsOf(folder / "a.bytes.bak"), "old");
    EXPECT_EQ(contentsOf(file), encodeSaveFile(model.generals, 7).bytes());

    // A second save backs up what the first one wrote.
    ASSERT_TRUE(saveSaveFile(model, Backup::Yes));
    // The model is unchanged, so the file the first save wrote equals the current file, and the
    // backup must match it.
    EXPECT_EQ(contentsOf(folder / "a.bytes.bak"), contentsOf(file));
}

TEST(Save, YesWithTheOriginalGoneSavesAndSaysThereWasNothingToBackUp)
{
    TempFolder folder;
    // The path is never created, so the save has no original to copy.
    Model model = modelAt(folder / "gone.bytes", {});
    const Result<SaveOutcome> saved = saveSaveFile(model, Backup::Yes);
    ASSERT_TRUE(saved) << saved.error().message;
    EXPECT_TRUE(saved->originalMissing);
    EXPECT_FALSE(saved->backupMade);
    // With no generals, the encoded file is exactly kEmptyFileSize bytes.
    EXPECT_EQ(contentsOf(folder / "gone.bytes").size(), kEmptyFileSize);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"gone.bytes"});
}

TEST(Save, AnUneditedLoadAndSaveReproducesTheFile)
{
    TempFolder folder;
    const fs::path file = folder / "a.bytes";
    GeneralList generals = {testing::distinctGeneral(1), testing::workedExampleGeneral()};
    generals[0].biography = GeneralText::fromUtf8(ByteString(std::string("한국 😀")));
    // A portrait id of -1 and a trailer value of 255 take the round trip through edge values.
    generals[0].portraitId = -1;
    const ByteString original = encodeSaveFile(generals, 255);
    ASSERT_TRUE(replaceFile(file, original));

    Result<LoadedFile> loaded = loadSaveFile(file);
    ASSERT_TRUE(loaded);
    Model model;
    // The loaded trailer value is installed so the save writes it back unchanged.
    installFile(model, loaded->generals, loaded->trailerValue, file);
    ASSERT_TRUE(saveSaveFile(model, Backup::No));
    EXPECT_EQ(contentsOf(file), original.bytes());
}

TEST(Save, AFailureAtAnyStepLeavesTheOriginalAndNoTemporaryFile)
{
    const IoStep steps[] = {IoStep::OpenForReading, IoStep::Read, IoStep::CreateTemporary, IoStep::Write,
                            IoStep::Flush, IoStep::Close, IoStep::Rename};
    for (Backup backup : {Backup::No, Backup::Yes}) {
        for (IoStep step : steps) {
            SCOPED_TRACE(std::string(stepName(step)) + (backup == Backup::Yes ? " with backup" : ""));
            TempFolder folder;
            const fs::path file = folder / "a.bytes";
            ASSERT_TRUE(replaceFile(file, ByteString(std::string("old"))));
            // The injector fails only the chosen step, with EIO, every time that step is asked
            // for. A result of 0 lets the operation proceed.
            setFaultInjector([step](IoStep asked) { return asked == step ? EIO : 0; });
            Model model = modelAt(file, {testing::distinctGeneral(1)});
            const Result<SaveOutcome> saved = saveSaveFile(model, backup);
            // The injector is cleared before the asserts, because a failing ASSERT would return
            // and leave it active for later tests.
            setFaultInjector({});
            ASSERT_FALSE(saved);
            EXPECT_FALSE(saved.error().message.empty());
            EXPECT_EQ(contentsOf(file), "old");
            // A leftover temporary file would carry ".tmp" in its name.
            for (const std::string& name : folder.names()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        }
    }
}

TEST(Save, ARecordHoldsWhatTheFileWillGetEvenForBytesThatAreNoCharacter)
{
    // A code page text that is no character is turned into UTF-8 when it goes into
    // the record, not when the file is written: what the windows show from the
    // record is what the save writes and what loads back.
    TempFolder folder;
    const fs::path file = folder / "a.bytes";
    CustomGeneral odd;
    odd.surname = Text("\x81");  // a lone lead byte: no character of the code page
    // The UTF-8 form is fixed when the Text is built, so held is what the save is expected to
    // write.
    const std::string held(odd.surname.utf8View());
    EXPECT_NE(held, "\x81");
    EXPECT_FALSE(held.empty());
    Model model = modelAt(file, {odd});
    ASSERT_TRUE(saveSaveFile(model, Backup::No));
    const Result<LoadedFile> back = loadSaveFile(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->generals[0].surname.utf8View(), held);
    // The whole record, not just the surname, compares equal after the round trip.
    EXPECT_EQ(back->generals[0], odd);
}

TEST(Save, TheBackupPathKeepsTheWholeName)
{
    // ".bak" is appended to the full file name rather than replacing the extension.
    EXPECT_EQ(backupPathFor("/x/y.bytes"), fs::path("/x/y.bytes.bak"));
}

}  // namespace
}  // namespace sg8
