// The notice an edit box shows when its byte limit cut what the user put in: a
// tooltip under the box and the system's beep.

#include "toolkit/qt/native_window.h"
#include "toolkit/qt/qt_controls.h"

#include <QApplication>
#include <QToolTip>

namespace sg8::qt {

std::function<void()> QtWindow::limitCutReport(std::weak_ptr<bool> alive, int control)
{
    return [this, alive = std::move(alive), control] {
        if (!alive.expired()) events_.onTypingCut(control);
    };
}

void QtWindow::showNotice(NativeControl* control, std::string_view utf8)
{
    QWidget* box = widgetOf(control);
    QApplication::beep();
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), toQString(utf8), box);
}

}  // namespace sg8::qt
