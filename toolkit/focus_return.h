#pragma once

// Where the keyboard focus goes, decided once for every backend: along the Tab
// order to the next control that takes it; on, when the control that had it was
// turned off or hidden; and back, after a message box, a file dialog or a modal
// window took it, to the window the user was working in, on the control that had
// it. Only toolkit sources include this.

#include "toolkit/window.h"

#include <memory>
#include <string>

namespace sg8 {

/// Puts the focus on the next control after control `from` (-1: before the
/// first) in the window's Tab order that takes it, going backwards or forwards
/// and round; an edit box arrived at has its text selected, as in dialogs. False
/// when no control takes it.
bool focusNextControl(Window::Impl& window, int from, bool backwards);

/// After one of the window's handlers ran: where the window is the active one and
/// control `had` (-1 for none) had the focus, but no control that takes it has it
/// now (the handler turned it off or hid it), the focus moves on along the Tab
/// order, so that the keyboard keeps working in the window.
void keepFocus(Window::Impl& window, int had);

class FocusReturn {
public:
    /// Notes the window in use (the newest one shown and taking input) and its focused control.
    FocusReturn();
    /// Notes `window` and its focused control.
    explicit FocusReturn(Window* window);
    /// Activates the noted window again, if it is still there, and puts the
    /// focus back on the noted control, or, when that one no longer takes it, on
    /// the first control that does.
    void restore() const;
    /// The noted window, nullptr for none.
    Window* window() const;

private:
    Window* window_ = nullptr;
    std::weak_ptr<bool> alive_;
    std::string control_;
};

}  // namespace sg8
