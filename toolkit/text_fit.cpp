// Whether each text of a window shows whole: what the backend measures a text
// needs in the control's own font, against the room the layout gives it.

#include "toolkit/test_driver.h"
#include "toolkit/window_impl.h"

#include <algorithm>
#include <string>

namespace sg8::driver {

namespace {

using Control = Window::Impl::Control;

/// The control's place in the window's client area.
Placement inWindow(const Window::Impl& window, const Control& control)
{
    Placement place = control.placed;
    for (int parent = control.parent; parent >= 0; parent = window.controls[static_cast<std::size_t>(parent)].parent) {
        place.left += window.controls[static_cast<std::size_t>(parent)].placed.left;
        place.top += window.controls[static_cast<std::size_t>(parent)].placed.top;
    }
    return place;
}

/// How much of the control's width shows: up to the right edge of the group box
/// that holds it and of the client area, and for a label or button up to the left
/// edge of any control made after it (and so lying above it) that starts inside
/// it on the same lines. Group boxes cover nothing, and their caption sits on
/// their frame, above what they hold.
int visibleWidth(const Window::Impl& window, std::size_t index)
{
    const Placement self = inWindow(window, window.controls[index]);
    int right = std::min(self.left + self.width, window.native->clientSize().width);
    if (const int parent = window.controls[index].parent; parent >= 0) {
        const Placement box = inWindow(window, window.controls[static_cast<std::size_t>(parent)]);
        right = std::min(right, box.left + box.width);
    }
    if (window.controls[index].kind == ControlKind::GroupBox) return std::max(right - self.left, 0);
    for (std::size_t above = index + 1; above < window.controls.size(); ++above) {
        if (window.controls[above].kind == ControlKind::GroupBox) continue;
        const Placement other = inWindow(window, window.controls[above]);
        const bool sameLines = other.top < self.top + self.height && self.top < other.top + other.height;
        if (sameLines && other.width > 0 && other.left > self.left && other.left < right) right = other.left;
    }
    return std::max(right - self.left, 0);
}

std::string cutText(std::string what, int needed, int has)
{
    return what + ": needs " + std::to_string(needed) + " px, has " + std::to_string(has) + " px";
}

}  // namespace

std::vector<std::string> controlsWhoseTextIsCut(Window& window)
{
    const Window::Impl& impl = window.impl();
    std::vector<std::string> cut;
    for (std::size_t i = 0; i < impl.controls.size(); ++i) {
        const Control& control = impl.controls[i];
        switch (control.kind) {
        case ControlKind::Label:
        case ControlKind::Button:
        case ControlKind::GroupBox: {
            const int needed = impl.native->neededWidth(control.native, -1);
            const int has = visibleWidth(impl, i);
            if (needed > has) cut.push_back(cutText(control.name, needed, has));
            break;
        }
        case ControlKind::ListView:
            for (int column = 0; column < control.columns; ++column) {
                const int needed = impl.native->neededWidth(control.native, column);
                const int has = impl.native->columnWidth(control.native, column);
                if (needed > has) cut.push_back(cutText(control.name + " column " + std::to_string(column), needed, has));
            }
            break;
        case ControlKind::EditBox:
        case ControlKind::SearchBox:
        case ControlKind::MultiLineEditBox:
        case ControlKind::ComboBox:
            break;  // their text is the user's, or a list's item, and scrolls or drops down
        }
    }
    return cut;
}

}  // namespace sg8::driver
