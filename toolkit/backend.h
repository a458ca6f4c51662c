#pragma once

// What each backend gives the backend-free part of the toolkit. Only toolkit
// sources include this.

#include "toolkit/file_dialog.h"
#include "toolkit/message_box.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sg8 {

class Window;

namespace backend {

/// Shows a message box on screen and waits for the answer.
MessageResult showMessageBox(std::string_view text, MessageStyle style, std::string_view caption, MessageIcon icon);

/// What a file dialog is asked to show; the answer is the chosen path (UTF-8), or nothing on Cancel.
struct FileDialogRequest {
    std::string title;
    std::vector<FileFilterEntry> filter;  ///< the first entry picked
    std::string defaultExtension;         ///< "bytes"
    std::string initialFolder;
    std::string initialFileName;
    std::string saveFolderPlace;  ///< the game's save folder, offered as a place at the top; empty when it doesn't exist
    bool save = false;
};
/// Shows the system's open or save dialog, modal to the active window, and waits for the answer.
std::optional<std::string> showFileDialog(const FileDialogRequest& request);

/// Shows a folder in the system's file manager.
bool showFolder(std::string_view utf8Path);

}  // namespace backend

/// The windows that exist, for the test driver; each backend's windows register here.
void registerWindow(Window* window);
void unregisterWindow(Window* window);
const std::vector<Window*>& existingWindows();

}  // namespace sg8
