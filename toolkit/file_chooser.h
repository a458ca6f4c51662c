#pragma once

#include "toolkit/file_dialog.h"
#include "toolkit/file_listing.h"
#include "toolkit/window.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sg8 {

/// What a file chooser is asked for.
struct FileChooserRequest {
    std::string title;
    std::vector<FileFilterEntry> filter;  ///< the first entry is picked
    std::string extension;                ///< "bytes": added to a saved name that has none
    std::string initialFolder;
    std::string initialFileName;          ///< a full path opens its own folder with its name filled in
    bool save = false;
};

/// The program's own open and save dialog, the same on every window system and
/// in Chinese whatever the system's language: a folder's entries in a list, the
/// places to go to, a file name and the filter. It doesn't block: `open` shows
/// it modal and returns; `result` holds the chosen full path once it has closed
/// with 打开 or 保存.
class FileChooser {
public:
    explicit FileChooser(FileChooserRequest request);

    /// Shows the chooser modal in the request's initial folder; `whenClosed`
    /// runs once it has closed, however it closed.
    void open(std::function<void()> whenClosed = {});
    Window& window() { return window_; }
    /// The chosen path (UTF-8), nothing before OK or after Cancel.
    const std::optional<std::string>& result() const { return result_; }

private:
    /// Lists `folder`; when it can't be listed, says why and keeps the list as it was.
    bool goTo(const std::filesystem::path& folder);
    void refresh();
    void goUp();
    void goToTypedFolder();
    void goToPickedPlace();
    std::optional<FileEntry> selectedEntry() const;
    void openSelectedRow();
    void takeSelectedName();
    void accept();
    std::string pattern() const;

    FileChooserRequest request_;
    std::vector<std::pair<std::string, std::string>> places_;  ///< name, path
    Window window_;
    std::filesystem::path folder_;
    std::vector<FileEntry> entries_;
    std::optional<std::string> result_;
};

}  // namespace sg8
