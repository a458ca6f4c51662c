/*
 * Implements the backend-neutral parts of the test driver. It finds windows by design name, reads
 * and clears a window's last notice, checks edit marks, and fakes the screen's work area. It also
 * polls the event loop until a condition holds or time runs out. runEndsBy runs an application's
 * loop while a watchdog thread stands ready to end a run that overstays its limit.
 */
#include "toolkit/test_driver.h"

#include "toolkit/application.h"
#include "toolkit/backend.h"
#include "toolkit/window_impl.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace sg8::driver {

// The first visible window with that design name; hidden ones are passed over.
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
    // A Rect becomes a Placement; nullopt restores the real screen's area.
    workAreaForTests() = area ? std::optional<Placement>(Placement{area->left, area->top, area->width, area->height})
                              : std::nullopt;
}

// Handles events before each check, so the condition is tested at least once even with zero
// milliseconds. Between checks it sleeps 5 ms.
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

bool runEndsBy(Application& application, Window& window, const std::function<void()>& whileRunning,
               int milliseconds)
{
    // Shared by the window thread and the watchdog through a shared_ptr, so a task the watchdog
    // posts still has it if it runs after runEndsBy has returned.
    struct Watch {
        std::mutex lock;
        std::condition_variable over;
        bool runReturned = false;
        bool inRun = false;    ///< window thread only
        bool endedByUs = false;  ///< window thread only
    };
    auto watch = std::make_shared<Watch>();
    postToWindowThread([watch, whileRunning] {
        watch->inRun = true;
        whileRunning();
    });
    // A watchdog ends a run that doesn't end by itself, so that the test fails
    // rather than hangs; its task does nothing once the run is over.
    std::thread watchdog([watch, milliseconds] {
        std::unique_lock<std::mutex> guard(watch->lock);
        // True when the run has returned in time; the watchdog then posts nothing.
        if (watch->over.wait_for(guard, std::chrono::milliseconds(milliseconds), [&] { return watch->runReturned; })) {
            return;
        }
        postToWindowThread([watch] {
            // The run may end by itself between posting and running this task; the run is then
            // left alone and not counted as ended by the driver.
            if (!watch->inRun) return;
            watch->endedByUs = true;
            backend::endRun();
        });
    });
    application.run(window);
    // Reset on the window thread, so a late watchdog task cannot end a later run.
    watch->inRun = false;
    {
        std::lock_guard<std::mutex> guard(watch->lock);
        watch->runReturned = true;
    }
    watch->over.notify_all();
    watchdog.join();
    // True when the run ended without the watchdog's help.
    return !watch->endedByUs;
}

}  // namespace sg8::driver
