// A list view's hint, changed while the window is open.

#include "toolkit/controls.h"

#include "toolkit/qt/qt_controls.h"

#include <QAbstractScrollArea>
#include <QLabel>

namespace sg8 {

void ListView::setHint(std::string_view utf8)
{
    auto* view = static_cast<QAbstractScrollArea*>(qt::widgetOf(native_));
    if (auto* hint = view->viewport()->findChild<QLabel*>(QStringLiteral("hint"))) hint->setText(qt::toQString(utf8));
}

}  // namespace sg8
