/*
 * Implements the toolkit's controls on Qt widgets. An edit box with a byte limit checks each user
 * change against the last accepted text: a single-line box does this through a validator, and a
 * multi-line box does it after the change, in its textChanged handler. Texts set by the program
 * bypass the check. List views are backed by RowModel, a flat table model whose rows are filled
 * cell by cell or, lazily, from a row source on first access. The sg8 control classes further down
 * reach their widgets through widgetOf and cast them to the Qt type each is built on.
 */
#include "toolkit/controls.h"

#include "toolkit/backend.h"

#include "toolkit/qt/qt_controls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTextBlock>

#include <algorithm>
#include <limits>

namespace sg8::qt {

namespace {

/// The user's change from `before` to `after`, cut to the typing limit.
QString limitedChange(const QString& before, const QString& after, int limit, int newlineBytes, int* cursor)
{
    return fromUtf16(limitTyping(utf16Of(before), utf16Of(after), limit, newlineBytes, cursor));
}

class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QObject* parent, std::function<void()> run) : QObject(parent), run_(std::move(run)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event is passed on unchanged, so the watched widget still handles its own resize.
        if (event->type() == QEvent::Resize) run_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> run_;
};

}  // namespace

void fitDropDownWidth(QComboBox* combo)
{
    QAbstractItemView* items = combo->view();
    // The longest item, its margins and room for a scroll bar.
    const int widest = items->sizeHintForColumn(0) + 2 * items->frameWidth() +
                       combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    // Only the popup list gets this width; the closed box keeps its own.
    items->setMinimumWidth(widest);
}

void onResize(QWidget* watched, std::function<void()> run)
{
    // The watcher is a child of the watched widget, so it is deleted along with it.
    watched->installEventFilter(new ResizeWatcher(watched, std::move(run)));
}

class LimitedLineEdit::Validator : public QValidator {
public:
    explicit Validator(LimitedLineEdit* edit) : QValidator(edit), edit_(edit) {}

    State validate(QString& input, int& pos) const override
    {
        // Text the program sets is accepted whatever its length.
        if (edit_->programSetting_) return Acceptable;
        int cursor = pos;
        // The change is judged against accepted_, the last text that got through, with a line
        // break counted as one byte.
        QString kept = limitedChange(edit_->accepted_, input, edit_->byteLimit_, 1, &cursor);
        if (kept != input) {
            // A soft limit keeps the over-long input and only reports it; a hard one puts back the
            // cut text and its cursor.
            if (!edit_->softLimit_) {
                input = kept;
                pos = cursor;
            }
            if (edit_->limitCut) edit_->limitCut();
        }
        // Never Invalid: the line edit would stop undoing refused input after that.
        return Acceptable;
    }

private:
    LimitedLineEdit* edit_;
};

LimitedLineEdit::LimitedLineEdit(QWidget* parent, int byteLimit, bool softLimit)
    : QLineEdit(parent), byteLimit_(byteLimit), softLimit_(softLimit)
{
    // Lifts QLineEdit's own character limit, so only the byte limit applies.
    setMaxLength(std::numeric_limits<int>::max());
    // accepted_ follows every text change that got past the validator, whatever its source.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
    // Without a positive limit no validator is installed, and every input stands.
    if (byteLimit_ > 0) setValidator(new Validator(this));
}

void LimitedLineEdit::setProgramText(const QString& text)
{
    // The flag lets the validator accept the text unchecked; accepted_ is then reset so that the
    // next user change is measured from it.
    programSetting_ = true;
    setText(text);
    programSetting_ = false;
    accepted_ = this->text();
}

LimitedTextEdit::LimitedTextEdit(QWidget* parent, int byteLimit, bool softLimit)
    : QPlainTextEdit(parent), byteLimit_(byteLimit), softLimit_(softLimit)
{
    // QPlainTextEdit takes no validator, so the limit is enforced after each change instead.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!programSetting_) contentsChangedByUser();
    });
}

void LimitedTextEdit::setProgramText(const QString& text)
{
    programSetting_ = true;
    setPlainText(text);
    programSetting_ = false;
    accepted_ = toPlainText();
}

void LimitedTextEdit::contentsChangedByUser()
{
    const QString now = toPlainText();
    // Program changes never arrive here; an unlimited box, or a signal without a change of text,
    // just records the text.
    if (byteLimit_ > 0 && now != accepted_) {
        int cursor = 0;
        // A line break is CR LF, two bytes, in the text the box hands out.
        const QString kept = limitedChange(accepted_, now, byteLimit_, 2, &cursor);
        // With a soft limit the over-long text stays and becomes the new base.
        if (kept != now && softLimit_) {
            if (limitCut) limitCut();
            accepted_ = now;
            return;
        }
        if (kept != now) {
            // The flag keeps the replacement's own textChanged from running this check again.
            programSetting_ = true;
            QTextCursor edit(document());
            edit.select(QTextCursor::Document);
            edit.insertText(kept);
            programSetting_ = false;
            QTextCursor place = textCursor();
            // The cursor is clamped in case it lies past the end of the shortened text.
            place.setPosition(std::min(cursor, static_cast<int>(kept.size())));
            setTextCursor(place);
            if (limitCut) limitCut();
        }
        accepted_ = kept;
        return;
    }
    accepted_ = now;
}

RowModel::RowModel(QObject* parent, QStringList headers) : QAbstractTableModel(parent), headers_(std::move(headers)) {}

int RowModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows or columns.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant RowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return toQString(cell(index.row(), index.column()));
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

QVariant RowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < headers_.size()) {
        if (role == Qt::DisplayRole) return headers_[section];
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    return {};
}

Qt::ItemFlags RowModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

int RowModel::appendRow()
{
    const int row = static_cast<int>(rows_.size());
    // The begin/end pair tells attached views about the new row, which starts with one empty cell
    // per header.
    beginInsertRows({}, row, row);
    rows_.emplace_back(ListView::Row(static_cast<std::size_t>(headers_.size())));
    endInsertRows();
    return row;
}

void RowModel::setCell(int row, int column, std::string text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
    ListView::Row& cells = this->row(row);
    // A row from the source may be shorter than the header count, so it grows to hold the cell.
    if (static_cast<std::size_t>(column) >= cells.size()) cells.resize(static_cast<std::size_t>(column) + 1);
    cells[static_cast<std::size_t>(column)] = std::move(text);
    const QModelIndex changed = index(row, column);
    // Only the changed cell is reported, and only for its text.
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

const std::string& RowModel::cell(int row, int column) const
{
    // Missing cells return a reference to this shared empty string; a reference to a real cell
    // stays valid only until the rows are replaced.
    static const std::string none;
    if (row < 0 || row >= rowCount() || column < 0) return none;
    const ListView::Row& cells = this->row(row);
    return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)] : none;
}

ListView::Row& RowModel::row(int index) const
{
    std::optional<ListView::Row>& cells = rows_[static_cast<std::size_t>(index)];
    // A row is built on its first access, from the source when one is set and empty otherwise, and
    // then kept.
    if (!cells) cells = source_ ? source_(index) : ListView::Row();
    return *cells;
}

void RowModel::setRows(int count, ListView::RowSource source)
{
    beginResetModel();
    // Swapping in a fresh vector of empty slots drops every built row; a negative count gives an
    // empty table.
    std::vector<std::optional<ListView::Row>>(static_cast<std::size_t>(std::max(count, 0))).swap(rows_);
    source_ = std::move(source);
    endResetModel();
}

}  // namespace sg8::qt

namespace sg8 {

using qt::toQString;
using qt::toUtf8;
using qt::widgetOf;

namespace {

QTableView* tableOf(NativeControl* native) { return static_cast<QTableView*>(widgetOf(native)); }
qt::RowModel* rowsOf(NativeControl* native) { return static_cast<qt::RowModel*>(tableOf(native)->model()); }
QComboBox* comboOf(NativeControl* native) { return static_cast<QComboBox*>(widgetOf(native)); }

}  // namespace

std::string EditBox::text() const
{
    QWidget* widget = widgetOf(native_);
    if (auto* line = dynamic_cast<QLineEdit*>(widget)) return toUtf8(line->text());
    QString text = static_cast<QPlainTextEdit*>(widget)->toPlainText();
    // The multi-line box keeps \n line breaks; callers get \r\n, which matches the two bytes per
    // break its limit counts.
    return toUtf8(text.replace(QLatin1Char('\n'), QLatin1String("\r\n")));
}

void EditBox::setText(std::string_view utf8)
{
    QWidget* widget = widgetOf(native_);
    if (auto* line = dynamic_cast<qt::LimitedLineEdit*>(widget)) {
        line->setProgramText(toQString(utf8));
        return;
    }
    QString text = toQString(utf8);
    // The reverse conversion, so text read out and set back doesn't double its line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    static_cast<qt::LimitedTextEdit*>(widget)->setProgramText(text);
}

std::string Label::caption() const { return toUtf8(static_cast<QLabel*>(widgetOf(native_))->text()); }
void Label::setCaption(std::string_view utf8) { static_cast<QLabel*>(widgetOf(native_))->setText(toQString(utf8)); }

std::string GroupBox::caption() const { return toUtf8(static_cast<QGroupBox*>(widgetOf(native_))->title()); }
void GroupBox::setCaption(std::string_view utf8)
{
    static_cast<QGroupBox*>(widgetOf(native_))->setTitle(toQString(utf8));
}

void Button::setEnabled(bool enabled) { widgetOf(native_)->setEnabled(enabled); }
bool Button::isEnabled() const { return widgetOf(native_)->isEnabled(); }

int ComboBox::count() const { return comboOf(native_)->count(); }
int ComboBox::selection() const { return comboOf(native_)->currentIndex(); }

void ComboBox::setSelection(std::int64_t index)
{
    const std::int64_t last = count() - 1;
    // Clamps to [-1, count - 1] before narrowing to int, and -1 leaves nothing selected. With 3
    // items, 7 selects item 2 and -5 clears the selection; with no items every index maps to -1.
    comboOf(native_)->setCurrentIndex(static_cast<int>(index > last ? last : index < -1 ? -1 : index));
}

std::int32_t ComboBox::itemNumber(int index) const
{
    if (index < 0 || index >= count()) return -1;
    const QVariant number = comboOf(native_)->itemData(index);
    // -1 means no such item; an item added without a number gives 0.
    return number.isValid() ? number.toInt() : 0;
}

std::string ComboBox::itemText(int index) const
{
    if (index < 0 || index >= count()) return {};
    return toUtf8(comboOf(native_)->itemText(index));
}

int ComboBox::addItem(std::string_view utf8, std::optional<std::int32_t> number)
{
    QComboBox* combo = comboOf(native_);
    // An item without a number stores an invalid QVariant, which itemNumber reads back as 0.
    combo->addItem(toQString(utf8), number ? QVariant(*number) : QVariant());
    // The popup is refitted after every item, since the new one may be the widest.
    qt::fitDropDownWidth(combo);
    makeRoomForItems(native_);
    return combo->count() - 1;
}

int ListView::rowCount() const { return rowsOf(native_)->rowCount(); }

int ListView::selectedRow() const
{
    const QModelIndexList rows = tableOf(native_)->selectionModel()->selectedRows();
    int first = -1;
    for (const QModelIndex& row : rows) {
        // With several rows selected the lowest index wins; -1 when none is selected.
        if (first < 0 || row.row() < first) first = row.row();
    }
    return first;
}

void ListView::selectRow(int row)
{
    QTableView* table = tableOf(native_);
    // Any row outside the table clears the selection rather than being ignored.
    if (row < 0 || row >= rowCount()) {
        table->clearSelection();
        return;
    }
    table->selectRow(row);
    table->scrollTo(table->model()->index(row, 0));
}

int ListView::insertRow() { return rowsOf(native_)->appendRow(); }
void ListView::setCell(int row, int column, std::string_view utf8) { rowsOf(native_)->setCell(row, column, std::string(utf8)); }
std::string ListView::cell(int row, int column) const { return rowsOf(native_)->cell(row, column); }
void ListView::clear() { rowsOf(native_)->setRows(0, {}); }
void ListView::setRows(int count, RowSource source) { rowsOf(native_)->setRows(count, std::move(source)); }
void ListView::setEnabled(bool enabled) { widgetOf(native_)->setEnabled(enabled); }

void ListView::setSortIndicator(int column, SortOrder order)
{
    QHeaderView* header = tableOf(native_)->horizontalHeader();
    // SortOrder::None or a negative column hides the indicator.
    header->setSortIndicatorShown(order != SortOrder::None && column >= 0);
    if (order != SortOrder::None && column >= 0) {
        header->setSortIndicator(column, order == SortOrder::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        // A narrow column makes room for its caption beside the indicator, rather than showing only "…".
        const int needed = header->sectionSizeHint(column);
        if (header->sectionSize(column) < needed) header->resizeSection(column, needed);
    }
}

}  // namespace sg8
