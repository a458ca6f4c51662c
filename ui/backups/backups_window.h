#pragma once

#include "data/backup_history.h"
#include "data/model.h"
#include "toolkit/window.h"
#include "ui/backups/comparison_window.h"

#include <functional>
#include <memory>
#include <vector>

namespace sg8 {

/// The modal window that lists the open file's backup history, newest first,
/// and puts a chosen version back in place of the file (恢复), shows what differs
/// between it and the open file (比较) or shows the history's folder (打开文件夹).
class BackupsWindow {
public:
    /// `restored` runs once a version has replaced the file; the caller reloads it.
    /// `bringBack` puts a version's general into the open file (恢复此武将 of 比较).
    BackupsWindow(Model& model, std::function<void()> restored, ComparisonWindow::BringBack bringBack);

    /// Shows the window modally; `whenClosed` runs once it has closed.
    void showModal(std::function<void()> whenClosed) { window_.showModal(std::move(whenClosed)); }
    Window& window() { return window_; }

    void restoreVersion();
    void openHistoryFolder();
    /// Opens the comparison of the selected version with the open file.
    void compareVersion();
    /// The comparison window while it is open, else nullptr.
    ComparisonWindow* comparison() { return comparison_.get(); }

private:
    void fillVersions();
    void selectionChanged();
    const BackupVersion* selectedVersion() const;

    Model& model_;
    std::function<void()> restored_;
    Window window_;
    std::vector<BackupVersion> versions_;
    ComparisonWindow::BringBack bringBack_;
    std::unique_ptr<ComparisonWindow> comparison_;
};

}  // namespace sg8
