/*
 * Moves the keyboard focus along a window's controls in Tab order, wrapping round, and returns it
 * after a box or dialog took it. keepFocus and FocusReturn::restore both fall back on
 * focusNextControl. FocusReturn notes a window and the name of its focused control beforehand, and
 * checks that the window still exists through a weak reference to its alive flag.
 */
#include "toolkit/focus_return.h"

#include "toolkit/window_impl.h"

namespace sg8 {

namespace {

Window* windowInUse()
{
    const std::vector<Window*>& windows = existingWindows();
    // The list is walked from its end, so the last window in it that is both visible and enabled
    // is chosen.
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        const backend::NativeWindow& native = *(*window)->impl().native;
        if (native.isVisible() && native.isEnabled()) return *window;
    }
    return nullptr;
}

}  // namespace

bool focusNextControl(Window::Impl& window, int from, bool backwards)
{
    const auto count = static_cast<int>(window.controls.size());
    // Starting before the first or after the last control makes the first step land on control 0
    // going forwards, or on the last control going backwards.
    const int start = from >= 0 ? from : backwards ? count : -1;
    for (int step = 1; step <= count; ++step) {
        // The second modulo wraps negative steps: with 4 controls, going back from 0 gives (-1 % 4
        // + 4) % 4 = 3. With no controls the loop never runs.
        const int index = ((start + (backwards ? -step : step)) % count + count) % count;
        const Window::Impl::Control& next = window.controls[static_cast<std::size_t>(index)];
        if (!window.native->takesFocus(next.native)) continue;
        window.native->focus(next.native);
        if (isEditKind(next.kind)) window.native->selectAllText(next.native);
        return true;
    }
    return false;
}

void keepFocus(Window::Impl& window, int had)
{
    if (had < 0 || !window.native->isVisible() || !window.native->isActive()) return;
    NativeControl* focused = window.native->focusedControl();
    if (focused && window.native->takesFocus(focused)) return;
    // Some systems leave the focus on the control they turned off, or on none;
    // then no key reaches the window until a click.
    focusNextControl(window, had, false);
}

FocusReturn::FocusReturn() : FocusReturn(windowInUse()) {}

FocusReturn::FocusReturn(Window* window) : window_(window)
{
    if (!window_) return;
    // Once the window is destroyed the flag expires and window() returns nullptr, so restore
    // touches nothing.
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
    focusNextControl(impl, -1, false);
}

}  // namespace sg8
