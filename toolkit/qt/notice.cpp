// The notice an edit box shows when its byte limit cut what the user put in: a
// tooltip under the box and the system's beep; and the tint of a box whose text
// is longer than its soft limit.

#include "toolkit/qt/native_window.h"
#include "toolkit/qt/qt_controls.h"
#include "toolkit/typing_notice.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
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

namespace {

QColor tint() { return QColor(kBeyondLimitTint.red, kBeyondLimitTint.green, kBeyondLimitTint.blue); }

}  // namespace

void QtWindow::markControl(NativeControl* control, bool marked)
{
    QWidget* box = widgetOf(control);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, marked ? tint() : QApplication::palette(box).color(QPalette::Base));
    box->setPalette(palette);
}

bool QtWindow::isMarked(NativeControl* control) const
{
    return widgetOf(control)->palette().color(QPalette::Base) == tint();
}

}  // namespace sg8::qt
