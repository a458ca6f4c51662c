#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sg8 {

/// The fixed settings of a file dialog.
struct FileDialogDesign {
    std::string_view name;              ///< design name
    std::string_view title;             ///< UTF-8
    std::string_view filter;            ///< "name|pattern|name|pattern", the first entry selected
    std::string_view defaultExtension;  ///< "*.bytes"
};

/// One entry of a dialog's filter: its name as shown and its pattern ("*.*" for every file).
struct FileFilterEntry {
    std::string name;
    std::string pattern;

    bool operator==(const FileFilterEntry&) const = default;
};

/// The entries of a "name|pattern|name|pattern" filter, in order; a trailing name
/// without a pattern is dropped.
std::vector<FileFilterEntry> parseFileFilter(std::string_view filter);

/// "bytes" of "*.bytes", ".bytes" or "bytes".
std::string extensionOf(std::string_view defaultExtension);

/// The system's open or save dialog (Windows' own, or Qt's), with the design's
/// Chinese title, filter and buttons and the game's save folder among its places.
/// A full path as its file name opens that file's folder at each show, a save
/// dialog with the name filled in, an open dialog with an empty name; it is
/// replaced by the full path of the file chosen with OK.
class FileDialog {
public:
    enum class Mode {
        Open,  ///< the chosen file must exist, and so must its folder
        Save,  ///< the folder must exist; choosing a file that exists asks before replacing it
    };

    FileDialog(const FileDialogDesign& design, Mode mode) : design_(design), mode_(mode) {}

    void setInitialFolder(std::string utf8) { initialFolder_ = std::move(utf8); }
    const std::string& fileName() const { return fileName_; }
    void setFileName(std::string utf8) { fileName_ = std::move(utf8); }

    /// True on OK (the file name is then the chosen path), false on Cancel.
    bool show();

private:
    FileDialogDesign design_;
    Mode mode_;
    std::string initialFolder_;
    std::string fileName_;
};

/// The open dialog of a design.
class OpenFileDialog : public FileDialog {
public:
    explicit OpenFileDialog(const FileDialogDesign& design) : FileDialog(design, Mode::Open) {}
};

// Test hooks: once a test has answered a dialog in advance, no dialog is shown on
// screen; each show takes the next answer (a path for OK, nothing for Cancel) in
// place of the user's, and the answer goes the way the user's would. An open
// dialog refuses a path that is no file, and a save dialog one whose folder is
// missing, as the system's do.

/// What the last dialog was asked to show: what the window system's dialog gets.
struct ShownFileDialog {
    std::string title;
    std::vector<FileFilterEntry> filter;  ///< the first entry picked
    std::string defaultExtension;         ///< "bytes"
    std::string initialFolder;            ///< the folder of the initial file when it has one
    std::string initialFileName;          ///< the name alone
    std::string saveFolderPlace;          ///< the game's save folder; empty when it doesn't exist
    bool save = false;
};

void setNextFileName(std::optional<std::string> utf8Path);
/// Drops the answers no dialog has taken; returns how many there were.
std::size_t dropUnusedFileNames();
/// The settings of the last dialog shown, if any.
std::optional<ShownFileDialog> lastFileDialog();

}  // namespace sg8
