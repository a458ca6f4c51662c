#include "toolkit/application.h"

#include "toolkit/backend.h"
#include "toolkit/window_impl.h"

namespace sg8 {

int Application::run(Window& window)
{
    window.show();
    // Closing the running window ends the loop (the window's close asks for it);
    // any other window only hides.
    setRunningWindow(&window);
    const int result = backend::runLoop();
    setRunningWindow(nullptr);
    return result;
}

}  // namespace sg8
