// Whether each text of a window shows whole: what the backend measures a text
// needs in the control's own font, against the room the layout gives it.

#include "toolkit/test_driver.h"
#include "toolkit/window_impl.h"

#include <string>

namespace sg8::driver {

namespace {

using Control = Window::Impl::Control;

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
        case ControlKind::GroupBox:
        case ControlKind::ComboBox: {
            const int needed = impl.native->neededWidth(control.native, -1);
            const int has = impl.visibleWidth(i, &Control::placed, impl.native->clientSize().width);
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
            break;  // their text is the user's, and scrolls
        }
    }
    return cut;
}

}  // namespace sg8::driver
