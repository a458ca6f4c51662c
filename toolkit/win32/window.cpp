/*
 * Wraps a top-level window and its child controls, turning native messages into calls on a
 * backend::WindowEvents object. The constructor passes the Win32Window as the creation parameter;
 * windowProc stores it in GWLP_USERDATA at WM_NCCREATE and sends every later message to handle,
 * which dispatches WM_COMMAND, WM_NOTIFY, sizing, DPI, drop and activation messages. makeControl
 * creates controls in order, and each control's index is both its slot in controls_ and placed_
 * and the offset of its child id, so controlWithId and placeControl find controls by position.
 * Sizes cross the API in design units and are converted with scaled and unscaled using dpi_, which
 * applyDpi updates together with the shared font when the monitor DPI changes.
 */
#include "toolkit/win32/native_window.h"

#include "data/fatal.h"
#include "toolkit/typing_notice.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <stdexcept>

namespace sg8 {

namespace {

// Registered by registerClasses; windowOf compares a window's class name with it before reading
// GWLP_USERDATA as a Win32Window.
constexpr wchar_t kWindowClass[] = L"sg8.Window";
// A control's child id is this plus its index, so control 0 gets id 100 and control 5 gets id 105;
// controlWithId subtracts it back.
constexpr int kFirstControlId = 100;
// How far a drop-down list drops, in design pixels.
constexpr int kDropHeight = 200;

// windowSizeFor rebuilds the style from resizable_, so frame sizes are computed for the same style
// the window was created with.
DWORD windowStyle(bool resizable)
{
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    if (resizable) style |= WS_THICKFRAME | WS_MAXIMIZEBOX;
    return style;
}

/// The system's dialog font for `dpi` (Microsoft YaHei UI on Chinese Windows).
HFONT dialogFont(int dpi)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    // On failure a 9-point font is built by hand: at 96 DPI lfHeight is -MulDiv(9, 96, 72) = -12,
    // a negative height meaning a 12-pixel character height.
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi))) {
        metrics.lfMessageFont = LOGFONTW{};
        metrics.lfMessageFont.lfHeight = -MulDiv(9, dpi, 72);
        lstrcpynW(metrics.lfMessageFont.lfFaceName, L"Microsoft YaHei UI", LF_FACESIZE);
    }
    // The caller owns the returned font; Win32Window deletes it in applyDpi and in its destructor.
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

/// How wide the control's text is drawn in the control's own font, in pixels.
int drawnTextWidth(HWND control, std::wstring_view text, UINT format)
{
    HDC dc = GetDC(control);
    // The control's own font goes into the screen DC so the measurement matches what the control
    // draws; the previous object is selected back before the DC is released.
    const HGDIOBJ was = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT drawn{};
    // DT_CALCRECT only measures, and the rectangle starts at 0,0, so right minus left is the text
    // width.
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &drawn, DT_CALCRECT | DT_SINGLELINE | format);
    SelectObject(dc, was);
    ReleaseDC(control, dc);
    return drawn.right - drawn.left;
}

/// Makes the selection field of a drop-down list as high as the design's box.
void fitComboHeight(HWND combo, int height)
{
    RECT now{};
    GetWindowRect(combo, &now);
    const auto itemHeight = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    // Example: item height 16, field 22 pixels tall, target 26 gives wanted = 16 + 26 - 22 = 20,
    // growing the field by 4; nothing is sent when wanted is not positive or already matches.
    const int wanted = itemHeight + height - (now.bottom - now.top);
    if (wanted > 0 && wanted != itemHeight) SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), wanted);
}

// Rescales every column from its designed width, e.g. 120 at 144 DPI becomes MulDiv(120, 144, 96)
// = 180 pixels.
void setColumnWidths(NativeControl& control, int dpi)
{
    const std::vector<int>& widths = control.list->designedWidths;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        SendMessageW(control.hwnd, LVM_SETCOLUMNWIDTH, i, MulDiv(widths[i], dpi, 96));
    }
}

/// A resizable window's list view gives its last column the width it gained.
void stretchLastColumn(NativeControl& control, int dpi)
{
    const std::vector<int>& widths = control.list->designedWidths;
    if (widths.empty()) return;
    RECT client{};
    GetClientRect(control.hwnd, &client);
    int others = 0;
    // Sums the current widths of all columns but the last.
    for (std::size_t i = 0; i + 1 < widths.size(); ++i) {
        others += static_cast<int>(SendMessageW(control.hwnd, LVM_GETCOLUMNWIDTH, i, 0));
    }
    // The last column takes the rest of the client width but never less than its designed width:
    // client 500, others 300, design 120 at 96 DPI gives max(120, 200) = 200.
    const int last = std::max(MulDiv(widths.back(), dpi, 96), static_cast<int>(client.right) - others);
    SendMessageW(control.hwnd, LVM_SETCOLUMNWIDTH, widths.size() - 1, last);
}

// Defaults to a static control; each case changes only what its kind needs. Every child is created
// at 0,0 with its unscaled design size and is moved by placeControl later; the id sent as the menu
// handle is what WM_COMMAND and WM_NOTIFY carry back.
HWND makeChild(const ControlDesign& design, HWND parent, HFONT font, int id)
{
    const wchar_t* kind = WC_STATICW;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    DWORD extended = 0;
    std::wstring caption = win32::wide(design.caption);
    switch (design.kind) {
    case ControlKind::Label:
        style |= SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX;
        break;
    case ControlKind::Button:
        kind = WC_BUTTONW;
        style |= WS_TABSTOP | BS_PUSHBUTTON;
        break;
    case ControlKind::EditBox:
    case ControlKind::SearchBox:
        kind = WC_EDITW;
        // A plain edit box centres its text; a search box keeps it on the left.
        style |= WS_TABSTOP | ES_AUTOHSCROLL | (design.kind == ControlKind::EditBox ? ES_CENTER : ES_LEFT);
        extended = WS_EX_CLIENTEDGE;
        break;
    case ControlKind::MultiLineEditBox:
        kind = WC_EDITW;
        style |= WS_TABSTOP | ES_LEFT | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL;
        extended = WS_EX_CLIENTEDGE;
        // Edit controls break lines only at CR LF pairs, so the caption goes through withCrLf
        // first.
        caption = win32::withCrLf(caption);
        break;
    case ControlKind::ComboBox:
        kind = WC_COMBOBOXW;
        style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS;
        // Combo boxes and list views show no caption; their content comes from items and columns
        // in makeControl.
        caption.clear();
        break;
    case ControlKind::GroupBox:
        kind = WC_BUTTONW;
        style |= BS_GROUPBOX;
        break;
    case ControlKind::ListView:
        kind = WC_LISTVIEWW;
        // The selection stays in sight without the focus; no header reacts to
        // clicks until a handler is bound.
        style |= WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
        extended = WS_EX_CLIENTEDGE;
        caption.clear();
        break;
    }
    HWND hwnd = CreateWindowExW(extended, kind, caption.c_str(), style, 0, 0, design.width, design.height, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    // A failed creation throws, naming the control from its design.
    if (!hwnd) throw std::runtime_error("the control " + std::string(design.name) + " could not be made");
    // Children use the window's shared font rather than the system default; applyDpi swaps it on
    // every control later.
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return hwnd;
}

std::vector<std::string> droppedFiles(HDROP drop)
{
    std::vector<std::string> files;
    // Index 0xFFFFFFFF asks for the number of files rather than a path.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        // The length excludes the terminator, so the buffer has room for one more and is trimmed
        // back afterwards.
        std::wstring path(length + 1, L'\0');
        DragQueryFileW(drop, i, path.data(), length + 1);
        path.resize(length);
        files.push_back(win32::utf8(path));
    }
    return files;
}


LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE carries the Win32Window given to CreateWindowExW; messages before it, and any
    // after the destructor clears the slot, find no object and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    auto* window = reinterpret_cast<win32::Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!window) return DefWindowProcW(hwnd, message, wParam, lParam);
    return window->handle(hwnd, message, wParam, lParam);
}

}  // namespace

namespace win32 {

Win32Window* windowOf(HWND hwnd)
{
    if (!hwnd) return nullptr;
    wchar_t kind[32] = {};
    // A window of another class never has its user data read as a Win32Window.
    if (!GetClassNameW(hwnd, kind, 32) || lstrcmpW(kind, kWindowClass) != 0) return nullptr;
    return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void registerClasses()
{
    // The flag becomes true only when RegisterClassExW succeeds, so a failed registration is tried
    // again by the next window.
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW kind{};
    kind.cbSize = sizeof kind;
    kind.lpfnWndProc = windowProc;
    kind.hInstance = GetModuleHandleW(nullptr);
    kind.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour index plus one is the Win32 form for a system-colour background brush.
    kind.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    kind.lpszClassName = kWindowClass;
    kind.hIcon = applicationIcon(false);
    kind.hIconSm = applicationIcon(true);
    registered = RegisterClassExW(&kind) != 0;
}

Win32Window::Win32Window(const WindowDesign& design, backend::WindowEvents& events)
    : events_(events), resizable_(design.resizable)
{
    registerClasses();
    // Created at 0,0 with design sizes as raw pixels; setClientSize and moveTo size and place it
    // afterwards.
    hwnd_ = CreateWindowExW(0, kWindowClass, wide(design.caption).c_str(), windowStyle(design.resizable), 0, 0,
                            design.width, design.height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_) throw std::runtime_error("the window " + std::string(design.name) + " could not be made");
    // DPI can only be read once the window exists; zero falls back to 96, and the font is made for
    // that DPI.
    dpi_ = static_cast<int>(GetDpiForWindow(hwnd_));
    if (dpi_ <= 0) dpi_ = 96;
    font_ = dialogFont(dpi_);
}

Win32Window::~Win32Window()
{
    if (hwnd_) {
        // The user data is cleared first, so messages sent during DestroyWindow go to
        // DefWindowProcW instead of this half-destroyed object.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    // Fonts are deleted only after the window and its children, which still use them, are gone.
    if (font_) DeleteObject(font_);
    if (tint_) DeleteObject(tint_);
}

// controlWithId and placeControl look controls up by position, so index must equal the number of
// controls made before, and a parent must be made before its children.
NativeControl* Win32Window::makeControl(const ControlDesign& design, int index, NativeControl* parent)
{
    auto control = std::make_unique<NativeControl>();
    control->kind = design.kind;
    control->name = std::string(design.name);
    control->index = index;
    control->parent = parent ? parent->index : -1;
    control->byteLimit = design.byteLimit;
    control->softLimit = design.softLimit;
    control->designedHeight = design.height;
    control->window = this;
    control->hwnd = makeChild(design, hwnd_, font_, kFirstControlId + index);
    // A control made later lies above those made before it (a group box below
    // what it holds, a label below a list that overlaps it) and draws over them.
    SetWindowPos(control->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    switch (design.kind) {
    case ControlKind::SearchBox:
        SendMessageW(control->hwnd, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(wide(design.hint).c_str()));
        // A search box falls through so that every edit kind gets limitTypingOf.
        [[fallthrough]];
    case ControlKind::EditBox:
    case ControlKind::MultiLineEditBox:
        limitTypingOf(*control);
        break;
    case ControlKind::ComboBox:
        for (const ComboItem& item : design.items) {
            const LRESULT at =
                SendMessageW(control->hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(item.text).c_str()));
            // CB_ADDSTRING returns the new item's position; its number becomes the item data, or 0
            // when it has none.
            SendMessageW(control->hwnd, CB_SETITEMDATA, static_cast<WPARAM>(at), item.number.value_or(0));
        }
        // The first item starts selected; an empty list starts with no selection (-1).
        SendMessageW(control->hwnd, CB_SETCURSEL, design.items.empty() ? static_cast<WPARAM>(-1) : 0, 0);
        // The height is fitted after the items are added and the font is set, as the item height
        // follows the font.
        fitComboHeight(control->hwnd, scaled(design.height));
        fitDropDownWidth(control->hwnd);
        break;
    case ControlKind::ListView: {
        // The list is owner-data, so its rows live in ListRows and reach the control through
        // LVN_GETDISPINFOW.
        control->list = std::make_unique<ListRows>();
        control->list->hint = wide(design.hint);
        SendMessageW(control->hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                     LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
        int column = 0;
        for (const ColumnDesign& columnDesign : design.columns) {
            std::wstring header = wide(columnDesign.header);
            LVCOLUMNW item{};
            item.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
            item.fmt = LVCFMT_LEFT;
            // Columns are inserted at scaled widths, while designedWidths keeps the unscaled ones
            // for DPI changes and stretching.
            item.cx = scaled(columnDesign.width);
            item.pszText = header.data();
            item.iSubItem = column;
            SendMessageW(control->hwnd, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
            control->list->designedWidths.push_back(columnDesign.width);
            ++column;
        }
        drawHintOf(*control);
        break;
    }
    case ControlKind::GroupBox:
    case ControlKind::Label:
    case ControlKind::Button:
        break;
    }
    controls_.push_back(std::move(control));
    // placed_ grows with controls_, so both stay indexed by control index.
    placed_.emplace_back();
    return controls_.back().get();
}

// Returns the width in design units that shows the control's content in full.
int Win32Window::neededWidth(NativeControl* control, int column) const
{
    switch (control->kind) {
    case ControlKind::ListView: {
        // The header draws its text between margins as wide as a bitmap's.
        std::wstring header(256, L'\0');
        LVCOLUMNW item{};
        item.mask = LVCF_TEXT;
        item.pszText = header.data();
        item.cchTextMax = static_cast<int>(header.size());
        SendMessageW(control->hwnd, LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        const auto text = static_cast<int>(
            SendMessageW(control->hwnd, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(item.pszText)));
        const auto headerHwnd = reinterpret_cast<HWND>(SendMessageW(control->hwnd, LVM_GETHEADER, 0, 0));
        const auto margin = static_cast<int>(SendMessageW(headerHwnd, HDM_GETBITMAPMARGIN, 0, 0));
        // Example: header text 60 pixels and a bitmap margin of 6 give 60 + 2 * 6 = 72 pixels
        // before unscaling.
        return unscaled(text + 2 * margin);
    }
    case ControlKind::Button: {
        SIZE ideal{};
        // The button reports the size that fits its text and margins.
        SendMessageW(control->hwnd, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal));
        return unscaled(ideal.cx);
    }
    case ControlKind::ComboBox: {
        // The widest item, between the box's edges, beside the drop-down button.
        int widest = 0;
        const auto count = static_cast<int>(SendMessageW(control->hwnd, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // Each item buffer has room for the terminator, which is trimmed before measuring.
            std::wstring item(static_cast<std::size_t>(SendMessageW(control->hwnd, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
            SendMessageW(control->hwnd, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
            item.resize(item.size() - 1);
            widest = std::max(widest, drawnTextWidth(control->hwnd, item, DT_NOPREFIX));
        }
        // Example at 96 DPI: widest item 80, scroll bar 17, edge 2 gives 80 + 17 + 4 * 2 = 105
        // pixels before unscaling.
        return unscaled(widest + GetSystemMetricsForDpi(SM_CXVSCROLL, dpi_) + 4 * GetSystemMetricsForDpi(SM_CXEDGE, dpi_));
    }
    case ControlKind::GroupBox:
        // The caption starts past the frame's corner and a gap, and leaves as much on the right.
        return unscaled(drawnTextWidth(control->hwnd, windowText(control->hwnd), 0)) + 2 * 8;
    default:
        // Labels are created with SS_NOPREFIX, so an ampersand is measured as a plain character.
        return unscaled(drawnTextWidth(control->hwnd, windowText(control->hwnd), DT_NOPREFIX));
    }
}

int Win32Window::columnWidth(NativeControl* list, int column) const
{
    // Reflects the width as the list view holds it now, including a width set by dragging the
    // header.
    return unscaled(static_cast<int>(SendMessageW(list->hwnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0)));
}

void Win32Window::setColumnWidth(NativeControl* list, int column, int width)
{
    std::vector<int>& widths = list->list->designedWidths;
    // Out-of-range columns are ignored.
    if (column < 0 || column >= static_cast<int>(widths.size())) return;
    // The designed width changes too, so a later DPI change or stretch keeps the new width.
    widths[static_cast<std::size_t>(column)] = width;
    SendMessageW(list->hwnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), scaled(width));
}

void Win32Window::placeControl(NativeControl* control, const Placement& place)
{
    // The place is stored before offsets are added, so children placed later add this control's
    // own latest place.
    placed_[static_cast<std::size_t>(control->index)] = place;
    // Every control is a child of the window itself: one inside a group box sits
    // where the group box's own place puts it.
    int left = place.left;
    int top = place.top;
    // Example: a group box placed at 10,20 holding a label at 5,8 puts the label at 15,28 before
    // scaling; a parent placed after its child leaves the child at the parent's older place until
    // the child is placed again.
    for (int parent = control->parent; parent >= 0; parent = controls_[static_cast<std::size_t>(parent)]->parent) {
        left += placed_[static_cast<std::size_t>(parent)].left;
        top += placed_[static_cast<std::size_t>(parent)].top;
    }
    // A combo box's window includes its drop-down list, so at 96 DPI a box 24 high gets a
    // 224-pixel window; fitComboHeight sets the selection field itself.
    const int height = scaled(place.height) + (control->kind == ControlKind::ComboBox ? scaled(kDropHeight) : 0);
    // Drawn anew where it lands: after a maximise, a control moved by the layout
    // would otherwise show the old picture until something redraws it.
    SetWindowPos(control->hwnd, nullptr, scaled(left), scaled(top), scaled(place.width), height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    InvalidateRect(control->hwnd, nullptr, TRUE);
    // A new size changes how much width the last column may take and how many lines a multi-line
    // box shows, so both are fitted again.
    fitLastColumn(*control);
    if (control->kind == ControlKind::MultiLineEditBox) fitVerticalScrollBar(*control);
}

backend::Size Win32Window::clientSize() const
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    // Client size in design units, the same units placeControl takes.
    return {unscaled(client.right), unscaled(client.bottom)};
}

SIZE Win32Window::windowSizeFor(backend::Size client) const
{
    RECT whole{0, 0, scaled(client.width), scaled(client.height)};
    // Adds caption and frame for this window's style at its DPI, with no menu bar.
    AdjustWindowRectExForDpi(&whole, windowStyle(resizable_), FALSE, 0, static_cast<UINT>(dpi_));
    return {whole.right - whole.left, whole.bottom - whole.top};
}

void Win32Window::setClientSize(backend::Size size, backend::Size minimum)
{
    // Kept for WM_GETMINMAXINFO, which applies it only to resizable windows.
    minimum_ = minimum;
    const SIZE whole = windowSizeFor(size);
    SetWindowPos(hwnd_, nullptr, 0, 0, whole.cx, whole.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

backend::Size Win32Window::frameSize() const
{
    // With an empty client area the result is the frame and caption alone.
    const SIZE whole = windowSizeFor({0, 0});
    return {unscaled(whole.cx), unscaled(whole.cy)};
}

Placement Win32Window::workArea() const
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // The work area of the monitor holding the window, or of the primary monitor, in design units
    // converted with this window's DPI.
    GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcWork;
    return {unscaled(area.left), unscaled(area.top), unscaled(area.right - area.left), unscaled(area.bottom - area.top)};
}

void Win32Window::moveTo(int left, int top)
{
    SetWindowPos(hwnd_, nullptr, scaled(left), scaled(top), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string Win32Window::caption() const { return utf8(windowText(hwnd_)); }

void Win32Window::setCaption(std::string_view utf8Text) { SetWindowTextW(hwnd_, wide(utf8Text).c_str()); }

void Win32Window::focus(NativeControl* control) { SetFocus(control->hwnd); }

// The range 0 to -1 selects all text.
void Win32Window::selectAllText(NativeControl* control) { SendMessageW(control->hwnd, EM_SETSEL, 0, -1); }

void Win32Window::showKeyboardFocus()
{
    // As the dialog manager does on Tab: buttons and lists draw their focus rectangle.
    SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

bool Win32Window::isActive() const { return hwnd_ && GetActiveWindow() == hwnd_; }

NativeControl* Win32Window::controlOf(HWND child) const
{
    // Walks up from the given window until this window is reached, so an inner window of a control
    // maps to that control; each step searches every control.
    for (; child && child != hwnd_; child = GetParent(child)) {
        for (const auto& control : controls_) {
            if (control->hwnd == child) return control.get();
        }
    }
    return nullptr;
}

NativeControl* Win32Window::controlWithId(int id) const
{
    const int index = id - kFirstControlId;
    // Ids outside the controls' range give nullptr.
    if (index < 0 || index >= static_cast<int>(controls_.size())) return nullptr;
    return controls_[static_cast<std::size_t>(index)].get();
}

NativeControl* Win32Window::focusedControl() const { return controlOf(GetFocus()); }

bool Win32Window::takesFocus(NativeControl* control) const
{
    // Only controls with a tab stop that are visible and enabled can take the focus.
    return (GetWindowLongPtrW(control->hwnd, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(control->hwnd) &&
           IsWindowEnabled(control->hwnd);
}

bool Win32Window::isDroppedDown(NativeControl* control) const
{
    // Only a combo box can be dropped down.
    return control->kind == ControlKind::ComboBox && SendMessageW(control->hwnd, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
}

void Win32Window::show()
{
    ShowWindow(hwnd_, SW_SHOW);
    // Bringing the window to the foreground and activating it lets handle's WM_ACTIVATE branch
    // restore the focused control.
    SetForegroundWindow(hwnd_);
    SetActiveWindow(hwnd_);
}

void Win32Window::hide() { ShowWindow(hwnd_, SW_HIDE); }

bool Win32Window::isVisible() const { return hwnd_ && IsWindowVisible(hwnd_); }

void Win32Window::setEnabled(bool enabled) { EnableWindow(hwnd_, enabled ? TRUE : FALSE); }

bool Win32Window::isEnabled() const { return IsWindowEnabled(hwnd_) != FALSE; }

void Win32Window::setModal(bool modal, backend::NativeWindow* owner)
{
    // The other windows are turned off by the toolkit; the owner keeps this one
    // above it. A window that is modeless again keeps its owner until it is shown
    // modal once more: changing the owner of a shown window costs Wine a round
    // trip to the window manager, and a hidden owned window does no harm.
    if (!modal) return;
    HWND ownerHwnd = owner ? static_cast<Win32Window*>(owner)->hwnd_ : nullptr;
    // On a top-level window GWLP_HWNDPARENT sets the owner; a null owner leaves it unowned.
    SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(ownerHwnd));
}

void Win32Window::acceptDrops(bool accept) { DragAcceptFiles(hwnd_, accept ? TRUE : FALSE); }

void Win32Window::setHeaderClickable(NativeControl* list, bool clickable)
{
    const LONG_PTR style = GetWindowLongPtrW(list->hwnd, GWL_STYLE);
    // Removing LVS_NOSORTHEADER lets the list view report column clicks as LVN_COLUMNCLICK.
    SetWindowLongPtrW(list->hwnd, GWL_STYLE, clickable ? style & ~LONG_PTR{LVS_NOSORTHEADER} : style | LVS_NOSORTHEADER);
    auto header = reinterpret_cast<HWND>(SendMessageW(list->hwnd, LVM_GETHEADER, 0, 0));
    if (!header) return;
    const LONG_PTR headerStyle = GetWindowLongPtrW(header, GWL_STYLE);
    // HDS_BUTTONS makes the header items look and press like buttons; the header is redrawn so the
    // change shows at once.
    SetWindowLongPtrW(header, GWL_STYLE, clickable ? headerStyle | HDS_BUTTONS : headerStyle & ~LONG_PTR{HDS_BUTTONS});
    InvalidateRect(header, nullptr, TRUE);
}

void Win32Window::fitLastColumn(NativeControl& list) const
{
    // Only resizable windows stretch their list views.
    if (resizable_ && list.kind == ControlKind::ListView) stretchLastColumn(list, dpi_);
}

void Win32Window::applyDpi(int newDpi)
{
    dpi_ = newDpi;
    // The old font is deleted only after every control has the new one, so no control is left with
    // a deleted font.
    HFONT old = font_;
    font_ = dialogFont(dpi_);
    for (const auto& control : controls_) {
        SendMessageW(control->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
        if (control->kind == ControlKind::ListView) setColumnWidths(*control, dpi_);
    }
    if (old) DeleteObject(old);
    for (const auto& control : controls_) {
        // Combo heights are refitted after the font change, since the item height follows the new
        // font.
        if (control->kind == ControlKind::ComboBox) fitComboHeight(control->hwnd, scaled(control->designedHeight));
    }
}

void Win32Window::listNotification(NativeControl& control, const NMHDR& header, LPARAM lParam)
{
    switch (header.code) {
    case LVN_GETDISPINFOW: {
        auto& info = *reinterpret_cast<NMLVDISPINFOW*>(lParam);
        if (!(info.item.mask & LVIF_TEXT) || !info.item.pszText || info.item.cchTextMax <= 0) return;
        // The buffer is cleared first, so a row or column out of range shows an empty cell.
        info.item.pszText[0] = L'\0';
        if (info.item.iItem < 0 || info.item.iItem >= control.list->count() || info.item.iSubItem < 0) return;
        const ListView::Row& row =
            dieOnOutOfMemory([&]() -> const ListView::Row& { return control.list->row(info.item.iItem); });
        const auto column = static_cast<std::size_t>(info.item.iSubItem);
        if (column >= row.size()) return;
        // shown holds the converted text in the list's state until it is copied; lstrcpynW cuts it
        // to cchTextMax including the terminator.
        control.list->shown = wide(row[column]);
        lstrcpynW(info.item.pszText, control.list->shown.c_str(), info.item.cchTextMax);
        return;
    }
    case NM_DBLCLK:
        events_.onControlEvent(control.index, ControlEvent::DoubleClicked);
        return;
    case LVN_ITEMCHANGED: {
        const auto& change = *reinterpret_cast<NMLISTVIEW*>(lParam);
        // Only a change of the selected bit raises an event; focus and other state changes are
        // ignored.
        if ((change.uChanged & LVIF_STATE) && ((change.uNewState ^ change.uOldState) & LVIS_SELECTED)) {
            events_.onControlEvent(control.index, ControlEvent::SelectionChanged);
        }
        return;
    }
    case LVN_ODSTATECHANGED: {  // a range of rows of the virtual list at once
        const auto& change = *reinterpret_cast<NMLVODSTATECHANGE*>(lParam);
        if ((change.uNewState ^ change.uOldState) & LVIS_SELECTED) {
            events_.onControlEvent(control.index, ControlEvent::SelectionChanged);
        }
        return;
    }
    case LVN_COLUMNCLICK:
        // iSubItem is the index of the clicked column.
        events_.onHeaderClick(control.index, reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem);
        return;
    default:
        return;
    }
}

LRESULT Win32Window::handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages come while CreateWindowExW is still making the window.
    if (!hwnd_) hwnd_ = hwnd;
    switch (message) {
    case WM_COMMAND: {
        // The child id is in the low word and the notification code in the high word.
        NativeControl* control = controlWithId(LOWORD(wParam));
        if (!control) break;
        const WORD code = HIWORD(wParam);
        if (code == BN_CLICKED && control->kind == ControlKind::Button) {
            events_.onControlEvent(control->index, ControlEvent::Clicked);
        } else if (code == EN_CHANGE) {
            // The scroll bar is refitted even for text set by the program; only the event is
            // suppressed while programSetting is on.
            if (control->kind == ControlKind::MultiLineEditBox) fitVerticalScrollBar(*control);
            if (!control->programSetting) events_.onControlEvent(control->index, ControlEvent::TextChanged);
        } else if (code == CBN_SELCHANGE && control->kind == ControlKind::ComboBox) {
            events_.onControlEvent(control->index, ControlEvent::SelectionChanged);
        }
        return 0;
    }
    case WM_CTLCOLOREDIT: {
        // A box whose text is longer than its soft limit is drawn on the tint.
        NativeControl* control = controlOf(reinterpret_cast<HWND>(lParam));
        if (!control || !control->marked) break;
        const COLORREF colour = RGB(kBeyondLimitTint.red, kBeyondLimitTint.green, kBeyondLimitTint.blue);
        // The tint brush is made on first use and kept in tint_ until the destructor deletes it.
        if (!tint_) tint_ = CreateSolidBrush(colour);
        auto dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        // The returned brush paints the box's empty area; the background colour paints behind the
        // text.
        SetBkColor(dc, colour);
        return reinterpret_cast<LRESULT>(tint_);
    }
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<NMHDR*>(lParam);
        NativeControl* control = controlWithId(static_cast<int>(header.idFrom));
        // Both the id and the sending window must match before a notification is read as the list
        // view's.
        if (control && control->kind == ControlKind::ListView && header.hwndFrom == control->hwnd) {
            listNotification(*control, header, lParam);
        }
        return 0;
    }
    case WM_CLOSE:
        // The close is left to the toolkit; returning 0 keeps DefWindowProcW from destroying the
        // window.
        events_.onCloseAsked();
        return 0;
    case WM_GETMINMAXINFO:
        if (resizable_) {
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            // The minimum client size is turned into a whole-window size, as tracking limits are
            // for the whole window.
            const SIZE least = windowSizeFor(minimum_);
            limits->ptMinTrackSize = {least.cx, least.cy};
        }
        return 0;
    case WM_SIZE:
        // A minimised window has a zero client area, so no layout is run for it.
        if (wParam != SIZE_MINIMIZED) events_.onResize();
        return 0;
    case WM_DPICHANGED: {
        // Font and column widths change before the move, so the WM_SIZE from SetWindowPos lays out
        // with the new DPI.
        applyDpi(HIWORD(wParam));
        const RECT* suggested = reinterpret_cast<RECT*>(lParam);
        SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DROPFILES: {
        auto drop = reinterpret_cast<HDROP>(wParam);
        std::vector<std::string> files = droppedFiles(drop);
        // The paths are copied out before DragFinish frees the drop handle.
        DragFinish(drop);
        events_.onDrop(std::move(files));
        return 0;
    }
    case WM_ACTIVATE:
        // The focus comes back to the control that had it (after a message box, say).
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            // On deactivation the focused child is remembered.
            if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
            return 0;
        }
        // The remembered child gets the focus back only while it still exists, belongs to this
        // window and can take focus; returning 0 keeps DefWindowProcW from setting the focus
        // itself.
        if (lastFocus_ && IsWindow(lastFocus_) && IsChild(hwnd_, lastFocus_) && IsWindowEnabled(lastFocus_) &&
            IsWindowVisible(lastFocus_)) {
            SetFocus(lastFocus_);
            return 0;
        }
        // Otherwise DefWindowProcW handles activation.
        break;
    default:
        break;
    }
    // hwnd_ equals hwnd from the first message handled on.
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace win32

std::unique_ptr<backend::NativeWindow> backend::makeWindow(const WindowDesign& design, WindowEvents& events)
{
    // Each window gets its own Win32Window; the window class is registered on first use.
    return std::make_unique<win32::Win32Window>(design, events);
}

// PostQuitMessage makes the message loop end with exit code 0.
void backend::endRun() { PostQuitMessage(0); }

}  // namespace sg8
