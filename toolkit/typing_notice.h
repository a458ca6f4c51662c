#pragma once

// What an edit box says when its byte limit refuses or cuts what the user puts
// in, and the mark of a box whose soft limit its text goes beyond.

#include "toolkit/design.h"

#include <string>

namespace sg8 {

/// The background of an edit box whose text is longer than its soft limit: a
/// pale amber both window systems can show behind black text.
struct BoxTint {
    int red, green, blue;
};
inline constexpr BoxTint kBeyondLimitTint{255, 232, 170};

/// The design's notice for the control, or "最多 N 个字节（一个汉字占 2 个字节）"
/// (for a soft limit, that the text is longer than N bytes and kept whole);
/// empty for a control without a byte limit.
std::string limitNoticeText(const ControlDesign& control);

}  // namespace sg8
