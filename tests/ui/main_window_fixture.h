#pragma once

// What the window suites share: generals and files in a folder of the test's own,
// and the main window on a fresh model, worked through the test driver. Every
// message box a test meets must have been answered in advance, unless the test
// takes the boxes itself. Nothing here knows which window system runs the windows.

#include "data/catalog.h"
#include "data/file_io.h"
#include "data/general.h"
#include "data/general_row.h"
#include "data/load.h"
#include "data/model.h"
#include "data/save_format.h"
#include "data/text.h"
#include "tests/core/fixtures.h"
#include "tests/core/temp_folder.h"
#include "toolkit/file_dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/test_driver.h"
#include "ui/main/main_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sg8::testing {

inline constexpr std::string_view kList = "超级列表框1";

/// A text of the program in the suite's language (the suites run in each one).
inline std::string inLanguage(std::string_view simplified) { return std::string(tr(simplified)); }

/// The count label's text for `total` generals, in the suite's language.
inline std::string countText(std::int32_t total) { return textToUtf8(countLabelText(total)).bytes(); }

inline GeneralText utf8Text(std::string_view utf8) { return GeneralText::fromUtf8(ByteString(std::string(utf8))); }

/// A general with every edited field set to something other than its default,
/// each value one its control can show.
inline CustomGeneral fullGeneral(std::int32_t id)
{
    CustomGeneral g;
    for (const FieldInfo& field : kFields) {
        if (field.kind == FieldKind::Int) g.intField(field.index) = 100 + field.index;
    }
    g.id = id;
    g.surname = utf8Text("张");
    g.givenName = utf8Text("三");
    g.courtesyName = utf8Text("子义");
    g.biography = utf8Text("生于乱世。\r\n以勇闻名。");
    g.illustrationCode = utf8Text("ill_01");
    g.modelCode = utf8Text("m_zhang");
    g.modelHelmet = utf8Text("h1");
    g.modelLeftShoulder = utf8Text("l1");
    g.modelRightShoulder = utf8Text("r1");
    g.voice = utf8Text("v3");
    g.weaponType = 7;
    g.gender = 2;
    g.dialogueStyle = 4;
    g.management = 1;
    g.farming = 2;
    g.commerce = 0;
    g.craft = 1;
    g.advisorTrait = 3;
    return g;
}

inline std::string encoded(const GeneralList& generals, std::int32_t trailer = 0)
{
    return encodeSaveFile(generals, trailer).bytes();
}

inline std::string fileBytes(const std::filesystem::path& path) { return readWholeFile(path).bytes(); }

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    ASSERT_TRUE(writeWholeFile(path, {ByteString(bytes)})) << pathToUtf8(path);
}

/// The cells a row of a list view shows, columns 0 to 9.
inline std::vector<std::string> shownRow(Window& window, int row)
{
    std::vector<std::string> cells;
    for (int column = 0; column < 10; ++column) cells.push_back(driver::shownCell(window, kList, row, column));
    return cells;
}

/// Whether `inner` lies wholly inside `outer` (both in the same coordinates).
inline bool liesWithin(const driver::Rect& inner, const driver::Rect& outer)
{
    return inner.width > 0 && inner.height > 0 && inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width && inner.top + inner.height <= outer.top + outer.height;
}

/// The main window on a fresh model, shown; after each test no message box may
/// have come up unanswered (nor with a caption ending in "："), no prepared answer
/// may be left over and no editor open.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        takeShownMessages();
        initModel(model_);
        main_ = std::make_unique<MainWindow>(model_);
        main_->window().show();
        ASSERT_TRUE(driver::waitUntil([] { return driver::findWindow("MainWindow") != nullptr; }));
    }

    void TearDown() override
    {
        setFaultInjector({});
        main_.reset();
        EXPECT_TRUE(driver::waitUntil([] { return !driver::windowExists("EditorWindow"); }));
        for (const ShownMessage& message : takeShownMessages()) {
            EXPECT_TRUE(message.answeredInAdvance) << "unexpected message box: " << message.caption << " "
                                                   << message.text;
            EXPECT_FALSE(message.caption.ends_with("：")) << message.caption;
        }
        EXPECT_EQ(dropUnusedAnswers(), 0u);
        EXPECT_EQ(dropUnusedFileNames(), 0u);
    }

    Window& window() { return main_->window(); }

    /// Writes the generals to `name` in the test's folder.
    std::filesystem::path fixture(const std::string& name, const GeneralList& generals, std::int32_t trailer = 0)
    {
        const std::filesystem::path path = folder_ / name;
        writeBytes(path, encoded(generals, trailer));
        return path;
    }

    /// Writes the generals to `name` in the test's folder and opens it with 打开.
    std::filesystem::path load(const GeneralList& generals, const std::string& name = "generals.bytes")
    {
        const std::filesystem::path path = fixture(name, generals, 5);
        open(path);
        return path;
    }

    /// Opens the file through 打开 and its dialog, and waits for the load to end.
    void open(const std::filesystem::path& path)
    {
        setNextFileName(pathToUtf8(path));
        driver::click(window(), "按钮1");
        EXPECT_TRUE(driver::waitUntil([this] { return !main_->loading(); }));
    }

    /// Saves through 保存, answering the backup question.
    void save(MessageResult backupAnswer)
    {
        setNextAnswer(backupAnswer);
        driver::click(window(), "按钮2");
    }

    static void writeFile(const std::filesystem::path& path, const ByteString& bytes)
    {
        ASSERT_TRUE(writeWholeFile(path, {bytes}));
    }

    /// The generals the file at `path` holds now.
    static GeneralList generalsIn(const std::filesystem::path& path)
    {
        Result<LoadedFile> loaded = loadSaveFile(readWholeFile(path));
        EXPECT_TRUE(loaded.ok());
        return loaded ? loaded->generals : GeneralList{};
    }

    /// Double-clicks row `row` and gives the editor that opened, or nullptr.
    Window* openEditor(int row)
    {
        driver::clickRow(window(), kList, row);
        driver::doubleClickRow(window(), kList, row);
        driver::waitUntil([] { return driver::findWindow("EditorWindow") != nullptr; }, 2000);
        return driver::findWindow("EditorWindow");
    }

    /// Waits for the editor to close and the row to be redrawn.
    bool editorClosed()
    {
        return driver::waitUntil([this] { return !main_->busyWithModal(); });
    }

    /// Replaces an edit box's text as the user does: select all, type.
    static void retype(Window& window, std::string_view box, std::string_view text)
    {
        driver::selectAllText(window, box);
        if (text.empty()) {
            driver::pressKey(window, box, "Delete");
        } else {
            driver::typeText(window, box, text);
        }
    }

    std::string cell(int row, int column) { return driver::shownCell(window(), kList, row, column); }
    std::vector<std::string> row(int r) { return shownRow(window(), r); }
    std::string countLabel() { return driver::shownText(window(), "标签1"); }

    TempFolder folder_;
    Model model_;
    std::unique_ptr<MainWindow> main_;
};

}  // namespace sg8::testing
