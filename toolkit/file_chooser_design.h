#pragma once

#include "toolkit/design.h"

#include <string_view>

namespace sg8 {

/// The file chooser's window: the folder row at the top, the list, then the
/// name and filter rows with 打开 or 保存 and 取消. The caption is the title.
WindowDesign fileChooserDesign(std::string_view title, bool save);

}  // namespace sg8
