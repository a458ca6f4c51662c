#pragma once

// Where the keyboard was before a message box, a file dialog or a modal window
// took it, so that it comes back there afterwards: to the window the user was
// working in, on the control that had the focus. Only toolkit sources include this.

#include <memory>
#include <string>

namespace sg8 {

class Window;

class FocusReturn {
public:
    /// Notes the window in use (the newest one shown and taking input) and its focused control.
    FocusReturn();
    /// Notes `window` and its focused control.
    explicit FocusReturn(Window* window);
    /// Activates the noted window again, if it is still there, and puts the
    /// focus back on the noted control, or on the first control that takes it.
    void restore() const;
    /// The noted window, nullptr for none.
    Window* window() const;

private:
    Window* window_ = nullptr;
    std::weak_ptr<bool> alive_;
    std::string control_;
};

}  // namespace sg8
