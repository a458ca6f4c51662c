#pragma once

#include "toolkit/design.h"
#include "toolkit/file_dialog.h"

#include <string_view>

namespace sg8 {

/// The caption of MainWindow with no file open; with one, it follows the file's name.
inline constexpr std::string_view kMainWindowCaption = "Tarvo - Quelbrin - 测试版0.3  【Pellix】";

/// What the general list shows while no file is open.
inline constexpr std::string_view kNoFileHint = "还没有打开存档文件。点击“打开”选择存档文件，或者把存档文件拖到这里。";

/// MainWindow: its caption, size and controls.
const WindowDesign& mainWindowDesign();

/// 通用对话框1, the open-file dialog of MainWindow.
const FileDialogDesign& saveFileDialogDesign();

/// The dialog of 另存为….
const FileDialogDesign& saveAsDialogDesign();

}  // namespace sg8
