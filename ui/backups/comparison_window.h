#pragma once

#include "data/backup_history.h"
#include "data/general_comparison.h"
#include "data/model.h"
#include "toolkit/window.h"
#include "toolkit/worker.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sg8 {

/// The modal window that shows what differs between a backup version and the
/// open file: the generals in one of them only and, per general, each differing
/// field with its value in the version and in the file. 恢复此武将 puts the
/// selected general's fields from the version into the open file's general, as
/// one edit of the open file; nothing is written until the user saves.
class ComparisonWindow {
public:
    /// Puts `general` in place of the open file's general at `place`, as one undoable edit.
    using BringBack = std::function<void(std::size_t place, const CustomGeneral& general)>;

    ComparisonWindow(const Model& model, BackupVersion version, BringBack bringBack);

    /// Shows the window modally; `whenClosed` runs once it has closed.
    void showModal(std::function<void()> whenClosed) { window_.showModal(std::move(whenClosed)); }
    Window& window() { return window_; }
    /// Whether the comparison is still being worked out.
    bool comparing() const { return worker_.running(); }

    void bringBackSelected();

private:
    /// The two lists as compared, and what differs between them.
    struct Compared {
        GeneralList version;
        GeneralList open;
        std::optional<GeneralsComparison> comparison;
        std::string error;  ///< why the version couldn't be read; empty when it was
    };

    void startComparing();
    void showComparison(Compared compared);
    void selectionChanged();

    const Model& model_;
    BackupVersion version_;
    BringBack bringBack_;
    Window window_;
    Compared compared_;
    /// Per row of the list: the version's general that 恢复此武将 brings back, if any.
    std::vector<std::optional<std::size_t>> rowGeneral_;
    Worker worker_;  // last: destroyed first, waiting for a running comparison
};

}  // namespace sg8
