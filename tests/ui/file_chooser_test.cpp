// The program's own open and save dialog, worked as a user works it: what the
// list shows for a folder, going into a folder and back up, choosing a file by
// typing, clicking or double-clicking, the messages for a name that isn't there
// and a file that would be replaced, and the ways to cancel.

#include "data/file_io.h"
#include "tests/core/temp_folder.h"
#include "tests/ui/local_file_time.h"
#include "toolkit/application.h"
#include "toolkit/file_chooser.h"
#include "toolkit/message_box.h"
#include "toolkit/test_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace sg8;
using namespace sg8::testing;

namespace {

// Names of the chooser's controls that many tests drive.
constexpr std::string_view kList = "列表_文件";
constexpr std::string_view kNameBox = "编辑框_文件名";
constexpr std::string_view kFolderBox = "编辑框_文件夹";

class FileChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(folder_ / "资料");
        // Written after create_directory, because the file lies inside that subfolder.
        std::ofstream(inner(), std::ios::binary) << "x";
        // 1025 bytes is shown as "2 KB" in the first test and the empty .txt as "0 KB", so sizes
        // round up to whole KB.
        std::ofstream(folder_ / "存档.bytes", std::ios::binary) << std::string(1025, 'x');
        std::ofstream(folder_ / "other.txt", std::ios::binary);
        // A fixed local time makes the date column of this row comparable exactly. The other files
        // keep their creation time.
        std::filesystem::last_write_time(folder_ / "存档.bytes", fileTimeOfLocal(2026, 12, 13, 14, 5));
        // Drains messages left from earlier work, so each test counts only its own messages.
        takeShownMessages();
    }

    void TearDown() override
    {
        // The chooser is destroyed first. dropUnusedAnswers must then return 0, meaning every
        // answer queued with setNextAnswer was taken by a message.
        chooser_.reset();
        EXPECT_EQ(dropUnusedAnswers(), 0u);
    }

    /// Opens a chooser on the test's folder, or on what `change` makes of the request.
    Window& open(bool save = false, const std::function<void(FileChooserRequest&)>& change = {})
    {
        // Caption, two filters with the .bytes one first, default extension "bytes", the temp
        // folder, an empty string, and the save flag. The first filter is the one applied on open.
        FileChooserRequest request{save ? "另存为" : "打开存档",
                                   {{"存档文件(*.bytes)", "*.bytes"}, {"所有文件", "*.*"}},
                                   "bytes",
                                   pathToUtf8(folder_.path()),
                                   "",
                                   save};
        // `change` edits the request before it is moved into the chooser, which is how tests set
        // the initial file or folder.
        if (change) change(request);
        chooser_ = std::make_unique<FileChooser>(std::move(request));
        chooser_->open();
        // Waits until the window can be found, so callers can drive it immediately.
        EXPECT_TRUE(driver::waitUntil([] { return driver::findWindow("FileChooser") != nullptr; }));
        return chooser_->window();
    }

    bool closed()
    {
        // chooser_ is kept alive after closing, so result() can still be read once the window is
        // hidden.
        return driver::waitUntil([this] { return !chooser_->window().isVisible(); });
    }

    // The four columns follow the headers checked in the first test: name, date, type and size.
    std::vector<std::string> shownRow(int row)
    {
        std::vector<std::string> cells;
        for (int column = 0; column < 4; ++column) {
            cells.push_back(driver::shownCell(chooser_->window(), kList, row, column));
        }
        return cells;
    }

    std::vector<std::string> shownNames()
    {
        std::vector<std::string> names;
        for (int row = 0; row < driver::shownRowCount(chooser_->window(), kList); ++row) {
            names.push_back(driver::shownCell(chooser_->window(), kList, row, 0));
        }
        return names;
    }

    std::string pathOf(const std::string& name) { return pathToUtf8(folder_ / name); }
    std::filesystem::path inner() const { return folder_ / "资料" / pathFromUtf8("内层.bytes"); }

    TempFolder folder_;
    std::unique_ptr<FileChooser> chooser_;
};

// With the .bytes filter only the folder and the .bytes file show, with other.txt hidden. The
// all-files filter brings it back.
TEST_F(FileChooserTest, ListsFoldersFirstThenTheFilesTheFilterLets)
{
    Window& window = open();
    EXPECT_EQ(window.caption(), "打开存档");
    EXPECT_EQ(driver::shownText(window, kFolderBox), pathToUtf8(folder_.path()));
    EXPECT_EQ(driver::shownHeaders(window, kList), (std::vector<std::string>{"名称", "修改日期", "类型", "大小"}));
    EXPECT_EQ(driver::comboItems(window, "列表_文件类型"),
              (std::vector<std::string>{"存档文件(*.bytes)", "所有文件"}));
    EXPECT_EQ(driver::shownText(window, "按钮_确定"), "打开");
    EXPECT_TRUE(driver::waitUntil([&window] { return window.focusedControl() == kNameBox; }));
    ASSERT_EQ(driver::shownRowCount(window, kList), 2);
    EXPECT_EQ(shownRow(0)[0], "资料");
    EXPECT_EQ(shownRow(0)[2], "文件夹");
    EXPECT_EQ(shownRow(0)[3], "");
    EXPECT_EQ(shownRow(1), (std::vector<std::string>{"存档.bytes", "2026/12/13 14:05", "BYTES 文件", "2 KB"}));

    // With all files shown there are 3 rows, and the folder stays first whatever the name order.
    driver::pickItem(window, "列表_文件类型", 1);
    ASSERT_EQ(driver::shownRowCount(window, kList), 3);
    EXPECT_EQ(shownRow(0)[0], "资料");
    // Whether Latin names come before Chinese ones is the system's collation's call.
    const int txt = shownRow(1)[0] == "other.txt" ? 1 : 2;
    // The .txt row's date is compared to itself because its time is not fixed; the next line only
    // requires it to be non-empty. If txt is 2, the .bytes file is row 3 − 2 = 1.
    EXPECT_EQ(shownRow(txt), (std::vector<std::string>{"other.txt", shownRow(txt)[1], "TXT 文件", "0 KB"}));
    EXPECT_FALSE(shownRow(txt)[1].empty());
    EXPECT_EQ(shownRow(3 - txt)[0], "存档.bytes");
    driver::pickItem(window, "列表_文件类型", 0);
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"资料", "存档.bytes"}));
}

// Focus starts in the name box. Eight Tabs visit every listed control once and end back in the
// name box.
TEST_F(FileChooserTest, TabGoesThroughTheControlsInReadingOrder)
{
    Window& window = open();
    ASSERT_TRUE(driver::waitUntil([&window] { return window.focusedControl() == kNameBox; }));
    const std::vector<std::string> order = {"按钮_确定", "列表_文件类型", "按钮_取消", "编辑框_文件夹",
                                            "按钮_向上", "列表_位置", "列表_文件", "编辑框_文件名"};
    std::vector<std::string> visited;
    // One Tab per expected control, recording where focus lands after each press.
    for (std::size_t i = 0; i < order.size(); ++i) {
        driver::pressKey(window, "", "Tab");
        visited.push_back(window.focusedControl());
    }
    EXPECT_EQ(visited, order);
}

// The list grows both ways while the OK button keeps its width and moves right and down.
TEST_F(FileChooserTest, TheListGrowsWithTheWindow)
{
    Window& window = open();
    const driver::Rect list = driver::controlRect(window, kList);
    const driver::Rect ok = driver::controlRect(window, "按钮_确定");
    driver::resizeWindow(window, 900, 600);
    const driver::Rect grownList = driver::controlRect(window, kList);
    const driver::Rect movedOk = driver::controlRect(window, "按钮_确定");
    EXPECT_GT(grownList.width, list.width);
    EXPECT_GT(grownList.height, list.height);
    EXPECT_EQ(movedOk.width, ok.width);
    EXPECT_GT(movedOk.left, ok.left);
    EXPECT_GT(movedOk.top, ok.top);
    // Never below its designed size.
    driver::resizeWindow(window, 300, 200);
    EXPECT_EQ(driver::controlRect(window, kList).width, list.width);
}

// The place list shows nothing until a place is picked. Picking one changes the folder and fills
// the list.
TEST_F(FileChooserTest, APlacePickedIsGoneTo)
{
    Window& window = open();
    const std::vector<std::string> places = driver::comboItems(window, "列表_位置");
    ASSERT_FALSE(places.empty());
    EXPECT_EQ(driver::shownText(window, "列表_位置"), "");
    // The last place is the root of a file system, which holds something.
    driver::pickItem(window, "列表_位置", static_cast<int>(places.size()) - 1);
    EXPECT_EQ(driver::shownText(window, "列表_位置"), places.back());
    EXPECT_NE(driver::shownText(window, kFolderBox), pathToUtf8(folder_.path()));
    EXPECT_GT(driver::shownRowCount(window, kList), 0);
}

// Both ways of going up are tried from the same window. Row 0 is the subfolder, which holds only
// the inner file.
TEST_F(FileChooserTest, IntoAFolderByDoubleClickAndBackUp)
{
    Window& window = open();
    const struct {
        const char* name;
        std::function<void()> goUp;
    } ways[] = {
        {"向上", [&window] { driver::click(window, "按钮_向上"); }},
        {"Backspace in the list", [&window] { driver::pressKey(window, kList, "Backspace"); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // After the first pass the window is back in the start folder, so row 0 is again the
        // subfolder.
        driver::doubleClickRow(window, kList, 0);
        EXPECT_EQ(driver::shownText(window, kFolderBox), pathOf("资料"));
        EXPECT_EQ(shownNames(), std::vector<std::string>{"内层.bytes"});
        way.goUp();
        EXPECT_EQ(driver::shownText(window, kFolderBox), pathToUtf8(folder_.path()));
        EXPECT_EQ(shownNames(), (std::vector<std::string>{"资料", "存档.bytes"}));
        EXPECT_EQ(driver::shownSelectedRow(window, kList), 0);  // the folder just left
    }
    // Enter on a folder row opens it too.
    driver::clickRow(window, kList, 0);
    driver::pressKey(window, kList, "Enter");
    EXPECT_EQ(driver::shownText(window, kFolderBox), pathOf("资料"));
    // Entering a folder does not choose anything, so the window stays open.
    EXPECT_TRUE(window.isVisible());
}

// Each way opens a fresh chooser. Row 1 is the .bytes file under the default filter, row 0 being
// the folder.
TEST_F(FileChooserTest, EachWayOfChoosingAFileGivesItsFullPath)
{
    const struct {
        const char* name;
        std::function<void(Window&)> choose;
    } ways[] = {
        {"typed, 打开", [](Window& w) { driver::typeText(w, kNameBox, "存档.bytes"); driver::click(w, "按钮_确定"); }},
        {"typed, Enter", [](Window& w) { driver::typeText(w, kNameBox, "存档.bytes\n"); }},
        {"clicked, 打开", [](Window& w) { driver::clickRow(w, kList, 1); driver::click(w, "按钮_确定"); }},
        {"double-clicked", [](Window& w) { driver::doubleClickRow(w, kList, 1); }},
        {"Enter in the list", [](Window& w) { driver::clickRow(w, kList, 1); driver::pressKey(w, kList, "Enter"); }},
        {"full path typed", [this](Window& w) { driver::typeText(w, kNameBox, pathOf("存档.bytes") + "\n"); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        Window& window = open();
        way.choose(window);
        // Every way must close the window and return the same full path, even when only the bare
        // name was typed.
        ASSERT_TRUE(closed());
        EXPECT_EQ(chooser_->result(), pathOf("存档.bytes"));
    }
}

// A file row copies its name into the name box.
TEST_F(FileChooserTest, ClickingAFileRowPutsItsNameInTheNameBox)
{
    Window& window = open();
    driver::clickRow(window, kList, 1);
    EXPECT_EQ(driver::shownText(window, kNameBox), "存档.bytes");
    driver::clickRow(window, kList, 0);  // a folder leaves the name alone
    EXPECT_EQ(driver::shownText(window, kNameBox), "存档.bytes");
}

// A typed folder name followed by Enter opens that folder and clears the name box instead of
// choosing it.
TEST_F(FileChooserTest, AFolderNameOpensTheFolderAndAMissingFileIsTold)
{
    Window& window = open();
    driver::typeText(window, kNameBox, "资料\n");
    EXPECT_EQ(driver::shownText(window, kFolderBox), pathOf("资料"));
    EXPECT_EQ(driver::shownText(window, kNameBox), "");
    EXPECT_TRUE(window.isVisible());

    setNextAnswer(MessageResult::Ok);
    driver::typeText(window, kNameBox, "不存在.bytes");
    driver::click(window, "按钮_确定");
    const std::vector<ShownMessage> shown = takeShownMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "找不到文件“不存在.bytes”。请检查文件名后重试。");
    processEvents();
    EXPECT_TRUE(window.isVisible());
    // After the missing-file message the window stays open and nothing is chosen.
    EXPECT_FALSE(chooser_->result().has_value());

    // An empty name does nothing at all.
    driver::selectAllText(window, kNameBox);
    driver::pressKey(window, kNameBox, "Delete");
    driver::click(window, "按钮_确定");
    // An empty name shows no message and leaves the window open.
    EXPECT_TRUE(takeShownMessages().empty());
    processEvents();
    EXPECT_TRUE(window.isVisible());
}

// Each way starts from a typed existing name, so cancelling must discard it and result() stays
// empty.
TEST_F(FileChooserTest, CancelEscapeAndTheCloseBoxChooseNothing)
{
    const struct {
        const char* name;
        std::function<void(Window&)> cancel;
    } ways[] = {
        {"取消", [](Window& w) { driver::click(w, "按钮_取消"); }},
        {"Escape", [](Window& w) { driver::pressKey(w, kNameBox, "Escape"); }},
        {"close box", [](Window& w) { driver::closeWindow(w); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        Window& window = open();
        driver::typeText(window, kNameBox, "存档.bytes");
        way.cancel(window);
        ASSERT_TRUE(closed());
        EXPECT_FALSE(chooser_->result().has_value());
    }
}

// In save mode the OK button reads 保存, and a missing extension is taken from the request's
// default, "bytes".
TEST_F(FileChooserTest, SaveAddsTheExtensionAndAsksBeforeReplacing)
{
    Window& window = open(true);
    EXPECT_EQ(driver::shownText(window, "按钮_确定"), "保存");
    // No file by this name exists, so the save closes at once with no question.
    driver::typeText(window, kNameBox, "新存档");
    driver::click(window, "按钮_确定");
    ASSERT_TRUE(closed());
    EXPECT_EQ(chooser_->result(), pathOf("新存档.bytes"));
    EXPECT_TRUE(takeShownMessages().empty());

    // 存档 becomes 存档.bytes, which SetUp created, so the chooser asks before replacing it.
    Window& again = open(true);
    driver::typeText(again, kNameBox, "存档");
    setNextAnswer(MessageResult::No);
    driver::click(again, "按钮_确定");
    std::vector<ShownMessage> shown = takeShownMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "“存档.bytes”已存在。要替换它吗？");
    EXPECT_EQ(shown[0].style, MessageStyle::YesNo);
    // Answering No keeps the window open with no result. The same click then answered Yes closes
    // it with the path.
    processEvents();
    EXPECT_TRUE(again.isVisible());
    EXPECT_FALSE(chooser_->result().has_value());

    setNextAnswer(MessageResult::Yes);
    driver::click(again, "按钮_确定");
    ASSERT_TRUE(closed());
    EXPECT_EQ(chooser_->result(), pathOf("存档.bytes"));
}

// A folder path typed into the folder box and ended with Enter lists that folder.
TEST_F(FileChooserTest, TypedFolderPathGoesThereOrIsTold)
{
    Window& window = open();
    driver::selectAllText(window, kFolderBox);
    driver::typeText(window, kFolderBox, pathOf("资料") + "\n");
    EXPECT_EQ(shownNames(), std::vector<std::string>{"内层.bytes"});

    const std::string missing = pathOf("没有这个");
    setNextAnswer(MessageResult::Ok);
    driver::selectAllText(window, kFolderBox);
    driver::typeText(window, kFolderBox, missing + "\n");
    const std::vector<ShownMessage> shown = takeShownMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "找不到文件夹“" + missing + "”。");
    // After the missing-folder message, the list still shows the folder it held before.
    EXPECT_EQ(shownNames(), std::vector<std::string>{"内层.bytes"});
}

// An initial full file path opens in its folder with the name filled in and its row selected, so
// OK chooses it directly.
TEST_F(FileChooserTest, StartsAtTheInitialFileOrSaysWhyTheFolderCannotBeListed)
{
    Window& window = open(false, [this](FileChooserRequest& r) { r.initialFileName = pathToUtf8(inner()); });
    EXPECT_EQ(driver::shownText(window, kFolderBox), pathOf("资料"));
    EXPECT_EQ(driver::shownText(window, kNameBox), "内层.bytes");
    EXPECT_EQ(driver::shownSelectedRow(window, kList), 0);
    driver::click(window, "按钮_确定");
    ASSERT_TRUE(closed());
    EXPECT_EQ(chooser_->result(), pathToUtf8(inner()));

    const std::string missing = pathOf("没有这个");
    setNextAnswer(MessageResult::Ok);
    // The message for a missing initial folder appears while the chooser opens; this open consumes
    // the Ok queued just above.
    Window& nowhere = open(false, [&missing](FileChooserRequest& r) { r.initialFolder = missing; });
    const std::vector<ShownMessage> shown = takeShownMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "无法打开文件夹“" + missing + "”：文件夹不存在。");
    // The list stays empty, yet the folder box still shows the missing path.
    EXPECT_EQ(driver::shownRowCount(nowhere, kList), 0);
    EXPECT_EQ(driver::shownText(nowhere, kFolderBox), missing);
}

}  // namespace
