#include "toolkit/test_driver.h"

#include "toolkit/application.h"
#include "toolkit/backend.h"
#include "toolkit/window_impl.h"

#include <chrono>
#include <thread>

namespace sg8::driver {

Window* findWindow(std::string_view designName)
{
    for (Window* window : existingWindows()) {
        if (window->name() == designName && window->isVisible()) return window;
    }
    return nullptr;
}

std::string lastNotice(Window& window) { return window.impl().lastNotice; }
void clearLastNotice(Window& window) { window.impl().lastNotice.clear(); }
bool isMarked(Window& window, std::string_view box)
{
    const Window::Impl& impl = window.impl();
    return impl.native->isMarked(impl.find(box).native);
}

bool windowExists(std::string_view designName)
{
    for (Window* window : existingWindows()) {
        if (window->name() == designName) return true;
    }
    return false;
}

void pretendScreenWorkArea(std::optional<Rect> area)
{
    workAreaForTests() = area ? std::optional<Placement>(Placement{area->left, area->top, area->width, area->height})
                              : std::nullopt;
}

bool waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        processEvents();
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace sg8::driver
