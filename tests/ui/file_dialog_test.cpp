// What an open or save dialog asks the window system's dialog to show, and how
// the answer comes back, with the test's answer in place of the user's.

#include "data/file_io.h"
#include "data/save_folder.h"
#include "tests/core/history_sandbox.h"
#include "tests/core/temp_folder.h"
#include "toolkit/file_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace sg8 {
namespace {

using testing::TempFolder;

#ifdef _WIN32
constexpr char kHomeVariable[] = "USERPROFILE";
#else
constexpr char kHomeVariable[] = "HOME";
#endif

/// The game's save folder inside a home folder, where the game (or, elsewhere,
/// Steam's Proton prefix) puts it.
std::filesystem::path gameFolderIn(const std::filesystem::path& home)
{
#ifdef _WIN32
    return home / saveFolderInProfile();
#else
    return home / ".steam" / "steam" / "steamapps" / "compatdata" / "1" / "pfx" / "drive_c" / "users" /
           "steamuser" / saveFolderInProfile();
#endif
}

/// Points the user's home folder at a folder of the test's for its lifetime.
class HomeOverride {
public:
    explicit HomeOverride(const std::filesystem::path& home)
    {
#ifdef _WIN32
        if (const wchar_t* before = _wgetenv(L"USERPROFILE")) before_ = before;
#else
        if (const char* before = std::getenv("HOME")) before_ = before;
#endif
        testing::setEnvironment(kHomeVariable, home);
    }
    HomeOverride(const HomeOverride&) = delete;
    HomeOverride& operator=(const HomeOverride&) = delete;
    ~HomeOverride() { testing::setEnvironment(kHomeVariable, before_); }

private:
    std::filesystem::path before_;
};

const FileDialogDesign kDesign{"对话框", "存档文件", "存档文件(*.bytes)|*.bytes|所有文件|*.*|只有名称", "*.bytes"};

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dropUnusedFileNames();
        std::ofstream(folder_ / "存档.bytes") << "x";
    }
    void TearDown() override { EXPECT_EQ(dropUnusedFileNames(), 0u); }

    TempFolder folder_;
};

TEST_F(FileDialogTest, TheRequestCarriesTheDesignTheFoldersAndTheGamesSaveFolder)
{
    // A home with the game's save folder: it is offered as a place.
    TempFolder home;
    const std::filesystem::path saves = gameFolderIn(home.path() / u8"用户");
    std::filesystem::create_directories(saves);
    {
        const HomeOverride override(home.path() / u8"用户");
        FileDialog dialog(kDesign, FileDialog::Mode::Save);
        dialog.setInitialFolder(pathToUtf8(folder_.path()));
        dialog.setFileName("新存档.bytes");
        setNextFileName(std::nullopt);
        EXPECT_FALSE(dialog.show());
        const std::optional<ShownFileDialog> shown = lastFileDialog();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->title, "存档文件");
        // The trailing name without a pattern is no entry.
        EXPECT_EQ(shown->filter, (std::vector<FileFilterEntry>{{"存档文件(*.bytes)", "*.bytes"}, {"所有文件", "*.*"}}));
        EXPECT_EQ(shown->defaultExtension, "bytes");
        EXPECT_EQ(shown->initialFolder, pathToUtf8(folder_.path()));
        EXPECT_EQ(shown->initialFileName, "新存档.bytes");
        EXPECT_EQ(shown->saveFolderPlace, pathToUtf8(saves));
        EXPECT_TRUE(shown->save);
        // Cancel leaves the name as it was.
        EXPECT_EQ(dialog.fileName(), "新存档.bytes");
    }

    // A home without it: no such place, not the home folder in its stead.
    {
        const HomeOverride override(home.path());
        OpenFileDialog dialog(kDesign);
        setNextFileName(std::nullopt);
        EXPECT_FALSE(dialog.show());
        ASSERT_TRUE(lastFileDialog());
        EXPECT_EQ(lastFileDialog()->saveFolderPlace, "");
        EXPECT_FALSE(lastFileDialog()->save);
    }
}

TEST_F(FileDialogTest, TheFileLastChosenOpensInItsOwnFolder)
{
    OpenFileDialog dialog(kDesign);
    dialog.setInitialFolder(pathToUtf8(std::filesystem::temp_directory_path()));
    const std::filesystem::path chosen = folder_ / "存档.bytes";
    setNextFileName(pathToUtf8(chosen));
    ASSERT_TRUE(dialog.show());
    EXPECT_EQ(dialog.fileName(), pathToUtf8(chosen));

    // An open starts with an empty name, so that a typed name is the whole name.
    setNextFileName(std::nullopt);
    EXPECT_FALSE(dialog.show());
    EXPECT_EQ(lastFileDialog()->initialFolder, pathToUtf8(folder_.path()));
    EXPECT_EQ(lastFileDialog()->initialFileName, "");

    // A remembered file whose folder is gone: the initial folder.
    dialog.setFileName(pathToUtf8(folder_ / "不在了" / u8"旧.bytes"));
    setNextFileName(std::nullopt);
    EXPECT_FALSE(dialog.show());
    EXPECT_EQ(lastFileDialog()->initialFolder, pathToUtf8(std::filesystem::temp_directory_path()));
    EXPECT_EQ(lastFileDialog()->initialFileName, "");
}

TEST_F(FileDialogTest, ASaveOffersTheFilesNameInItsFolder)
{
    FileDialog dialog(kDesign, FileDialog::Mode::Save);
    dialog.setInitialFolder(pathToUtf8(std::filesystem::temp_directory_path()));
    const struct {
        std::filesystem::path file;
        std::filesystem::path folder;
    } cases[] = {
        {folder_ / "存档.bytes", folder_.path()},
        {folder_ / "不在了" / u8"旧.bytes", std::filesystem::temp_directory_path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(pathToUtf8(c.file));
        dialog.setFileName(pathToUtf8(c.file));
        setNextFileName(std::nullopt);
        EXPECT_FALSE(dialog.show());
        EXPECT_EQ(lastFileDialog()->initialFolder, pathToUtf8(c.folder));
        EXPECT_EQ(lastFileDialog()->initialFileName, pathToUtf8(c.file.filename()));
    }
}

TEST_F(FileDialogTest, AnswersComeBackAsFullPathsAndWhatTheDialogRefusesIsACancel)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    const std::filesystem::path here = std::filesystem::current_path();
    struct Case {
        bool save;
        std::string answer;
        std::optional<std::filesystem::path> chosen;
    };
    const Case cases[] = {
        {false, "存档.bytes", here / u8"存档.bytes"},  // relative: made absolute
        {false, "没有.bytes", std::nullopt},            // an open needs a file
        {false, ".", std::nullopt},                     // and a folder is none
        {true, "没有.bytes", here / u8"没有.bytes"},  // a save may name a new file
        {true, pathToUtf8(folder_ / "无此文件夹" / u8"新.bytes"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        FileDialog dialog(kDesign, c.save ? FileDialog::Mode::Save : FileDialog::Mode::Open);
        dialog.setFileName("原来.bytes");
        setNextFileName(c.answer);
        EXPECT_EQ(dialog.show(), c.chosen.has_value());
        EXPECT_EQ(dialog.fileName(), c.chosen ? pathToUtf8(*c.chosen) : "原来.bytes");
    }
    std::filesystem::current_path(before);
}

}  // namespace
}  // namespace sg8
