/*
 * Drives windows in tests through Qt. It clicks, types, pastes, picks items and drops files by
 * sending Qt Test or hand-built events to the widgets behind named controls. It also reads back
 * what those widgets show. Controls are looked up by design name through the window's
 * implementation and cast to the Qt class their kind implies. The actions that click, type, pick,
 * close or drop first check takesInput, and they do nothing while another window is modal. Text
 * read from a multi-line box comes back with CR LF line ends.
 */
#include "toolkit/test_driver.h"

#include "toolkit/application.h"
#include "toolkit/qt/qt_controls.h"
#include "toolkit/qt/qt_keys.h"
#include "toolkit/qt/native_window.h"
#include "toolkit/window_impl.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QGlyphRun>
#include <QRawFont>
#include <QScrollBar>
#include <QTextLayout>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include <stdexcept>

namespace sg8::driver {

namespace {

// Callers static_cast the result to the Qt class their kind of control implies.
QWidget* widgetOf(Window& window, std::string_view name) { return qt::widgetOf(window.impl().find(name).native); }

/// The window's top-level widget.
QWidget* topOf(Window& window) { return static_cast<qt::QtWindow&>(*window.impl().native).widget(); }

/// Whether the user's input reaches the window: not while another window is modal.
/// Qt Test hands its events to the widget itself, past the check the window system
/// makes, so the driver makes it.
bool takesInput(Window& window)
{
    // With no modal widget every window takes input; otherwise only the modal one does.
    QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal == topOf(window);
}

QTableView* tableOf(Window& window, std::string_view list)
{
    // The list view is taken to be a QTableView, whose model holds the rows.
    return static_cast<QTableView*>(widgetOf(window, list));
}

/// The widget that takes the keyboard: the focus proxy of a control, or the control.
QWidget* keyboardTarget(Window& window, std::string_view control)
{
    QWidget* widget = widgetOf(window, control);
    // The window is activated before focus is set, so the key events that follow reach a widget in
    // the active window.
    widget->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
    return widget;
}

QPoint rowCentre(QTableView* table, int row)
{
    // A row that is negative or past the end gives a point 4 pixels in from the viewport's
    // bottom-left corner, meant to land below the rows. For example, a viewport 200 pixels high
    // gives (4, 196).
    if (row < 0 || row >= table->model()->rowCount()) {
        return QPoint(4, table->viewport()->height() - 4);  // below the rows
    }
    const QModelIndex index = table->model()->index(row, 0);
    // Scrolling first brings the row's rectangle into the viewport, so the click lands on the row.
    table->scrollTo(index);
    return table->visualRect(index).center();
}

}  // namespace

void click(Window& window, std::string_view button)
{
    // The click is dropped while another window is modal, as a real click would be.
    if (!takesInput(window)) return;
    auto* target = static_cast<QPushButton*>(widgetOf(window, button));
    QTest::mouseClick(target, Qt::LeftButton);
}

void clickRow(Window& window, std::string_view list, int row)
{
    if (!takesInput(window)) return;
    QTableView* table = tableOf(window, list);
    // The table takes focus as a mouse press would give it, then the click goes to the row's
    // centre.
    table->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(table, row));
}

void doubleClickRow(Window& window, std::string_view list, int row)
{
    if (!takesInput(window)) return;
    QTableView* table = tableOf(window, list);
    table->setFocus(Qt::MouseFocusReason);
    const QPoint at = rowCentre(table, row);
    // A double-click is a press and release, then a second press that the system reports as double.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void clickHeader(Window& window, std::string_view list, int column)
{
    if (!takesInput(window)) return;
    QHeaderView* header = tableOf(window, list)->horizontalHeader();
    // The click aims at the middle of the column's section. For example, a section starting at 80
    // and 60 wide is clicked at x = 110, half the header's height down.
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header->height() / 2));
}

void typeText(Window& window, std::string_view control, std::string_view utf8)
{
    if (!takesInput(window)) return;
    QWidget* target = keyboardTarget(window, control);
    // Each code point, rather than each UTF-16 unit, becomes one key event, so a character outside
    // the BMP arrives whole.
    for (const char32_t codePoint : qt::toQString(utf8).toUcs4()) {
        // A newline is sent as the Return key.
        if (codePoint == U'\n') {
            QTest::keyClick(target, Qt::Key_Return);
            continue;
        }
        // Key_unknown with the character as the event's text lets any character go in as typed
        // text, without a key of its own.
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString::fromUcs4(&codePoint, 1), Qt::NoModifier);
    }
}

void pasteText(Window& window, std::string_view control, std::string_view utf8)
{
    if (!takesInput(window)) return;
    QWidget* target = keyboardTarget(window, control);
    // The text goes through the real clipboard, replacing what it held, and Ctrl+V pastes it as
    // the user would.
    QApplication::clipboard()->setText(qt::toQString(utf8));
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
}

void commitInputMethod(Window& window, std::string_view control, std::string_view utf8)
{
    if (!takesInput(window)) return;
    QWidget* target = keyboardTarget(window, control);
    // An event that carries only a commit string inserts the text in one go, as an input method
    // does when it finishes composing.
    QInputMethodEvent event;
    event.setCommitString(qt::toQString(utf8));
    QApplication::sendEvent(target, &event);
}

void selectAllText(Window& window, std::string_view control)
{
    if (!takesInput(window)) return;
    QWidget* target = keyboardTarget(window, control);
    // Only line and multi-line boxes have text to select; other controls are focused and otherwise
    // left alone.
    if (auto* line = qobject_cast<QLineEdit*>(target)) {
        line->selectAll();
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(target)) {
        text->selectAll();
    }
}

void placeCaret(Window& window, std::string_view control, int position)
{
    if (!takesInput(window)) return;
    QWidget* target = keyboardTarget(window, control);
    if (auto* line = qobject_cast<QLineEdit*>(target)) {
        line->setCursorPosition(position);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(target)) {
        // textCursor returns a copy, so the moved cursor has to be set back on the box.
        QTextCursor cursor = text->textCursor();
        cursor.setPosition(position);
        text->setTextCursor(cursor);
    }
}

void pressKey(Window& window, std::string_view control, std::string_view chord)
{
    const std::optional<KeyChord> parsed = parseKeyChord(chord);
    // An unknown chord name is a mistake in the test, so it throws even when a modal window would
    // block the key.
    if (!parsed) throw std::logic_error("no key named " + std::string(chord));
    if (!takesInput(window)) return;
    // The keyboard goes to an open drop-down list first, as the window system sends it.
    QWidget* target = QApplication::activePopupWidget();
    // A named control takes the key after being focused. With no control named and no popup open,
    // the focus widget gets the key, and failing that the window itself.
    if (!control.empty()) target = keyboardTarget(window, control);
    if (!target) target = QApplication::focusWidget();
    if (!target) target = topOf(window);
    const auto [key, modifiers] = qt::qtKeyOf(*parsed);
    QTest::keyClick(target, key, modifiers);
}

void pickItem(Window& window, std::string_view combo, int index)
{
    if (!takesInput(window)) return;
    auto* box = static_cast<QComboBox*>(widgetOf(window, combo));
    box->setFocus(Qt::MouseFocusReason);
    // The list is opened so the item has a place on screen to click.
    box->showPopup();
    QAbstractItemView* items = box->view();
    // The index is taken in the combo's model column, the column its list shows.
    const QModelIndex item = items->model()->index(index, box->modelColumn());
    items->scrollTo(item);
    // An item may be wider than a narrow list shows it: click the part in view.
    const QPoint at = items->visualRect(item).intersected(items->viewport()->rect()).center();
    QTest::mouseClick(items->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // If the click left the list open, it is closed so that later input does not go to it.
    if (box->view()->isVisible()) box->hidePopup();
}

void openDropDown(Window& window, std::string_view combo)
{
    if (!takesInput(window)) return;
    auto* box = static_cast<QComboBox*>(widgetOf(window, combo));
    box->setFocus(Qt::MouseFocusReason);
    box->showPopup();
}

bool isDroppedDown(Window& window, std::string_view combo)
{
    auto* box = static_cast<QComboBox*>(widgetOf(window, combo));
    // A box whose view does not exist counts as closed.
    return box->view() && box->view()->isVisible();
}

void closeWindow(Window& window)
{
    if (!takesInput(window)) return;
    // close() sends a close event, so the window's own close handling runs, as it does for the
    // title bar's button.
    if (topOf(window)) topOf(window)->close();
}

void resizeWindow(Window& window, int width, int height)
{
    // The design's sizes count the frame.
    if (topOf(window)) topOf(window)->resize(width - kFrameWidth, height - kFrameHeight);
    // Pending events are handled before returning, so the resize has taken effect when the test
    // reads sizes.
    processEvents();
}

bool dropFiles(Window& window, const std::vector<std::string>& utf8Paths)
{
    QWidget* target = topOf(window);
    // A window that is gone, or one blocked by a modal window, takes no drop.
    if (!target || !takesInput(window)) return false;
    QMimeData files;
    QList<QUrl> urls;
    for (const std::string& path : utf8Paths) urls.push_back(QUrl::fromLocalFile(qt::toQString(path)));
    files.setUrls(urls);
    const QPoint middle = target->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // The files are offered at the window's centre. If the window does not accept the drag-enter,
    // it never gets the drop and the result is false.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(middle), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

std::string shownText(Window& window, std::string_view control)
{
    QWidget* widget = widgetOf(window, control);
    // Each widget kind gives the text it shows; a kind not listed here gives an empty string.
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return qt::toUtf8(line->text());
    if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
        // Qt's LF line ends go out as CR LF, the line ends the multi-line box shows its users.
        return qt::toUtf8(text->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n")));
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) return qt::toUtf8(label->text());
    if (auto* button = qobject_cast<QPushButton*>(widget)) return qt::toUtf8(button->text());
    if (auto* group = qobject_cast<QGroupBox*>(widget)) return qt::toUtf8(group->title());
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return qt::toUtf8(combo->currentText());
    if (auto* table = qobject_cast<QTableView*>(widget)) {
        // A list view's text is its label named hint, and only while that label is visible.
        auto* hint = table->viewport()->findChild<QLabel*>(QStringLiteral("hint"));
        return hint && hint->isVisible() ? qt::toUtf8(hint->text()) : std::string();
    }
    return {};
}

std::vector<std::string> comboItems(Window& window, std::string_view combo)
{
    auto* box = static_cast<QComboBox*>(widgetOf(window, combo));
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i) items.push_back(qt::toUtf8(box->itemText(i)));
    return items;
}

int shownRowCount(Window& window, std::string_view list) { return tableOf(window, list)->model()->rowCount(); }

std::string shownCell(Window& window, std::string_view list, int row, int column)
{
    QAbstractItemModel* rows = tableOf(window, list)->model();
    return qt::toUtf8(rows->data(rows->index(row, column), Qt::DisplayRole).toString());
}

std::vector<std::string> shownHeaders(Window& window, std::string_view list)
{
    QAbstractItemModel* rows = tableOf(window, list)->model();
    std::vector<std::string> headers;
    for (int column = 0; column < rows->columnCount(); ++column) {
        headers.push_back(qt::toUtf8(rows->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()));
    }
    return headers;
}

// The selected row is read from the toolkit's list view, not from Qt's selection.
int shownSelectedRow(Window& window, std::string_view list) { return window.listView(list).selectedRow(); }

std::string selectedText(Window& window, std::string_view control)
{
    QWidget* widget = widgetOf(window, control);
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return qt::toUtf8(line->selectedText());
    if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
        // Qt writes the selection's line ends as U+2029.
        return qt::toUtf8(text->textCursor().selectedText().replace(QChar(0x2029), QLatin1String("\r\n")));
    }
    return {};
}

std::vector<std::uint32_t> controlPicture(Window& window, std::string_view control)
{
    // The control is rendered into an RGB32 image, so each pixel is one 32-bit value of the form
    // 0xffRRGGBB.
    const QImage picture = widgetOf(window, control)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < picture.height(); ++y) {
        // Each scan line is read on its own and width values are taken from it, so the pixels come
        // out row by row, width × height in all.
        const auto* line = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
        pixels.insert(pixels.end(), line, line + picture.width());
    }
    return pixels;
}

bool isEnabled(Window& window, std::string_view control) { return widgetOf(window, control)->isEnabled(); }

std::string faceDrawing(Window& window, std::string_view control, std::string_view utf8Character)
{
    // Laying out the one character in the control's font lets Qt pick the face that actually draws
    // it, which may be a fallback font.
    QTextLayout layout(qt::toQString(utf8Character), widgetOf(window, control)->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // The first glyph run's font family is the answer; empty text gives no runs and so an empty
    // name.
    return runs.isEmpty() ? std::string() : qt::toUtf8(runs.front().rawFont().familyName());
}

bool showsVerticalScrollBar(Window& window, std::string_view box)
{
    auto* edit = static_cast<QAbstractScrollArea*>(widgetOf(window, box));
    return edit->verticalScrollBar()->isVisible();
}

Rect controlRect(Window& window, std::string_view control)
{
    QWidget* widget = widgetOf(window, control);
    // The position is relative to the top-level widget, which is the client area, not to the
    // screen.
    const QPoint topLeft = widget->mapTo(topOf(window), QPoint(0, 0));
    return {topLeft.x(), topLeft.y(), widget->width(), widget->height()};
}

Rect clientArea(Window& window)
{
    QWidget* widget = topOf(window);
    // A window whose widget is gone reports an area of zero size.
    return widget ? Rect{0, 0, widget->width(), widget->height()} : Rect{0, 0, 0, 0};
}

}  // namespace sg8::driver
