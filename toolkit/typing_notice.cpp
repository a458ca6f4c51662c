/*
 * Picks the text an edit box shows when its byte limit refuses or cuts input, keeps a soft-limited
 * box marked while its text goes beyond the limit, and shows a control's notice when a cut is
 * reported. limitNoticeText prefers the design's own notice over two translated defaults, one for
 * soft limits and one for hard ones; the other two methods act through the window's native object.
 */
#include "toolkit/typing_notice.h"

#include "data/catalog.h"
#include "data/text.h"
#include "toolkit/controls.h"
#include "toolkit/window_impl.h"

namespace sg8 {

std::string limitNoticeText(const ControlDesign& control)
{
    if (control.byteLimit <= 0) return {};
    if (!control.limitNotice.empty()) return std::string(control.limitNotice);
    if (control.softLimit) {
        return trf("超过了原来的输入框允许的 {1} 个字节（一个汉字占 2 个字节），仍会完整保存",
                   {std::to_string(control.byteLimit)});
    }
    return trf("最多 {1} 个字节（一个汉字占 2 个字节）", {std::to_string(control.byteLimit)});
}

void Window::Impl::markBeyondLimit(const Control& control)
{
    if (!control.softLimit) return;
    // Counted as the file's code page holds it: a character it lacks as its "?".
    const bool beyond = textLength(utf8ToText(EditBox(control.native).text())) > control.byteLimit;
    // The mark is set or taken off only when it changes, so each edit inside or past the limit
    // leaves it as it is.
    if (native->isMarked(control.native) != beyond) native->markControl(control.native, beyond);
}

void Window::Impl::onTypingCut(int control)
{
    // An index outside the controls, such as -1, is ignored.
    if (control < 0 || control >= static_cast<int>(controls.size())) return;
    const Control& entry = controls[static_cast<std::size_t>(control)];
    if (entry.limitNotice.empty()) return;
    // Remembered in lastNotice before it is shown.
    lastNotice = entry.limitNotice;
    native->showNotice(entry.native, lastNotice);
}

}  // namespace sg8
