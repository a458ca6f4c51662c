/*
 * Windows side of the toolkit's controls. Subclass procedures pass what the user types, commits
 * through an input method or pastes into an edit box through its byte limit, and draw a list
 * view's hint while it has no rows and refit its last column on resize. The EditBox, Label,
 * GroupBox, Button, ComboBox and ListView methods work through window messages. A list view's
 * cells live in ListRows, filled lazily from a row source, while the native list is given only the
 * row count. Adding a combo item refits its drop-down width and asks the owning window to make
 * room for the new text.
 */
#include "toolkit/controls.h"

#include "toolkit/typing_limit.h"
#include "toolkit/win32/native_window.h"
#include "toolkit/win32/notice.h"

#include <commctrl.h>
#include <imm.h>

#include <algorithm>

namespace sg8 {

ListView::Row& ListRows::row(int index)
{
    // A row is built the first time it is asked for, from the source if one is set, else empty;
    // later calls return the stored row, so cells set by setCell stay. The index is not checked
    // here: callers check it.
    std::optional<ListView::Row>& cells = rows[static_cast<std::size_t>(index)];
    if (!cells) cells = source ? source(index) : ListView::Row();
    return *cells;
}

namespace win32 {

namespace {

/// How much of `inserted` the box takes at its caret under its typing limit.
std::wstring allowedAtCaret(const NativeControl& control, std::wstring_view inserted)
{
    // Without a byte limit (zero or less) the whole insertion is taken.
    if (control.byteLimit <= 0) return std::wstring(inserted);
    const std::wstring current = windowText(control.hwnd);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(control.hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // The selection offsets are clamped to the text so that substr cannot throw: start at most the
    // length, end between start and the length.
    start = std::min<DWORD>(start, static_cast<DWORD>(current.size()));
    end = std::clamp<DWORD>(end, start, static_cast<DWORD>(current.size()));
    const std::wstring_view selected = std::wstring_view(current).substr(start, end - start);
    // Passed to allowedInsertion as what a line break counts: 2 bytes in a multi-line box, whose
    // breaks are CR LF, 1 in a one-line box.
    const int newlineBytes = control.kind == ControlKind::MultiLineEditBox ? 2 : 1;
    return std::wstring(wideOf(
        allowedInsertion(utf16Of(current), utf16Of(selected), utf16Of(inserted), control.byteLimit, newlineBytes)));
}

/// Text as the box takes it in: one line for a one-line box, CR LF line breaks for the others.
std::wstring asTyped(const NativeControl& control, std::wstring text)
{
    if (control.kind != ControlKind::MultiLineEditBox) {
        const std::size_t lineEnd = text.find_first_of(L"\r\n");
        // Only the text before the first CR or LF is kept: "ab\r\ncd" becomes "ab".
        if (lineEnd != std::wstring::npos) text.resize(lineEnd);
        return text;
    }
    return withCrLf(text);
}

void replaceSelection(HWND edit, const std::wstring& text)
{
    // Empty text sends nothing, so an insertion cut to nothing leaves the selection in place
    // instead of deleting it.
    if (!text.empty()) SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

std::wstring clipboardText(HWND owner)
{
    std::wstring text;
    // No Unicode text on the clipboard, or it cannot be opened: the result is empty, and
    // insertWithinLimit then puts in nothing and reports no cut.
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            // Copied while the memory is locked; the handle stays the clipboard's and is only
            // unlocked.
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

std::wstring compositionResult(HWND edit)
{
    std::wstring text;
    HIMC context = ImmGetContext(edit);
    if (!context) return text;
    // The first call returns the result's size in bytes; the string is then sized to bytes /
    // sizeof(wchar_t) characters and filled by the second call.
    const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
    if (bytes > 0) {
        text.resize(static_cast<std::size_t>(bytes) / sizeof(wchar_t));
        ImmGetCompositionStringW(context, GCS_RESULTSTR, text.data(), static_cast<DWORD>(bytes));
    }
    ImmReleaseContext(edit, context);
    return text;
}

/// Puts `inserted` in at the caret as far as the limit takes it, and reports a
/// cut; under a soft limit all of it goes in, and going beyond is reported.
void insertWithinLimit(NativeControl& control, const std::wstring& inserted)
{
    const std::wstring allowed = allowedAtCaret(control, inserted);
    replaceSelection(control.hwnd, control.softLimit ? inserted : allowed);
    // Any shortening of the insertion counts as a cut.
    if (allowed.size() != inserted.size()) reportTypingCut(control);
}

/// The edit boxes' own handling of what the user puts in: typed characters,
/// pastes and input-method text pass through the typing limit; text the
/// program sets is shown whole.
LRESULT CALLBACK editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    // The subclass data is the NativeControl passed to limitTypingOf.
    NativeControl& control = *reinterpret_cast<NativeControl*>(data);
    const bool multiLine = control.kind == ControlKind::MultiLineEditBox;
    switch (message) {
    case WM_CHAR: {
        const auto character = static_cast<wchar_t>(wParam);
        // Keys that make no text in a box: Enter in a one-line box, Escape,
        // Ctrl+Backspace. The box would beep or show a box-shaped character.
        if ((!multiLine && (character == L'\r' || character == L'\n')) || character == 0x1B || character == 0x7F) {
            return 0;
        }
        // Without a byte limit every other character goes to the box unchanged.
        if (control.byteLimit <= 0) break;
        if (IS_HIGH_SURROGATE(character)) {
            // A high surrogate is held back and not passed on, so that the pair is checked as one
            // character when its low half arrives.
            control.pendingHigh = character;
            return 0;
        }
        std::wstring typed;
        // A low surrogate after a held high one makes the pair; a CR in a multi-line box is
        // checked as CR LF; other control characters leave typed empty.
        if (IS_LOW_SURROGATE(character) && control.pendingHigh) {
            typed = {control.pendingHigh, character};
        } else if (character == L'\r') {
            typed = L"\r\n";
        } else if (character >= 0x20 || character == L'\t') {
            typed = std::wstring(1, character);
        }
        // The held half serves only the next character: any character clears it.
        control.pendingHigh = 0;
        if (typed.empty()) break;  // Backspace, Ctrl+A, Ctrl+C, Ctrl+V, ...
        // A character that does not fit is reported; under a hard limit it is swallowed, under a
        // soft limit it still goes in.
        if (allowedAtCaret(control, typed).size() != typed.size()) {
            reportTypingCut(control);
            if (!control.softLimit) return 0;
        }
        // A surrogate pair is put in by hand, because its high half was never passed to the box; a
        // single character, or a CR checked as CR LF, goes on as the original WM_CHAR.
        if (typed.size() == 2 && typed[0] != L'\r') {
            replaceSelection(hwnd, typed);
            return 0;
        }
        break;
    }
    case WM_IME_CHAR: {
        if (control.byteLimit <= 0) break;
        // The characters an input method commits arrive together: one insertion, cut as a whole.
        std::wstring committed(1, static_cast<wchar_t>(wParam));
        MSG next;
        // Only this box's WM_IME_CHAR messages are taken from the queue.
        while (PeekMessageW(&next, hwnd, WM_IME_CHAR, WM_IME_CHAR, PM_REMOVE)) {
            committed += static_cast<wchar_t>(next.wParam);
        }
        insertWithinLimit(control, asTyped(control, committed));
        // Returning 0 keeps the default handling from putting the characters in a second time.
        return 0;
    }
    case WM_IME_COMPOSITION: {
        // Only a finished result is handled here; composition updates without GCS_RESULTSTR go to
        // the default handling.
        if (control.byteLimit <= 0 || !(lParam & GCS_RESULTSTR)) break;
        insertWithinLimit(control, asTyped(control, compositionResult(hwnd)));
        // The result flags are taken out and any other flags passed on, so the default procedure
        // still handles the rest of the change but does not insert the result a second time.
        const LPARAM rest = lParam & ~LPARAM{GCS_RESULTSTR | GCS_RESULTREADSTR | GCS_RESULTCLAUSE | GCS_RESULTREADCLAUSE};
        if (rest) return DefSubclassProc(hwnd, message, wParam, rest);
        return 0;
    }
    case WM_PASTE:
        if (control.byteLimit <= 0) break;
        // A paste goes the same way: the clipboard text made one line or CR LF, then limited as
        // one insertion.
        insertWithinLimit(control, asTyped(control, clipboardText(hwnd)));
        return 0;
    case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, editProc, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

void drawHint(HWND hwnd, const std::wstring& hint, HRGN clip)
{
    RECT area{};
    GetClientRect(hwnd, &area);
    // The hint's area is the client area below the header, when the header is shown, inset by 4 px
    // on each side.
    auto header = reinterpret_cast<HWND>(SendMessageW(hwnd, LVM_GETHEADER, 0, 0));
    if (header && IsWindowVisible(header)) {
        RECT headerPlace{};
        GetWindowRect(header, &headerPlace);
        area.top += headerPlace.bottom - headerPlace.top;
    }
    InflateRect(&area, -4, -4);
    HDC dc = GetDC(hwnd);
    // Drawing is clipped to the region that was to be painted.
    if (clip) SelectClipRgn(dc, clip);
    const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    constexpr UINT kFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
    RECT needed = area;
    // DT_CALCRECT only measures the wrapped hint; the top then moves down by half the spare
    // height: in an area 200 px high, a text 40 px high starts 80 px lower.
    DrawTextW(dc, hint.c_str(), static_cast<int>(hint.size()), &needed, kFormat | DT_CALCRECT);
    const int height = needed.bottom - needed.top;
    area.top += std::max(0, static_cast<int>(area.bottom - area.top - height) / 2);
    DrawTextW(dc, hint.c_str(), static_cast<int>(hint.size()), &area, kFormat);
    SelectObject(dc, oldFont);
    ReleaseDC(hwnd, dc);
}

/// The list view's hint: drawn in its middle while it has no rows.
LRESULT CALLBACK listProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    NativeControl& control = *reinterpret_cast<NativeControl*>(data);
    switch (message) {
    case WM_PAINT: {
        // With rows, or with no hint, painting is left to the list.
        if (control.list->count() > 0 || control.list->hint.empty()) break;
        HRGN update = CreateRectRgn(0, 0, 0, 0);
        // The update region is read before the default painting validates it; the hint is drawn
        // after the list paints, only if there was something to paint.
        const int kind = GetUpdateRgn(hwnd, update, FALSE);
        const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
        if (kind != NULLREGION && kind != ERROR) drawHint(hwnd, control.list->hint, update);
        DeleteObject(update);
        return result;
    }
    case WM_SIZE: {
        // Also when a vertical scroll bar comes or goes with the rows: the last
        // column then fits the width left, and no horizontal scroll bar appears.
        const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
        // An empty list is repainted whole so that the centred hint follows the new size.
        if (control.list->count() == 0) InvalidateRect(hwnd, nullptr, TRUE);
        // The last column is refitted after the list has taken its new size.
        control.window->fitLastColumn(control);
        return result;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, listProc, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

void fitDropDownWidth(HWND combo)
{
    const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    HDC dc = GetDC(combo);
    const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(combo, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (int i = 0; i < count; ++i) {
        const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length <= 0) continue;
        // Room for the item's characters and a terminating null.
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(length), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    SelectObject(dc, oldFont);
    ReleaseDC(combo, dc);
    // The longest item, its margins and room for a scroll bar.
    const int dpi = static_cast<int>(GetDpiForWindow(combo));
    // The widest item plus a scroll bar's width and 10 px at 96 dpi: at 144 dpi, MulDiv(10, 144,
    // 96) adds 15 px.
    widest += GetSystemMetricsForDpi(SM_CXVSCROLL, static_cast<UINT>(dpi)) + MulDiv(10, dpi, 96);
    SendMessageW(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(widest), 0);
}

void limitTypingOf(NativeControl& control)
{
    // editProc reads the control at this address on every message until WM_NCDESTROY, so the
    // NativeControl must stay there that long.
    SetWindowSubclass(control.hwnd, editProc, 0, reinterpret_cast<DWORD_PTR>(&control));
}

void fitVerticalScrollBar(const NativeControl& control)
{
    const auto lines = static_cast<int>(SendMessageW(control.hwnd, EM_GETLINECOUNT, 0, 0));
    RECT area{};
    SendMessageW(control.hwnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    HDC dc = GetDC(control.hwnd);
    const HGDIOBJ was = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control.hwnd, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, was);
    ReleaseDC(control.hwnd, dc);
    // The text is taller when its lines times the font's height exceed the formatting rectangle: 5
    // lines of 16 px make 80 px, more than a 72 px rectangle; ShowScrollBar is called only when
    // this differs from the WS_VSCROLL style.
    const bool taller = lines * static_cast<int>(metrics.tmHeight) > area.bottom - area.top;
    const bool shown = (GetWindowLongPtrW(control.hwnd, GWL_STYLE) & WS_VSCROLL) != 0;
    if (taller != shown) ShowScrollBar(control.hwnd, SB_VERT, taller ? TRUE : FALSE);
}

void drawHintOf(NativeControl& control)
{
    // listProc reads the control at this address on every message until WM_NCDESTROY.
    SetWindowSubclass(control.hwnd, listProc, 0, reinterpret_cast<DWORD_PTR>(&control));
}

}  // namespace win32

using win32::utf8;
using win32::wide;
using win32::windowText;

std::string EditBox::text() const { return utf8(windowText(native_->hwnd)); }

void EditBox::setText(std::string_view utf8Text)
{
    std::wstring text = wide(utf8Text);
    if (native_->kind == ControlKind::MultiLineEditBox) text = win32::withCrLf(text);
    // Setting the text the box already has does nothing and sends no TextChanged.
    if (text == windowText(native_->hwnd)) return;
    // One change for the handlers, whatever the control reports while the text is set.
    native_->programSetting = true;
    SetWindowTextW(native_->hwnd, text.c_str());
    native_->programSetting = false;
    // Exactly one TextChanged goes to the handlers, sent here after programSetting is cleared.
    native_->window->events().onControlEvent(native_->index, ControlEvent::TextChanged);
}

std::string Label::caption() const { return utf8(windowText(native_->hwnd)); }
void Label::setCaption(std::string_view utf8Text) { SetWindowTextW(native_->hwnd, wide(utf8Text).c_str()); }

std::string GroupBox::caption() const { return utf8(windowText(native_->hwnd)); }
void GroupBox::setCaption(std::string_view utf8Text) { SetWindowTextW(native_->hwnd, wide(utf8Text).c_str()); }

void Button::setEnabled(bool enabled) { EnableWindow(native_->hwnd, enabled ? TRUE : FALSE); }
bool Button::isEnabled() const { return IsWindowEnabled(native_->hwnd) != FALSE; }

int ComboBox::count() const { return static_cast<int>(SendMessageW(native_->hwnd, CB_GETCOUNT, 0, 0)); }

int ComboBox::selection() const
{
    const LRESULT index = SendMessageW(native_->hwnd, CB_GETCURSEL, 0, 0);
    // CB_ERR, nothing selected, becomes -1.
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

void ComboBox::setSelection(std::int64_t index)
{
    const std::int64_t last = count() - 1;
    // The index is clamped to -1 through count - 1, -1 clearing the selection: with 3 items, 7
    // becomes 2 and -5 becomes -1; with none, every index becomes -1.
    const std::int64_t chosen = index > last ? last : index < -1 ? -1 : index;
    SendMessageW(native_->hwnd, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

std::int32_t ComboBox::itemNumber(int index) const
{
    if (index < 0 || index >= count()) return -1;
    return static_cast<std::int32_t>(SendMessageW(native_->hwnd, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

std::string ComboBox::itemText(int index) const
{
    if (index < 0 || index >= count()) return {};
    const LRESULT length = SendMessageW(native_->hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied =
        SendMessageW(native_->hwnd, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    // Sized to the characters actually copied, dropping the null; a negative result gives an empty
    // string.
    text.resize(static_cast<std::size_t>(std::max<LRESULT>(copied, 0)));
    return utf8(text);
}

int ComboBox::addItem(std::string_view utf8Text, std::optional<std::int32_t> number)
{
    const LRESULT index =
        SendMessageW(native_->hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(utf8Text).c_str()));
    // An item without a number is stored as 0, so itemNumber cannot tell it from an item numbered
    // 0.
    SendMessageW(native_->hwnd, CB_SETITEMDATA, static_cast<WPARAM>(index), number.value_or(0));
    win32::fitDropDownWidth(native_->hwnd);
    // The drop-down is refitted, then the window makes room for the new item.
    makeRoomForItems(native_);
    return static_cast<int>(index);
}

namespace {

/// Clears the selected and the focused row, one by one: asking the list to clear
/// every row at once visits each of them, a stall with 100,000 rows.
void deselectAll(HWND list)
{
    for (const UINT which : {UINT{LVNI_SELECTED}, UINT{LVNI_FOCUSED}}) {
        // LVM_GETNEXTITEM from -1 finds the first selected, then the focused row; state.state
        // stays 0, so only the masked bit is cleared.
        const auto row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), which));
        if (row < 0) continue;
        LVITEMW state{};
        state.stateMask = which == LVNI_SELECTED ? LVIS_SELECTED : LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    }
}

}  // namespace

int ListView::rowCount() const { return native_->list->count(); }

int ListView::selectedRow() const
{
    // -1 when no row is selected.
    return static_cast<int>(SendMessageW(native_->hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void ListView::selectRow(int row)
{
    deselectAll(native_->hwnd);
    // The old selection is cleared first, so an out-of-range row leaves none selected.
    if (row < 0 || row >= rowCount()) return;
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(native_->hwnd, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    // The selection mark moves to the row, and FALSE asks for the row to be scrolled wholly into
    // view.
    SendMessageW(native_->hwnd, LVM_SETSELECTIONMARK, 0, row);
    SendMessageW(native_->hwnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

int ListView::insertRow()
{
    ListRows& list = *native_->list;
    const int row = list.count();
    list.rows.emplace_back(ListView::Row());
    // LVSICF_NOSCROLL keeps the scroll position as rows are appended.
    SendMessageW(native_->hwnd, LVM_SETITEMCOUNT, static_cast<WPARAM>(list.count()), LVSICF_NOSCROLL);
    // The first row ends the empty hint, so the whole list is repainted.
    if (row == 0) InvalidateRect(native_->hwnd, nullptr, TRUE);
    return row;
}

void ListView::setCell(int row, int column, std::string_view utf8Text)
{
    ListRows& list = *native_->list;
    // A row out of range or a column past the designed columns is ignored.
    if (row < 0 || row >= list.count() || column < 0 ||
        column >= static_cast<int>(list.designedWidths.size())) {
        return;
    }
    ListView::Row& cells = list.row(row);
    // The row grows to hold the column; the cells between stay empty.
    if (static_cast<std::size_t>(column) >= cells.size()) cells.resize(static_cast<std::size_t>(column) + 1);
    cells[static_cast<std::size_t>(column)] = std::string(utf8Text);
    SendMessageW(native_->hwnd, LVM_REDRAWITEMS, static_cast<WPARAM>(row), row);
}

std::string ListView::cell(int row, int column) const
{
    ListRows& list = *native_->list;
    if (row < 0 || row >= list.count() || column < 0) return {};
    // An unfilled row is built from the source here too; a column past its cells gives empty text.
    const ListView::Row& cells = list.row(row);
    return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)] : std::string();
}

void ListView::clear() { setRows(0, {}); }

void ListView::setRows(int count, RowSource source)
{
    ListRows& list = *native_->list;
    deselectAll(native_->hwnd);
    // Swapping with a temporary replaces the rows by count unfilled ones (a negative count gives
    // none) and frees the old storage.
    std::vector<std::optional<ListView::Row>>(static_cast<std::size_t>(std::max(count, 0))).swap(list.rows);
    list.source = std::move(source);
    // The count is given after the source is set, so every row the list then asks for comes from
    // the new source; a non-empty list is scrolled to its top.
    SendMessageW(native_->hwnd, LVM_SETITEMCOUNT, static_cast<WPARAM>(list.count()), 0);
    if (list.count() > 0) SendMessageW(native_->hwnd, LVM_ENSUREVISIBLE, 0, FALSE);
    InvalidateRect(native_->hwnd, nullptr, TRUE);
}

void ListView::setEnabled(bool enabled) { EnableWindow(native_->hwnd, enabled ? TRUE : FALSE); }

void ListView::setSortIndicator(int column, SortOrder order)
{
    auto header = reinterpret_cast<HWND>(SendMessageW(native_->hwnd, LVM_GETHEADER, 0, 0));
    if (!header) return;
    const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < columns; ++i) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        // Every column's arrow is cleared first, so at most one column shows one.
        if (i == column && order == SortOrder::Ascending) item.fmt |= HDF_SORTUP;
        if (i == column && order == SortOrder::Descending) item.fmt |= HDF_SORTDOWN;
        SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    // An invalid column or no order leaves only the clearing done.
    if (column < 0 || column >= columns || order == SortOrder::None) return;
    // A narrow column makes room for its caption beside the arrow, rather than showing only "...".
    wchar_t caption[128] = {};
    HDITEMW text{};
    text.mask = HDI_TEXT;
    text.pszText = caption;
    text.cchTextMax = 128;
    SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&text));
    const int dpi = static_cast<int>(GetDpiForWindow(native_->hwnd));
    // Caption width in the list's font plus 36 px at 96 dpi (54 px at 144 dpi); the column only
    // ever widens here.
    const int needed = static_cast<int>(SendMessageW(native_->hwnd, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(caption))) +
                       MulDiv(36, dpi, 96);
    if (SendMessageW(native_->hwnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0) < needed) {
        SendMessageW(native_->hwnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), needed);
    }
}

}  // namespace sg8
