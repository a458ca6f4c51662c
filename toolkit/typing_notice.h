#pragma once

// What an edit box says when its byte limit refuses or cuts what the user puts in.

#include "toolkit/design.h"

#include <string>

namespace sg8 {

/// The design's notice for the control, or "最多 N 个字节（一个汉字占 2 个字节）";
/// empty for a control without a byte limit.
std::string limitNoticeText(const ControlDesign& control);

}  // namespace sg8
