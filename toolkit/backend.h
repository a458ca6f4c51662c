#pragma once

// What each backend gives the backend-free part of the toolkit. Only toolkit
// sources include this.

#include "toolkit/message_box.h"

#include <string>
#include <string_view>
#include <vector>

namespace sg8 {

class Window;

namespace backend {

/// Shows a message box on screen and waits for the answer.
MessageResult showMessageBox(std::string_view text, MessageStyle style, std::string_view caption, MessageIcon icon);

/// A place the file chooser offers to go to: a folder with its name as shown.
struct FilePlace {
    std::string name;  ///< "桌面", "本地磁盘 (C:)"
    std::string path;  ///< UTF-8
};

/// The system's places after the game's save folder: the desktop and the
/// documents folder, then on Windows each drive, elsewhere the home folder and
/// the root. Places that don't exist are left out.
std::vector<FilePlace> filePlaces();

/// Runs the window system's loop, with the toolkit's key handling, until the
/// window is no longer shown.
void runUntilClosed(Window& window);

/// Shows a folder in the system's file manager.
bool showFolder(std::string_view utf8Path);

}  // namespace backend

/// The windows that exist, for the test driver; each backend's windows register here.
void registerWindow(Window* window);
void unregisterWindow(Window* window);
const std::vector<Window*>& existingWindows();

}  // namespace sg8
