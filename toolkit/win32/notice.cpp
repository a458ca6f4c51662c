#include "toolkit/win32/notice.h"

#include <commctrl.h>

namespace sg8::win32 {

void reportTypingCut(NativeControl& control)
{
    if (control.window) control.window->events().onTypingCut(control.index);
}

void Win32Window::showNotice(NativeControl* control, std::string_view utf8)
{
    MessageBeep(MB_ICONWARNING);
    // A balloon tip at the box; it goes by itself, or with the next keystroke.
    const std::wstring text = wide(utf8);
    EDITBALLOONTIP tip{};
    tip.cbStruct = sizeof(tip);
    tip.pszTitle = L"";
    tip.pszText = text.c_str();
    tip.ttiIcon = TTI_NONE;
    SendMessageW(control->hwnd, EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip));
}

void Win32Window::markControl(NativeControl* control, bool marked)
{
    // The window draws a marked box on the tint when the box asks for its colours.
    control->marked = marked;
    InvalidateRect(control->hwnd, nullptr, TRUE);
}

bool Win32Window::isMarked(NativeControl* control) const { return control->marked; }

}  // namespace sg8::win32
