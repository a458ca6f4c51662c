/*
 * Builds one top-level Qt window for the toolkit from a WindowDesign and drives it on the
 * toolkit's behalf. QtWindow owns a DesignedWidget, makes each designed control as a Qt widget
 * through makeWidget, and wires the widget's Qt signals to WindowEvents through report. A shared
 * alive_ flag guards those slots, and the destructor clears it, so no slot reaches events_ once
 * the window is gone. Each window installs a KeyFilter on the whole application. The filter hands
 * key presses inside the window to the toolkit first, mapping the widget back to its control with
 * controlOf. Close requests, drops and resizes on the widget go to the same events.
 */
#include "toolkit/qt/native_window.h"

#include "toolkit/qt/qt_controls.h"
#include "toolkit/qt/qt_keys.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QUrl>

#include <stdexcept>

namespace sg8 {

namespace {

// Collects the dropped URLs that name local files, as UTF-8 paths, and skips the rest. A drop of
// web links alone gives an empty list, which the drag and drop handlers treat as nothing to take.
std::vector<std::string> localFiles(const QMimeData* mime)
{
    std::vector<std::string> files;
    if (!mime->hasUrls()) return files;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile()) files.push_back(qt::toUtf8(url.toLocalFile()));
    }
    return files;
}

/// Reports every double-click in a list view, on a row or not: the handler reads
/// the selected row, not where the click fell.
class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QObject* parent, std::function<void()> run) : QObject(parent), run_(std::move(run)) {}

protected:
    // Never swallows the event: the base answer is false, so the view still handles the
    // double-click after run_ has fired.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            run_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> run_;
};

/// Hands the keys pressed in one window to the toolkit before its controls see them.
class KeyFilter : public QObject {
public:
    KeyFilter(qt::QtWindow& window, backend::WindowEvents& events) : window_(window), events_(events) {}

protected:
    // Because it is installed on the application, this filter sees key presses for every widget of
    // every window. Presses outside this window's widget tree pass untouched. Returning true keeps
    // the key from the control.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* target = static_cast<QWidget*>(watched);
        QWidget* top = window_.widget();
        if (!top || (target != top && !top->isAncestorOf(target))) return false;
        // The chord is empty for a key chordOf cannot express, and then the key goes on to Qt.
        const std::optional<KeyChord> chord = qt::chordOf(*static_cast<QKeyEvent*>(event));
        // Null when the focus is on the window itself or on a widget no control owns; onKey then
        // gets nullptr.
        QWidget* control = window_.controlOf(target);
        return chord && events_.onKey(*chord, control ? qt::nativeOf(control) : nullptr);
    }

private:
    qt::QtWindow& window_;
    backend::WindowEvents& events_;
};

// Creates the Qt widget for one designed control as a child of parent. makeControl connects the
// signals later and relies on the widget types chosen here for its static_casts.
QWidget* makeWidget(const ControlDesign& control, QWidget* parent)
{
    switch (control.kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(qt::toQString(control.caption), parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    }
    case ControlKind::Button:
        return new QPushButton(qt::toQString(control.caption), parent);
    case ControlKind::EditBox:
    case ControlKind::SearchBox: {
        auto* edit = new qt::LimitedLineEdit(parent, control.byteLimit, control.softLimit);
        // An edit box centres its text; a search box keeps it at the left.
        edit->setAlignment(control.kind == ControlKind::EditBox ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        edit->setPlaceholderText(qt::toQString(control.hint));
        edit->setProgramText(qt::toQString(control.caption));
        return edit;
    }
    case ControlKind::MultiLineEditBox: {
        auto* edit = new qt::LimitedTextEdit(parent, control.byteLimit, control.softLimit);
        // A text taller than the box can be scrolled to.
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setTabChangesFocus(true);
        edit->setProgramText(qt::toQString(control.caption));
        return edit;
    }
    case ControlKind::ComboBox: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(false);
        for (const ComboItem& item : control.items) {
            // An item without a number stores an invalid QVariant as its data.
            combo->addItem(qt::toQString(item.text), item.number ? QVariant(*item.number) : QVariant());
        }
        // The first item starts picked, or none (-1) when there are no items.
        combo->setCurrentIndex(control.items.empty() ? -1 : 0);
        qt::fitDropDownWidth(combo);
        return combo;
    }
    case ControlKind::GroupBox:
        return new QGroupBox(qt::toQString(control.caption), parent);
    case ControlKind::ListView: {
        auto* table = new QTableView(parent);
        QStringList headers;
        for (const ColumnDesign& column : control.columns) headers << qt::toQString(column.header);
        auto* rows = new qt::RowModel(table, headers);
        table->setModel(rows);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setTabKeyNavigation(false);  // Tab leaves the list, as on Windows
        table->setShowGrid(true);
        table->setSortingEnabled(false);
        table->setWordWrap(false);
        table->setFrameShape(QFrame::Box);
        table->setLineWidth(1);
        table->verticalHeader()->hide();
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // Rows are the font's height plus 4 pixels, so a 16-pixel font gives 20-pixel rows.
        table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
        QHeaderView* header = table->horizontalHeader();
        header->setSectionsClickable(false);
        header->setSortIndicatorShown(false);
        header->setHighlightSections(false);
        header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        header->setStretchLastSection(false);
        // Column i takes its designed width; columns past the model's header count are not
        // touched.
        for (int i = 0; i < static_cast<int>(control.columns.size()); ++i) {
            header->resizeSection(i, control.columns[static_cast<std::size_t>(i)].width);
        }
        QPalette colours = table->palette();
        colours.setColor(QPalette::Base, Qt::white);
        colours.setColor(QPalette::Text, Qt::black);
        // Without the focus the selection stays in sight, dimmed, as Windows shows it.
        colours.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xd9, 0xd9, 0xd9));
        colours.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
        table->setPalette(colours);
        if (!control.hint.empty()) {
            // The hint sits in the empty list's middle and goes as soon as it has rows.
            auto* hint = new QLabel(qt::toQString(control.hint), table->viewport());
            hint->setObjectName(QStringLiteral("hint"));
            hint->setAlignment(Qt::AlignCenter);
            hint->setWordWrap(true);
            hint->setStyleSheet(QStringLiteral("color: gray"));
            // Refits the hint to the viewport and shows it only while the model has no rows.
            auto update = [table, rows, hint] {
                hint->setGeometry(table->viewport()->rect());
                hint->setVisible(rows->rowCount() == 0);
            };
            // The hint is the connections' context, so they end when the hint is destroyed.
            QObject::connect(rows, &QAbstractItemModel::modelReset, hint, update);
            QObject::connect(rows, &QAbstractItemModel::rowsInserted, hint, update);
            qt::onResize(table->viewport(), update);
            update();
        }
        return table;
    }
    }
    // Reached only for a kind value outside the enum's cases, since every case returns.
    throw std::logic_error("unknown control kind");
}

}  // namespace

namespace qt {

void DesignedWidget::closeEvent(QCloseEvent* event)
{
    // The toolkit decides, and hides the window when it may go.
    event->ignore();
    // With no events attached the close is simply refused.
    if (events_) events_->onCloseAsked();
}

void DesignedWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Leaving the event unaccepted shows the drop as refused while drops are off or nothing in it
    // is a local file.
    if (dropsAccepted && !localFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void DesignedWidget::dropEvent(QDropEvent* event)
{
    std::vector<std::string> files = localFiles(event->mimeData());
    // The drop is refused when drops are off, it carries no local file, or no events are attached.
    if (!dropsAccepted || files.empty() || !events_) return;
    event->acceptProposedAction();
    events_->onDrop(std::move(files));
}

void DesignedWidget::resizeEvent(QResizeEvent* event)
{
    // The base handling runs first, then the toolkit, which may read clientSize and re-place
    // controls.
    QWidget::resizeEvent(event);
    if (events_) events_->onResize();
}

// The widget has no parent, so it is a top-level window. The flags list the title-bar buttons one
// by one, and the maximize button is added only for a resizable design.
QtWindow::QtWindow(const WindowDesign& design, backend::WindowEvents& events)
    : events_(events), widget_(new DesignedWidget(events)), resizable_(design.resizable)
{
    widget_->setObjectName(toQString(design.name));
    widget_->setWindowTitle(toQString(design.caption));
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (design.resizable) flags |= Qt::WindowMaximizeButtonHint;
    widget_->setWindowFlags(flags);
    keyFilter_ = std::make_unique<KeyFilter>(*this, events);
    // Installed on qApp rather than the widget, so keys reach it before any child control's own
    // handling.
    qApp->installEventFilter(keyFilter_.get());
}

QtWindow::~QtWindow()
{
    *alive_ = false;
    qApp->removeEventFilter(keyFilter_.get());
    if (widget_) {
        widget_->disconnectEvents();
        widget_->hide();
        widget_->deleteLater();
    }
}

void QtWindow::report(int control, ControlEvent event)
{
    // Drops the event once the destructor has cleared the flag.
    if (*alive_) events_.onControlEvent(control, event);
}

NativeControl* QtWindow::makeControl(const ControlDesign& design, int index, NativeControl* parent)
{
    // The widget is parented to the designed parent control, or to the window itself for a
    // top-level control.
    QWidget* made = makeWidget(design, parent ? widgetOf(parent) : widget_.data());
    made->setObjectName(toQString(design.name));
    const std::weak_ptr<bool> alive = alive_;
    // Makes one slot per event kind. Each slot holds a weak_ptr to the alive flag, so a slot
    // firing after the QtWindow has freed that flag does nothing instead of using this.
    auto report = [this, alive, index](ControlEvent event) {
        return [this, alive, index, event] {
            if (!alive.expired()) this->report(index, event);
        };
    };
    switch (design.kind) {
    case ControlKind::Button: {
        auto* button = static_cast<QPushButton*>(made);
        // The widget is the context, so the connection ends with the widget.
        QObject::connect(button, &QPushButton::clicked, button, report(ControlEvent::Clicked));
        break;
    }
    case ControlKind::EditBox:
    case ControlKind::SearchBox: {
        auto* line = static_cast<LimitedLineEdit*>(made);
        QObject::connect(line, &QLineEdit::textChanged, line, report(ControlEvent::TextChanged));
        line->limitCut = limitCutReport(alive, index);
        break;
    }
    case ControlKind::MultiLineEditBox: {
        auto* text = static_cast<LimitedTextEdit*>(made);
        QObject::connect(text, &QPlainTextEdit::textChanged, text, report(ControlEvent::TextChanged));
        text->limitCut = limitCutReport(alive, index);
        break;
    }
    case ControlKind::ComboBox: {
        auto* combo = static_cast<QComboBox*>(made);
        // activated fires only for the user's picks, not for setCurrentIndex called by code.
        QObject::connect(combo, &QComboBox::activated, combo, report(ControlEvent::SelectionChanged));
        break;
    }
    case ControlKind::ListView: {
        auto* table = static_cast<QTableView*>(made);
        // Mouse events go to the viewport, not the table. The filter is parented to the table, so
        // it is freed with it.
        table->viewport()->installEventFilter(new DoubleClickFilter(table, report(ControlEvent::DoubleClicked)));
        QObject::connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, table,
                         report(ControlEvent::SelectionChanged));
        QObject::connect(table->horizontalHeader(), &QHeaderView::sectionClicked, table,
                         [this, alive, index](int column) {
                             if (!alive.expired()) events_.onHeaderClick(index, column);
                         });
        // In a resizable window the last column stretches to the table's width.
        if (resizable_) table->horizontalHeader()->setStretchLastSection(true);
        break;
    }
    case ControlKind::Label:
    case ControlKind::GroupBox:
        break;
    }
    // Recorded so that controlOf can map inner widgets back to this control.
    controls_.push_back(made);
    return nativeOf(made);
}

void QtWindow::placeControl(NativeControl* control, const Placement& place)
{
    widgetOf(control)->setGeometry(place.left, place.top, place.width, place.height);
}

backend::Size QtWindow::clientSize() const { return {widget_->width(), widget_->height()}; }

// A fixed size keeps the user from resizing a non-resizable window; only a resizable one gets a
// minimum.
void QtWindow::setClientSize(backend::Size size, backend::Size minimum)
{
    if (resizable_) {
        widget_->setMinimumSize(minimum.width, minimum.height);
        widget_->resize(size.width, size.height);
    } else {
        widget_->setFixedSize(size.width, size.height);
    }
}

backend::Size QtWindow::frameSize() const
{
    const QRect whole = widget_->frameGeometry();
    const QRect client = widget_->geometry();
    // Before the window manager has framed it, the window has no frame yet: count the design's.
    if (whole.size() == client.size()) return {kFrameWidth, kFrameHeight};
    // A frame of 816×639 around a client of 800×600 gives {16, 39}.
    return {whole.width() - client.width(), whole.height() - client.height()};
}

Placement QtWindow::workArea() const
{
    QScreen* screen = widget_->screen() ? widget_->screen() : QGuiApplication::primaryScreen();
    // Without any screen the area is 16384×16384 (1 << 14) at the origin.
    if (!screen) return {0, 0, 1 << 14, 1 << 14};
    const QRect area = screen->availableGeometry();
    return {area.left(), area.top(), area.width(), area.height()};
}

void QtWindow::moveTo(int left, int top) { widget_->move(left, top); }

std::string QtWindow::caption() const { return widget_ ? toUtf8(widget_->windowTitle()) : std::string(); }

void QtWindow::setCaption(std::string_view utf8)
{
    if (widget_) widget_->setWindowTitle(toQString(utf8));
}

void QtWindow::focus(NativeControl* control) { widgetOf(control)->setFocus(Qt::OtherFocusReason); }

// Only line and plain-text edits take the selection; any other control is left as it is.
void QtWindow::selectAllText(NativeControl* control)
{
    QWidget* edit = widgetOf(control);
    if (auto* line = dynamic_cast<QLineEdit*>(edit)) line->selectAll();
    if (auto* text = dynamic_cast<QPlainTextEdit*>(edit)) text->selectAll();
}

void QtWindow::showKeyboardFocus()
{
    // The style draws the focus ring only in a window whose focus the keyboard moved.
    widget_->setAttribute(Qt::WA_KeyboardFocusChange);
    // Repaints the focused widget so the ring appears now, not at its next paint.
    if (QWidget* focused = QApplication::focusWidget()) focused->update();
}

bool QtWindow::isActive() const { return widget_ && widget_->isActiveWindow(); }

// Walks up from target towards the window widget and returns the first widget made by makeControl.
// A table's viewport or a combo's inner parts thus map to the table or combo. Gives null for a
// null target or for a widget no control owns.
QWidget* QtWindow::controlOf(const QWidget* target) const
{
    for (; target && target != widget_; target = target->parentWidget()) {
        for (QWidget* control : controls_) {
            if (control == target) return control;
        }
    }
    return nullptr;
}

NativeControl* QtWindow::focusedControl() const
{
    QWidget* control = controlOf(QApplication::focusWidget());
    return control ? nativeOf(control) : nullptr;
}

bool QtWindow::takesFocus(NativeControl* control) const
{
    const QWidget* widget = widgetOf(control);
    // Takes focus only if shown, enabled and reachable with Tab.
    return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
}

bool QtWindow::isDroppedDown(NativeControl* control) const
{
    const auto* combo = qobject_cast<QComboBox*>(widgetOf(control));
    // A combo counts as dropped down while its popup list view is shown.
    return combo && combo->view() && combo->view()->isVisible();
}

void QtWindow::show()
{
    widget_->show();
    // Activating after showing gives the new window the keyboard focus.
    widget_->activateWindow();
}

void QtWindow::hide()
{
    if (!widget_) return;
    widget_->hide();
    // Once the window is hidden, setModal may change the modality, so the next show is non-modal
    // unless setModal asks again.
    widget_->setWindowModality(Qt::NonModal);
}

bool QtWindow::isVisible() const { return widget_ && widget_->isVisible(); }

// Qt's own modality keeps input from the other windows: turning them off here
// would grey out every control in them.
void QtWindow::setEnabled(bool enabled) { enabled_ = enabled; }

// Only the recorded flag; the widget itself stays enabled.
bool QtWindow::isEnabled() const { return enabled_; }

void QtWindow::setModal(bool modal, backend::NativeWindow*)
{
    // Qt leaves a modal window's modality when it hides: changing it while shown
    // would keep the other windows blocked.
    if (widget_ && !widget_->isVisible()) widget_->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
}

void QtWindow::acceptDrops(bool accept)
{
    // Qt's flag lets drag events arrive at all; dropsAccepted is what the drag and drop handlers
    // check.
    widget_->setAcceptDrops(accept);
    widget_->dropsAccepted = accept;
}

void QtWindow::setHeaderClickable(NativeControl* list, bool clickable)
{
    static_cast<QTableView*>(widgetOf(list))->horizontalHeader()->setSectionsClickable(clickable);
}

int QtWindow::neededWidth(NativeControl* control, int column) const
{
    QWidget* widget = widgetOf(control);
    // For a list, the width the column's header needs.
    if (auto* table = qobject_cast<QTableView*>(widget)) return table->horizontalHeader()->sectionSizeHint(column);
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        // The style's own hint gives every button a width of 80 at least, text or
        // not: the text and the frame around it, as the style draws them.
        QStyleOptionButton option;
        option.initFrom(button);
        const int frame = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
                          button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        // The text width plus the frame on both sides: text 40 with margin 6 and frame 2 gives 56.
        return button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() + 2 * frame;
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // The widest item, with the frame and the drop-down button the style draws.
        int widest = 0;
        // The widest item text in the combo's font.
        for (int i = 0; i < combo->count(); ++i) widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
        QStyleOptionComboBox option;
        option.initFrom(combo);
        // The style adds its frame and the drop-down arrow's room to the widest text.
        return combo->style()
            ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, combo->fontMetrics().height()), combo)
            .width();
    }
    // A group box's caption with its indent; a label's text.
    return widget->minimumSizeHint().width();
}

int QtWindow::columnWidth(NativeControl* list, int column) const
{
    // The column's current width in pixels, read from the header.
    return static_cast<QTableView*>(widgetOf(list))->horizontalHeader()->sectionSize(column);
}

void QtWindow::setColumnWidth(NativeControl* list, int column, int width)
{
    static_cast<QTableView*>(widgetOf(list))->horizontalHeader()->resizeSection(column, width);
}

}  // namespace qt

// The Qt backend's window factory: every window the toolkit makes is a QtWindow.
std::unique_ptr<backend::NativeWindow> backend::makeWindow(const WindowDesign& design, WindowEvents& events)
{
    return std::make_unique<qt::QtWindow>(design, events);
}

// Not quit(): that first asks every window to close, and one that keeps itself
// open (its close question answered 取消) would keep the loop running.
void backend::endRun() { QCoreApplication::exit(0); }

}  // namespace sg8
