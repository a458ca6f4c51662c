/*
 * Lists the backup versions of the open save file and acts on the one selected. The constructor
 * binds the buttons, the list's double click and selection, and Escape, then fills the list from
 * listBackupVersions. Each row is drawn on demand from versions_, and the selected row's index
 * into versions_ is what the buttons act on. Restoring asks first, replaces the file through
 * restoreBackupVersion and then runs the `restored` callback. Comparing opens a ComparisonWindow
 * that comparison_ holds until it closes.
 */
#include "ui/backups/backups_window.h"

#include "data/catalog.h"
#include "data/file_io.h"
#include "data/general_count.h"
#include "data/save.h"
#include "toolkit/message_box.h"
#include "ui/main/sentence.h"
#include "toolkit/shell.h"
#include "ui/backups/backups_design.h"
#include "ui/main/changed_file_question.h"

#include <string>
#include <system_error>

namespace sg8 {

namespace {

/// "12,345 字节"
std::string sizeText(std::uint64_t bytes) { return trf("{1} 字节", {groupedNumber(bytes)}); }

}  // namespace

BackupsWindow::BackupsWindow(Model& model, std::function<void()> restored, ComparisonWindow::BringBack bringBack)
    : model_(model), restored_(std::move(restored)), window_(backupsWindowDesign()), bringBack_(std::move(bringBack))
{
    window_.bind("按钮_恢复", ControlEvent::Clicked, [this] { restoreVersion(); });
    window_.bind("按钮_打开文件夹", ControlEvent::Clicked, [this] { openHistoryFolder(); });
    window_.bind("按钮_关闭", ControlEvent::Clicked, [this] { window_.close(); });
    window_.bind("列表_版本", ControlEvent::DoubleClicked, [this] { restoreVersion(); });
    window_.bind("列表_版本", ControlEvent::SelectionChanged, [this] { selectionChanged(); });
    window_.bind("按钮_比较", ControlEvent::Clicked, [this] { compareVersion(); });
    window_.bindKey("Escape", [this] { window_.close(); return true; });
    window_.label("标签_存档").setCaption(
        trf("存档 {1} 每次被替换之前的版本（最新的在前）：", {pathToUtf8(model_.savePath.filename())}));
    // Comes last, once the window and its bindings exist, so the first row can be selected and the
    // buttons set.
    fillVersions();
}

void BackupsWindow::fillVersions()
{
    versions_ = listBackupVersions(model_.savePath);
    window_.listView("列表_版本").setRows(static_cast<int>(versions_.size()), [this](int row) {
        // The list may ask for a row beyond versions_; it then gets four empty cells, one per
        // column.
        if (row < 0 || static_cast<std::size_t>(row) >= versions_.size()) return ListView::Row(4);
        const BackupVersion& version = versions_[static_cast<std::size_t>(row)];
        // An unknown save time shows a placeholder, and generals that couldn't be counted show a
        // notice instead of a count such as "1,234 个".
        return ListView::Row{version.savedTime.empty() ? std::string(tr("未知")) : version.savedTime, version.time,
                             version.generals ? trf("{1} 个", {groupedNumber(*version.generals)})
                                              : std::string(tr("无法读取")),
                             sizeText(version.size)};
    });
    if (!versions_.empty()) window_.listView("列表_版本").selectRow(0);
    // Called directly, not left to a selection event, so that with no versions both buttons are
    // disabled too.
    selectionChanged();
}

void BackupsWindow::selectionChanged()
{
    // What acts on a version waits until one is picked.
    const bool picked = selectedVersion() != nullptr;
    window_.button("按钮_恢复").setEnabled(picked);
    window_.button("按钮_比较").setEnabled(picked);
}

const BackupVersion* BackupsWindow::selectedVersion() const
{
    const int row = window_.listView("列表_版本").selectedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= versions_.size()) return nullptr;
    return &versions_[static_cast<std::size_t>(row)];
}

void BackupsWindow::restoreVersion()
{
    const BackupVersion* picked = selectedVersion();
    if (!picked) {
        messageBox(tr("请先在列表中选择要恢复的版本。"), MessageStyle::Ok, tr("恢复备份"), MessageIcon::Information);
        return;
    }
    // A copy, so the steps below don't rely on versions_ staying as it is across the message
    // boxes.
    const BackupVersion version = *picked;
    const std::string name = pathToUtf8(model_.savePath.filename());
    // The version is named as its row shows it: the time it was saved first, then when it was replaced.
    std::string question = (version.savedTime.empty()
                                ? trf("用 {1} 存入备份的版本替换存档文件 {2}？", {version.time, name})
                                : trf("用 {1} 存档、{2} 存入备份的版本替换存档文件 {3}？", {version.savedTime, version.time, name})) +
                           "\r\n" +
                           std::string(tr("替换之前，当前的文件会先存入备份历史，之后仍可恢复回来。"));
    if (model_.unsavedEdits) question += "\r\n" + std::string(tr("尚未保存的修改将会丢失。"));
    // Any answer but Yes, however the box was closed, leaves the file as it is.
    if (messageBox(question, MessageStyle::YesNo, tr("恢复备份"), MessageIcon::Question) != MessageResult::Yes) return;

    // The first attempt passes the identity recorded for the open file, so a file changed on disk
    // since it was opened fails with a file-changed error instead of being replaced.
    Result<SaveOutcome> restored = restoreBackupVersion(model_.savePath, version.path, model_.fileIdentity);
    if (!restored && isFileChangedError(restored.error())) {
        if (!confirmReplacingChangedFile(model_.savePath, tr("仍要恢复吗？"))) return;
        // Only once the user agrees is it tried again without the identity, so the change on disk
        // is no longer checked.
        restored = restoreBackupVersion(model_.savePath, version.path);
    }
    if (!restored) {
        messageBox(asSentence(restored.error().message), MessageStyle::Ok, tr("恢复失败"), MessageIcon::Error);
        return;
    }
    // The window closes before `restored_` runs, which is where the caller reloads the file.
    window_.close();
    if (restored_) restored_();
}

void BackupsWindow::compareVersion()
{
    const BackupVersion* picked = selectedVersion();
    // At most one comparison is open; a click while one exists does nothing.
    if (!picked || comparison_) return;
    comparison_ = std::make_unique<ComparisonWindow>(model_, *picked, bringBack_);
    // Closing the comparison destroys it, so comparison() returns nullptr again and another can be
    // opened.
    comparison_->showModal([this] { comparison_.reset(); });
}

void BackupsWindow::openHistoryFolder()
{
    const std::filesystem::path folder = historyFolderFor(model_.savePath);
    std::error_code error;
    // The error_code overload doesn't throw; a folder that can't be examined counts as one not yet
    // made.
    if (!std::filesystem::is_directory(folder, error)) {
        messageBox(trf("存档 {1} 还没有备份版本，备份文件夹 {2} 尚未建立。",
                       {pathToUtf8(model_.savePath.filename()), pathToUtf8(folder)}),
                   MessageStyle::Ok, tr("打开文件夹"), MessageIcon::Information);
        return;
    }
    if (!openFolder(pathToUtf8(folder))) {
        messageBox(trf("无法打开文件夹 {1}：系统没有可用的文件管理器。", {pathToUtf8(folder)}), MessageStyle::Ok,
                   tr("打开文件夹"), MessageIcon::Warning);
    }
}

}  // namespace sg8
