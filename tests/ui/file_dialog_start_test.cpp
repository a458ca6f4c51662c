// Where the main window's open and save-as dialogs start: in the open file's
// folder, also for a file named on the command line relative to the working
// folder; the open dialog with an empty name, save-as with the file's name.

#include "main_window_fixture.h"

using namespace sg8;
using namespace sg8::testing;

namespace {

using FileDialogStartTest = MainWindowFixture;

/// Works in a folder for its lifetime, as a program started there does.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    ~WorkingFolder() { std::filesystem::current_path(before_); }

private:
    std::filesystem::path before_;
};

TEST_F(FileDialogStartTest, BothDialogsStartInTheOpenFilesFolder)
{
    const std::filesystem::path path = fixture("命令行.bytes", {fullGeneral(1)});
    const WorkingFolder here(path.parent_path());
    const std::filesystem::path folder = std::filesystem::current_path();
    // As the command line names it: relative to the working folder.
    ASSERT_TRUE(main_->loadFile(path.filename()));
    ASSERT_TRUE(driver::waitUntil([this] { return !main_->loading(); }));
    ASSERT_EQ(window().listView(kList).rowCount(), 1);

    const struct {
        const char* button;
        std::string name;
    } cases[] = {
        {"按钮1", ""},
        {"按钮_另存为", "命令行.bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        setNextFileName(std::nullopt);
        driver::click(window(), c.button);
        const std::optional<ShownFileDialog> shown = lastFileDialog();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->initialFolder, pathToUtf8(folder));
        EXPECT_EQ(shown->initialFileName, c.name);
    }
}

}  // namespace
