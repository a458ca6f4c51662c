// The main window worked as a user works it: open through the dialog, the rows and
// the count label, refused and damaged files, save with and without a backup, the
// questions about unsaved edits, drops, and the commands refused while a load runs.

#include "data/load.h"
#include "data/save_folder.h"
#include "toolkit/application.h"
#include "main_window_fixture.h"
#include "ui/main/sentence.h"

#include <cerrno>
#include <condition_variable>
#include <mutex>

using namespace sg8;
using namespace sg8::testing;

namespace {

// Plain fixture: each test writes its own files with fixture() and opens them with open().
class MainWindowTest : public MainWindowFixture {};

// Checks a fresh window before any load: its texts, the enabled commands, an empty list with no
// selection, the ten headers, and the layout.
TEST_F(MainWindowTest, StartsEmptyWithItsCommandsAndHeaders)
{
    Window& window = this->window();
    EXPECT_EQ(window.caption(), tr("Tarvo - Quelbrin - 测试版0.3  【Pellix】"));
    EXPECT_EQ(driver::shownText(window, "按钮1"), tr("打开"));
    EXPECT_EQ(driver::shownText(window, "按钮2"), tr("保存"));
    EXPECT_EQ(driver::shownText(window, "按钮3"), tr("关于"));
    EXPECT_EQ(countLabel(), trf("总武将数：{1}个", {"0"}));  // no leading blank before the first load
    for (const char* control : {"按钮1", "按钮2", "按钮3", "超级列表框1"}) {
        EXPECT_TRUE(driver::isEnabled(window, control)) << control;
    }
    EXPECT_EQ(driver::shownRowCount(window, kList), 0);
    EXPECT_EQ(driver::shownSelectedRow(window, kList), -1);
    // The ID header is the same in every language; the other nine come from the catalog.
    EXPECT_EQ(driver::shownHeaders(window, kList),
              (std::vector<std::string>{"ID", inLanguage("武将"), inLanguage("字号"), inLanguage("性别"), inLanguage("寿命"),
                                        inLanguage("体力"), inLanguage("武力"), inLanguage("智力"), inLanguage("义理"),
                                        inLanguage("武器类型")}));

    // The commands in a row along the top, 关于 at the far end, the list below them
    // and the count under the list; all of it inside the window.
    const driver::Rect client = driver::clientArea(window);
    const driver::Rect open = driver::controlRect(window, "按钮1");
    const driver::Rect save = driver::controlRect(window, "按钮2");
    const driver::Rect count = driver::controlRect(window, "标签1");
    const driver::Rect about = driver::controlRect(window, "按钮3");
    const driver::Rect list = driver::controlRect(window, kList);
    // liesWithin also demands a positive width and height, so a control collapsed to zero size
    // fails here as well.
    for (const driver::Rect& control : {open, save, count, about, list}) EXPECT_TRUE(liesWithin(control, client));
    EXPECT_LE(open.left + open.width, save.left);
    EXPECT_LE(save.left + save.width, about.left);
    for (const driver::Rect& top : {open, save, about}) EXPECT_LE(top.top + top.height, list.top);
    EXPECT_LE(list.top + list.height, count.top);
    // Both the list and the count label must be wider than nine tenths of the client area,
    // computed in integers: a client 844 wide needs more than 759.
    EXPECT_GT(list.width, client.width * 9 / 10);
    EXPECT_GT(count.width, client.width * 9 / 10);
}

TEST_F(MainWindowTest, OpenListsEveryGeneral)
{
    // Id -1, no surname, weapon code 12 and lifespan 0 exercise the row's edge cases: a negative
    // id, a name without a surname, an unknown weapon code, and a zero that still shows as "0".
    CustomGeneral second = fullGeneral(-1);
    second.surname = {};
    second.weaponType = 12;
    second.lifespan = 0;
    const std::filesystem::path path = fixture("two.bytes", {workedExampleGeneral(), second}, 77);
    open(path);

    EXPECT_EQ(countLabel(), countText(2));
    ASSERT_EQ(driver::shownRowCount(window(), kList), 2);
    EXPECT_EQ(row(0), (std::vector<std::string>{"1001", "甲", "", inLanguage("男"), "60", "0", "0", "0", "0", inLanguage("单手兵器")}));
    // No surname: the given name alone; a weapon code outside 1 to 8 shows the number.
    EXPECT_EQ(row(1), (std::vector<std::string>{"-1", "三", "子义", inLanguage("女"), "0", "119", "120", "121", "116", "12"}));
    EXPECT_EQ(model_.generals.size(), 2u);
    // The trailer passed to fixture() is kept in the model. SaveAsksAboutTheBackup shows a save
    // writes it back.
    EXPECT_EQ(model_.trailerValue, 77);
    EXPECT_EQ(model_.savePath, path);
    EXPECT_FALSE(model_.unsavedEdits);

    // With no file open yet, the open dialog starts in the game's save folder with an empty name
    // and the .bytes filter first.
    const std::optional<ShownFileDialog> dialog = lastFileDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title, tr("存档文件"));
    EXPECT_EQ(dialog->filter, parseFileFilter(tr("存档文件(*.bytes)|*.bytes|所有文件|*.*")));
    EXPECT_EQ(dialog->filter.at(0).pattern, "*.bytes");
    EXPECT_EQ(dialog->filter.at(1).pattern, "*.*");
    EXPECT_EQ(dialog->initialFolder, pathToUtf8(gameSaveFolder()));
    EXPECT_EQ(dialog->initialFileName, "");
    EXPECT_EQ(dialog->defaultExtension, "bytes");
    EXPECT_FALSE(dialog->save);
}

TEST_F(MainWindowTest, FileAnnouncingNoGeneralsListsNone)
{
    // A file announcing zero generals is accepted, not refused. No box comes up, which TearDown
    // would flag, and the list stays empty.
    open(fixture("empty.bytes", {}));
    EXPECT_EQ(countLabel(), countText(0));
    EXPECT_EQ(driver::shownRowCount(window(), kList), 0);
}

TEST_F(MainWindowTest, ClickingARowSelectsItAlone)
{
    open(fixture("three.bytes", {fullGeneral(30), fullGeneral(10), fullGeneral(20)}));
    EXPECT_EQ(driver::shownSelectedRow(window(), kList), 0);  // a file just opened starts on its first row
    driver::clickRow(window(), kList, 1);
    EXPECT_EQ(driver::shownSelectedRow(window(), kList), 1);
    driver::clickRow(window(), kList, 2);
    EXPECT_EQ(driver::shownSelectedRow(window(), kList), 2);
    // The rows show the file's order until the user sorts them.
    EXPECT_EQ(driver::shownCell(window(), kList, 0, 0), "30");
    EXPECT_EQ(driver::shownCell(window(), kList, 1, 0), "10");
    EXPECT_EQ(driver::shownCell(window(), kList, 2, 0), "20");
    // Clicking rows raises no box.
    EXPECT_TRUE(takeShownMessages().empty());
}

TEST_F(MainWindowTest, CancelledOpenKeepsTheFile)
{
    const std::filesystem::path path = fixture("one.bytes", {workedExampleGeneral()});
    open(path);
    // A nullopt name makes the prepared dialog answer as a cancel would.
    setNextFileName(std::nullopt);
    driver::click(window(), "按钮1");
    EXPECT_FALSE(main_->loading());
    // The dialog starts in the open file's folder with an empty name; the list, label and path stay.
    EXPECT_EQ(lastFileDialog()->initialFolder, pathToUtf8(path.parent_path()));
    EXPECT_EQ(lastFileDialog()->initialFileName, "");
    EXPECT_EQ(driver::shownRowCount(window(), kList), 1);
    EXPECT_EQ(countLabel(), countText(1));
    EXPECT_EQ(model_.savePath, path);

    // A name the dialog would not accept (no such file) is a cancel too.
    setNextFileName(pathToUtf8(folder_ / "missing.bytes"));
    driver::click(window(), "按钮1");
    EXPECT_FALSE(main_->loading());
    EXPECT_EQ(model_.savePath, path);

    // A save after the cancels writes to the file that is open.
    CustomGeneral edited = model_.generals[0];
    edited.baseStrength = 88;
    // storeGeneral changes the model directly, without the editor, and returns true because the
    // record differs. ClosingAsksAboutUnsavedEdits shows that an equal record gives false.
    ASSERT_TRUE(storeGeneral(model_, 0, edited));
    save(MessageResult::No);
    // Discards the record of the backup question that save() answered, so the byte check below
    // stands alone.
    takeShownMessages();
    // The fixture's default trailer of 0 is written back unchanged, so the expected bytes use
    // encoded's default.
    EXPECT_EQ(fileBytes(path), encoded({edited}));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "missing.bytes"));
}

// Each case first opens a good file, then tries a bad one. The refused load must raise exactly one
// box and leave the model, the list, the label and the bad file's bytes unchanged.
TEST_F(MainWindowTest, RefusedFileChangesNothing)
{
    const std::string good = encoded({workedExampleGeneral(), fullGeneral(5)}, 3);
    std::string badHeader = good;
    // As the case name says, this byte change makes the header's first value other than 1.
    badHeader[1] = 2;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"first value not 1", badHeader},
        {"truncated inside a general", good.substr(0, good.size() / 2)},
        {"empty file", ""},
        {"not a save file", "hello, world"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.name);
        // The good file is rewritten and reopened on every pass, so each case starts from the same
        // state. Trailer 9 shows the trailer survives the refusal too.
        const std::filesystem::path goodPath = fixture("good.bytes", {workedExampleGeneral()}, 9);
        open(goodPath);
        const GeneralList before = model_.generals;

        const std::filesystem::path badPath = folder_ / "bad.bytes";
        writeBytes(badPath, refused.bytes);
        open(badPath);

        const std::vector<ShownMessage> shown = takeShownMessages();
        ASSERT_EQ(shown.size(), 1u);
        // The expected text is recomputed by loading the same bytes and passing the error through
        // asSentence. The test thus follows the loader's wording rather than copying it.
        const Result<LoadedFile> loaded = loadSaveFile(badPath);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(shown[0].text, asSentence(loaded.error().message));
        EXPECT_EQ(shown[0].caption, tr("打开失败"));

        EXPECT_TRUE(model_.generals == before);
        EXPECT_EQ(model_.trailerValue, 9);
        EXPECT_EQ(model_.savePath, goodPath);
        EXPECT_EQ(driver::shownRowCount(window(), kList), 1);
        EXPECT_EQ(driver::shownCell(window(), kList, 0, 0), "1001");
        EXPECT_EQ(countLabel(), countText(1));
        EXPECT_TRUE(driver::isEnabled(window(), "按钮1"));
        EXPECT_EQ(fileBytes(badPath), refused.bytes);
        // The dialog starts in the open file's folder, not the refused one's.
        setNextFileName(std::nullopt);
        driver::click(window(), "按钮1");
        EXPECT_EQ(lastFileDialog()->initialFolder, pathToUtf8(goodPath.parent_path()));
        EXPECT_EQ(lastFileDialog()->initialFileName, "");
    }
}

TEST_F(MainWindowTest, WarningsAreShownOnce)
{
    std::string bytes = encoded({workedExampleGeneral()});
    bytes[19] = 0x10;  // the second copy of the id no longer matches the first
    const std::filesystem::path path = folder_ / "ids.bytes";
    writeBytes(path, bytes);
    open(path);

    // The file still loads. Its warnings arrive together in one box, and each warning's text must
    // be found in it.
    const Result<LoadedFile> loaded = loadSaveFile(path);
    ASSERT_TRUE(loaded);
    ASSERT_FALSE(loaded->warnings.empty());
    const std::vector<ShownMessage> shown = takeShownMessages();
    ASSERT_EQ(shown.size(), 1u);
    for (const std::string& warning : loaded->warnings) EXPECT_NE(shown[0].text.find(warning), std::string::npos);
    EXPECT_EQ(driver::shownRowCount(window(), kList), 1);
    EXPECT_EQ(countLabel(), countText(1));
}

// Holds a load partway through to show that every command is disabled, and refused, until the load
// ends.
TEST_F(MainWindowTest, CommandsAreRefusedDuringALoad)
{
    const std::filesystem::path first = fixture("first.bytes", {workedExampleGeneral()});
    open(first);
    driver::clickRow(window(), kList, 0);

    // Hold the next load's worker at its first read until the test lets it go.
    std::mutex mutex;
    std::condition_variable changed;
    bool reached = false;
    bool released = false;
    // The injector runs at each I/O step. Only the worker's OpenForReading is held, because
    // blocking the window thread would stall the test; returning 0 lets the step proceed.
    setFaultInjector([&](IoStep step) {
        if (step != IoStep::OpenForReading || onWindowThread()) return 0;
        std::unique_lock lock(mutex);
        reached = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
        return 0;
    });
    const std::filesystem::path second =
        fixture("second.bytes", {fullGeneral(1), fullGeneral(2), fullGeneral(3)});
    setNextFileName(pathToUtf8(second));
    // The click starts loading second.bytes. The block below waits until the worker has reached
    // the injector, so the checks that follow see a load in progress.
    driver::click(window(), "按钮1");
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return reached; });
    }
    EXPECT_TRUE(main_->loading());
    EXPECT_FALSE(driver::isEnabled(window(), "按钮1"));
    EXPECT_FALSE(driver::isEnabled(window(), "按钮2"));
    EXPECT_FALSE(driver::isEnabled(window(), kList));

    // The handlers themselves refuse too: no dialog, no question, no editor.
    const std::optional<ShownFileDialog> dialogBefore = lastFileDialog();
    // Calling the handlers directly gets past the disabled controls, proving the refusal is in the
    // handlers themselves.
    main_->openSaveFile();
    main_->saveSaveFile();
    main_->openEditor();
    EXPECT_FALSE(main_->loadFile(first));
    driver::dropFiles(window(), {pathToUtf8(first)});
    EXPECT_FALSE(driver::windowExists("EditorWindow"));
    EXPECT_EQ(lastFileDialog()->initialFileName, dialogBefore->initialFileName);
    EXPECT_TRUE(takeShownMessages().empty());
    EXPECT_EQ(driver::shownRowCount(window(), kList), 1);

    {
        // released is set under the lock and the notify comes after it. The worker then finishes,
        // and its three rows replace the single row.
        std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    ASSERT_TRUE(driver::waitUntil([this] { return !main_->loading(); }));
    EXPECT_EQ(driver::shownRowCount(window(), kList), 3);
    EXPECT_EQ(countLabel(), countText(3));
    EXPECT_EQ(model_.savePath, second);
    EXPECT_TRUE(driver::isEnabled(window(), "按钮1"));
    EXPECT_TRUE(driver::isEnabled(window(), "按钮2"));
    EXPECT_TRUE(driver::isEnabled(window(), kList));
}

TEST_F(MainWindowTest, ClosingDuringALoadDropsItsResult)
{
    const std::filesystem::path path = fixture("late.bytes", {workedExampleGeneral(), fullGeneral(2)});
    // Hold the load's worker at its first read until the window has closed: a
    // backend that handles events while it clicks would otherwise take the result in.
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    // There is no reached flag here: wherever the worker is when the window closes, it stops at
    // the read until released.
    setFaultInjector([&](IoStep step) {
        if (step != IoStep::OpenForReading || onWindowThread()) return 0;
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return released; });
        return 0;
    });
    setNextFileName(pathToUtf8(path));
    driver::click(window(), "按钮1");
    // The load must still be running right after the click, because the worker cannot pass the
    // read before released is set.
    ASSERT_TRUE(main_->loading());
    driver::closeWindow(window());
    EXPECT_EQ(driver::findWindow("MainWindow"), nullptr);
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    main_.reset();  // waits for the worker; its result must reach nothing
    setFaultInjector({});
    // processEvents delivers anything the worker posted. The model must still have no generals and
    // no path.
    processEvents();
    EXPECT_TRUE(model_.generals.empty());
    EXPECT_TRUE(model_.savePath.empty());
}

TEST_F(MainWindowTest, SaveAsksAboutTheBackup)
{
    // Runs two passes, No and then Yes, each with an older .bak already present. No must leave
    // that backup as it is; Yes must replace it with the file's bytes from before the save.
    for (const bool backup : {false, true}) {
        SCOPED_TRACE(backup ? "Yes, replacing an older backup" : "No");
        const std::filesystem::path path =
            fixture("save.bytes", {workedExampleGeneral(), fullGeneral(2)}, 42);
        const std::string original = fileBytes(path);
        const std::filesystem::path bakPath = folder_ / "save.bytes.bak";
        writeBytes(bakPath, "an older backup");
        open(path);

        CustomGeneral edited = model_.generals[1];
        edited.baseStrength = 99;
        ASSERT_TRUE(storeGeneral(model_, 1, edited));
        // The answer goes to the single YesNoCancel backup question checked below.
        save(backup ? MessageResult::Yes : MessageResult::No);

        const std::vector<ShownMessage> shown = takeShownMessages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, tr("是否在原目录备份原存档文件？"));
        EXPECT_EQ(shown[0].caption, tr("备份提示"));
        EXPECT_EQ(shown[0].style, MessageStyle::YesNoCancel);
        EXPECT_EQ(shown[0].icon, MessageIcon::None);

        // The saved file keeps trailer 42 and the untouched first general.
        EXPECT_EQ(fileBytes(path), encoded({workedExampleGeneral(), edited}, 42));
        EXPECT_EQ(fileBytes(bakPath), backup ? original : "an older backup");
        EXPECT_FALSE(model_.unsavedEdits);
    }
}

TEST_F(MainWindowTest, SaveWithoutAFileSaysSo)
{
    // With no file open, 保存 only tells so, in one Ok box, and writes nothing into the test's
    // folder.
    driver::click(window(), "按钮2");
    const std::vector<ShownMessage> shown = takeShownMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, tr("尚未打开存档文件，没有可保存的内容。"));
    EXPECT_EQ(shown[0].style, MessageStyle::Ok);
    EXPECT_TRUE(folder_.names().empty());
}

TEST_F(MainWindowTest, FailedSaveIsToldAndKeepsTheFile)
{
    const std::filesystem::path path = fixture("locked.bytes", {workedExampleGeneral()});
    const std::string original = fileBytes(path);
    open(path);
    CustomGeneral edited = model_.generals[0];
    edited.lifespan = 61;
    ASSERT_TRUE(storeGeneral(model_, 0, edited));

    // Only the Rename step fails, with EACCES. Afterwards the file keeps its bytes and the folder
    // holds only locked.bytes, so nothing written before the rename is left behind.
    setFaultInjector([](IoStep step) { return step == IoStep::Rename ? EACCES : 0; });
    save(MessageResult::No);
    setFaultInjector({});

    const std::vector<ShownMessage> shown = takeShownMessages();
    // Two boxes appear: first the backup question, then the failure. The failure's text names the
    // step that failed, in the suite's language.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].caption, tr("保存失败"));
    EXPECT_NE(shown[1].text.find(tr(stepName(IoStep::Rename))), std::string::npos) << shown[1].text;
    EXPECT_EQ(fileBytes(path), original);
    EXPECT_TRUE(model_.unsavedEdits);
    EXPECT_EQ(folder_.names(), std::vector<std::string>{"locked.bytes"});
}

TEST_F(MainWindowTest, AboutShowsTheCredits)
{
    driver::click(window(), "按钮3");
    const std::vector<ShownMessage> shown = takeShownMessages();
    ASSERT_EQ(shown.size(), 1u);
    // The box is named as the button that opens it.
    EXPECT_EQ(shown[0].caption, driver::shownText(window(), "按钮3"));
    EXPECT_EQ(shown[0].style, MessageStyle::Ok);
    EXPECT_EQ(shown[0].icon, MessageIcon::None);
    // Seven lines joined by CR LF, none after the last: two empty, then five of credits.
    std::vector<std::string> lines;
    std::string text = shown[0].text;
    // Splits on CR LF: each pass takes the text before the next "\r\n" and erases through it, and
    // what remains is the last line. For example, "\r\n\r\nA\r\nB" gives "", "", "A" and "B".
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos; text.erase(0, at + 2)) {
        lines.push_back(text.substr(0, at));
    }
    lines.push_back(text);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_TRUE(lines[0].empty() && lines[1].empty());
    for (std::size_t i = 2; i < 7; ++i) {
        EXPECT_FALSE(lines[i].empty()) << "line " << i + 1;
        // A lone CR or LF inside a line would mean the lines were not joined by CR LF alone.
        EXPECT_EQ(lines[i].find_first_of("\r\n"), std::string::npos) << "line " << i + 1;
    }
}

TEST_F(MainWindowTest, ClosingAsksAboutUnsavedEdits)
{
    const std::filesystem::path path = fixture("edits.bytes", {workedExampleGeneral()});
    const std::string original = fileBytes(path);
    open(path);
    // Without unsaved edits nothing is asked; storing an equal record leaves none.
    EXPECT_FALSE(storeGeneral(model_, 0, model_.generals[0]));
    CustomGeneral edited = model_.generals[0];
    edited.baseStamina = 50;
    ASSERT_TRUE(storeGeneral(model_, 0, edited));

    // Cancel keeps the window open; No then closes it without writing to the file.
    setNextAnswer(MessageResult::Cancel);
    driver::closeWindow(window());
    EXPECT_NE(driver::findWindow("MainWindow"), nullptr);
    const std::vector<ShownMessage> asked = takeShownMessages();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, tr("当前存档有未保存的修改，是否先保存？"));
    EXPECT_EQ(asked[0].style, MessageStyle::YesNoCancel);

    setNextAnswer(MessageResult::No);
    driver::closeWindow(window());
    EXPECT_EQ(driver::findWindow("MainWindow"), nullptr);
    EXPECT_EQ(fileBytes(path), original);
}

TEST_F(MainWindowTest, ClosingWithoutEditsAsksNothing)
{
    open(fixture("clean.bytes", {workedExampleGeneral()}));
    driver::closeWindow(window());
    EXPECT_EQ(driver::findWindow("MainWindow"), nullptr);
    EXPECT_TRUE(takeShownMessages().empty());
}

TEST_F(MainWindowTest, OpeningAnotherFileAsksAboutUnsavedEdits)
{
    const struct {
        const char* name;
        MessageResult answer;
        bool opened;
        bool saved;
    } cases[] = {
        {"Cancel: stay", MessageResult::Cancel, false, false},
        {"No: open without saving", MessageResult::No, true, false},
        {"Yes: save, then open", MessageResult::Yes, true, true},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.name);
        const std::filesystem::path first = fixture("first.bytes", {workedExampleGeneral()});
        const std::string original = fileBytes(first);
        const std::filesystem::path second =
            fixture("second.bytes", {fullGeneral(1), fullGeneral(2)});
        open(first);
        CustomGeneral edited = model_.generals[0];
        edited.righteousness = 7;
        ASSERT_TRUE(storeGeneral(model_, 0, edited));

        setNextAnswer(expected.answer);
        // Yes saves first, and saving asks the backup question, so a second answer is queued.
        // Answers are used in the order they are set.
        if (expected.answer == MessageResult::Yes) setNextAnswer(MessageResult::No);  // the backup question
        open(second);

        const std::vector<ShownMessage> shown = takeShownMessages();
        ASSERT_EQ(shown.size(), expected.saved ? 2u : 1u);
        EXPECT_EQ(shown[0].text, tr("当前存档有未保存的修改，是否先保存？"));
        EXPECT_EQ(shown[0].style, MessageStyle::YesNoCancel);
        EXPECT_EQ(driver::shownRowCount(window(), kList), expected.opened ? 2 : 1);
        EXPECT_EQ(model_.savePath, expected.opened ? second : first);
        EXPECT_EQ(fileBytes(first), expected.saved ? encoded({edited}) : original);
        EXPECT_EQ(model_.unsavedEdits, !expected.opened);
        // The file is chosen first, so that a file that is no save file is told before the question.
        EXPECT_EQ(dropUnusedFileNames(), 0u);
        // Cleared so that the next case's open of first.bytes raises no question about this case's
        // edits.
        model_.unsavedEdits = false;
    }
}

TEST_F(MainWindowTest, DroppedFileIsOpened)
{
    const std::filesystem::path path = fixture("dropped.bytes", {workedExampleGeneral(), fullGeneral(2)});
    // dropFiles reports whether the window took the drop. The load then runs as one started from
    // 打开 would, and the test waits for it.
    ASSERT_TRUE(driver::dropFiles(window(), {pathToUtf8(path)}));
    ASSERT_TRUE(driver::waitUntil([this] { return !main_->loading(); }));
    EXPECT_EQ(driver::shownRowCount(window(), kList), 2);
    EXPECT_EQ(countLabel(), countText(2));
    EXPECT_EQ(model_.savePath, path);
}

TEST_F(MainWindowTest, DropWithUnsavedEditsAsksFirst)
{
    const std::filesystem::path first = fixture("first.bytes", {workedExampleGeneral()});
    const std::filesystem::path dropped =
        fixture("dropped.bytes", {fullGeneral(1), fullGeneral(2)});
    open(first);
    CustomGeneral edited = model_.generals[0];
    edited.relation = 3;
    ASSERT_TRUE(storeGeneral(model_, 0, edited));

    // Cancel to the question keeps the first file and its unsaved edit, and the dropped file is
    // never loaded.
    setNextAnswer(MessageResult::Cancel);
    driver::dropFiles(window(), {pathToUtf8(dropped)});
    driver::waitUntil([this] { return !main_->loading(); });
    ASSERT_EQ(takeShownMessages().size(), 1u);
    EXPECT_EQ(model_.savePath, first);
    EXPECT_TRUE(model_.unsavedEdits);
}

TEST(GameSaveFolder, FoundInASteamLibraryElseTheHomeFolder)
{
    // gameSaveFolderIn takes the folder to search, so the test builds a fake home or profile
    // inside a temporary folder.
    TempFolder folder;
#ifdef _WIN32
    // On Windows the game's folder lies in the user's profile.
    const std::filesystem::path profile = folder / "用户";
    std::filesystem::create_directories(profile);
    // If the profile has no game folder inside it, the profile itself is returned.
    EXPECT_EQ(gameSaveFolderIn(profile), profile);
    std::filesystem::create_directories(profile / saveFolderInProfile());
    EXPECT_EQ(gameSaveFolderIn(profile), profile / saveFolderInProfile());
#else
    const std::filesystem::path home = folder / "home";
    std::filesystem::create_directories(home / ".steam" / "steam" / "steamapps");
    EXPECT_EQ(gameSaveFolderIn(home), home);  // no game installed: the home folder

    // The game in a second Steam library, listed by the first.
    const std::filesystem::path library = folder / "games";
    const std::filesystem::path saves = library / "steamapps" / "compatdata" / "1234560" / "pfx" / "drive_c" /
                                        "users" / "steamuser" / "AppData" / "LocalLow" / "UserJoy" / "SG8";
    std::filesystem::create_directories(saves);
    // A game folder in a library that libraryfolders.vdf does not list is not found.
    EXPECT_EQ(gameSaveFolderIn(home), home);
    // Writes a Steam key-value library list whose entry "1" gives the second library's path. Once
    // that library is listed, the save folder below it is found.
    writeBytes(home / ".steam" / "steam" / "steamapps" / "libraryfolders.vdf",
               "\"libraryfolders\"\n{\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + pathToUtf8(library) + "\"\n\t}\n}\n");
    EXPECT_EQ(gameSaveFolderIn(home), saves);
#endif
}

}  // namespace
