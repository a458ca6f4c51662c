#pragma once

// The notice an edit box shows when its byte limit refused or cut what the user
// put in. Only toolkit/win32 sources include this.

#include "toolkit/win32/native_window.h"

namespace sg8::win32 {

/// Tells the box's window that its limit refused or cut the user's input.
void reportTypingCut(NativeControl& control);

}  // namespace sg8::win32
