#pragma once

#include "data/catalog.h"
#include "toolkit/design.h"
#include "toolkit/file_dialog.h"

#include <string_view>

namespace sg8 {

/// The caption of MainWindow with no file open; with one, it follows the file's name.
/// Shown through tr: only 测试版 is translated, the names stay.
inline constexpr std::string_view kMainWindowCaption = N_("Tarvo - Quelbrin - 测试版0.3  【Pellix】");

/// What the general list shows while no file is open (shown through tr).
inline constexpr std::string_view kNoFileHint = N_("还没有打开存档文件。点击“打开”选择存档文件，或者把存档文件拖到这里。");

/// MainWindow: its caption, size and controls.
const WindowDesign& mainWindowDesign();

/// 通用对话框1, the open-file dialog of MainWindow.
const FileDialogDesign& saveFileDialogDesign();

/// The dialog of 另存为….
const FileDialogDesign& saveAsDialogDesign();

}  // namespace sg8
