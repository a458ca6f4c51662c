#include "toolkit/focus_return.h"

#include "toolkit/window_impl.h"

namespace sg8 {

namespace {

Window* windowInUse()
{
    const std::vector<Window*>& windows = existingWindows();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        const backend::NativeWindow& native = *(*window)->impl().native;
        if (native.isVisible() && native.isEnabled()) return *window;
    }
    return nullptr;
}

}  // namespace

FocusReturn::FocusReturn() : FocusReturn(windowInUse()) {}

FocusReturn::FocusReturn(Window* window) : window_(window)
{
    if (!window_) return;
    alive_ = window_->impl().alive;
    control_ = window_->focusedControl();
}

Window* FocusReturn::window() const { return alive_.expired() ? nullptr : window_; }

void FocusReturn::restore() const
{
    Window* window = this->window();
    if (!window || !window->isVisible()) return;
    Window::Impl& impl = window->impl();
    impl.native->show();
    if (!control_.empty() && impl.native->takesFocus(impl.find(control_).native)) {
        window->focus(control_);
        return;
    }
    for (const Window::Impl::Control& control : impl.controls) {
        if (!impl.native->takesFocus(control.native)) continue;
        impl.native->focus(control.native);
        return;
    }
}

}  // namespace sg8
