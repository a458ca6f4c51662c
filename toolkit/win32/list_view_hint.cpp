// A list view's hint, changed while the window is open.

#include "toolkit/controls.h"

#include "toolkit/win32/native_window.h"
#include "toolkit/win32/win32_text.h"

namespace sg8 {

void ListView::setHint(std::string_view utf8)
{
    if (!native_->list) return;
    native_->list->hint = win32::wide(utf8);
    InvalidateRect(native_->hwnd, nullptr, TRUE);
}

}  // namespace sg8
