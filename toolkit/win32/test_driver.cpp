/*
 * Drives toolkit windows from tests by sending them the Win32 messages that a user's mouse,
 * keyboard, clipboard, input method and file drops would make, and reads back what the native
 * controls show. Controls are looked up by name through the window's implementation. Most actions
 * first check that the window, and often the control, take input, so a window disabled by a modal
 * one ignores them as it would a user. Actions end with processEvents so posted messages and their
 * effects are handled before the call returns. The readers ask the controls themselves, through
 * list view messages, window text and GDI.
 */
#include "toolkit/test_driver.h"

#include "toolkit/application.h"
#include "toolkit/win32/native_window.h"
#include "toolkit/window_impl.h"

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace sg8::driver {

namespace {

// The lookup result is dereferenced, so the name must name a control of the design.
NativeControl& controlOf(Window& window, std::string_view name) { return *window.impl().find(name).native; }

HWND listOf(Window& window, std::string_view list) { return window.impl().find(list, {ControlKind::ListView}).native->hwnd; }

/// The window's own HWND.
HWND hwndOf(Window& window) { return static_cast<win32::Win32Window&>(*window.impl().native).hwnd(); }

/// Whether the user's input reaches the window: a modal window disables the others.
bool takesInput(Window& window) { return IsWindowEnabled(hwndOf(window)) != FALSE; }

/// Whether the user could reach the control: it and its window take input.
bool reachable(Window& window, HWND control)
{
    // All three must hold; a hidden or disabled control, or a window disabled by a modal one,
    // ignores the action.
    return IsWindowEnabled(control) && takesInput(window) && IsWindowVisible(control);
}

/// The control that takes the keyboard, with the focus put on it.
HWND keyboardTarget(Window& window, std::string_view control)
{
    HWND hwnd = controlOf(window, control).hwnd;
    // Activates, then focuses, each only when it is not already so, which avoids needless focus
    // and activation messages.
    if (GetActiveWindow() != hwndOf(window)) SetActiveWindow(hwndOf(window));
    if (GetFocus() != hwnd) SetFocus(hwnd);
    return hwnd;
}

// Packs a client point as mouse messages carry it, each coordinate cut to 16 signed bits so that
// negative values survive; -1 becomes 0xFFFF in its half.
LPARAM pointAt(int x, int y) { return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)), static_cast<WORD>(static_cast<SHORT>(y))); }

/// A press and a release of the left button at a point of `target`, through the queue.
void postClick(HWND target, int x, int y, bool doubled = false)
{
    // Posted rather than sent, so they go through the queue in order as real input does; the move
    // comes first so the control tracks the pointer before the press.
    PostMessageW(target, WM_MOUSEMOVE, 0, pointAt(x, y));
    PostMessageW(target, doubled ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, pointAt(x, y));
    PostMessageW(target, WM_LBUTTONUP, 0, pointAt(x, y));
    processEvents();
}

/// The middle of a row on screen, scrolled into view; below the rows for a row outside the list.
POINT rowPoint(HWND list, int row)
{
    RECT client{};
    GetClientRect(list, &client);
    const auto rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    // Four pixels in from the left and bottom edges; for a 200-pixel-high list, that is (4, 196).
    if (row < 0 || row >= rows) return {4, client.bottom - 4};
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    RECT place{};
    // LVM_GETITEMRECT reads which rectangle to return from left on input, then overwrites it.
    place.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&place));
    // A list scrolled sideways can start left of the client area; clamping to 0 and adding 8 keeps
    // the point inside the row.
    const int x = std::max(static_cast<int>(place.left), 0) + 8;
    return {x, (place.top + place.bottom) / 2};
}

/// Sets which modifiers the keyboard holds, as the window system reads them.
void holdModifiers(bool ctrl, bool shift)
{
    BYTE state[256] = {};
    GetKeyboardState(state);
    // 0x80 is the high bit that key-state queries read as down; the generic and left-hand entries
    // are both set so either query agrees.
    const BYTE ctrlState = ctrl ? 0x80 : 0;
    const BYTE shiftState = shift ? 0x80 : 0;
    state[VK_CONTROL] = state[VK_LCONTROL] = ctrlState;
    state[VK_SHIFT] = state[VK_LSHIFT] = shiftState;
    SetKeyboardState(state);
}

LPARAM keyData(UINT virtualKey, bool release)
{
    const UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    // A key message's lParam: a repeat count of 1 in the low word and the scan code from bit 16,
    // and for a release, bits 30 (previously down) and 31 (going up).
    LPARAM data = 1 | static_cast<LPARAM>(scanCode << 16);
    if (release) data |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
    return data;
}

/// A key pressed and released on the focused window, through the message loop's
/// own path: bindings first, then the translation into characters.
void pressChord(const KeyChord& chord, HWND fallback)
{
    const UINT key = win32::virtualKeyOf(chord);
    holdModifiers(chord.ctrl, chord.shift);
    // With no control focused the system posts the keys to the active window as system keys.
    HWND target = GetFocus();
    const bool toWindow = !target;
    if (!target) target = GetActiveWindow() ? GetActiveWindow() : fallback;
    PostMessageW(target, toWindow ? WM_SYSKEYDOWN : WM_KEYDOWN, key, keyData(key, false));
    processEvents();
    // Looked up again because handling the press can move the focus or close the window; the
    // release goes where the focus is now, and only to a window that still exists.
    target = GetFocus() ? GetFocus() : GetActiveWindow() ? GetActiveWindow() : fallback;
    if (IsWindow(target)) PostMessageW(target, GetFocus() ? WM_KEYUP : WM_SYSKEYUP, key, keyData(key, true));
    processEvents();
    // The modifiers are let go afterwards so the next action starts with none held.
    holdModifiers(false, false);
}

void putOnClipboard(HWND owner, std::wstring_view text)
{
    // Throws, so that a test can't go on to paste whatever the clipboard held before.
    if (!OpenClipboard(owner)) throw std::runtime_error("the clipboard can't be opened");
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        auto* chars = static_cast<wchar_t*>(GlobalLock(memory));
        text.copy(chars, text.size());
        chars[text.size()] = L'\0';
        GlobalUnlock(memory);
        // Once SetClipboardData succeeds the clipboard owns the memory; it is freed here only when
        // the call refuses it.
        if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    }
    CloseClipboard();
}

}  // namespace

void click(Window& window, std::string_view button)
{
    // Sent, not posted, so the button handles the press and release at once, and processEvents
    // then runs whatever they queued.
    HWND target = controlOf(window, button).hwnd;
    if (!reachable(window, target)) return;
    RECT client{};
    GetClientRect(target, &client);
    // The button reports the click when the button comes up over it.
    SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, pointAt(client.right / 2, client.bottom / 2));
    SendMessageW(target, WM_LBUTTONUP, 0, pointAt(client.right / 2, client.bottom / 2));
    processEvents();
}

void clickRow(Window& window, std::string_view list, int row)
{
    HWND target = listOf(window, list);
    if (!reachable(window, target)) return;
    // Focused first, as a user's click would leave it.
    SetFocus(target);
    const POINT at = rowPoint(target, row);
    postClick(target, at.x, at.y);
}

void doubleClickRow(Window& window, std::string_view list, int row)
{
    HWND target = listOf(window, list);
    if (!reachable(window, target)) return;
    SetFocus(target);
    const POINT at = rowPoint(target, row);
    // A double-click is a press and release, then a second press that the system reports as double.
    postClick(target, at.x, at.y);
    postClick(target, at.x, at.y, true);
}

void clickHeader(Window& window, std::string_view list, int column)
{
    HWND target = listOf(window, list);
    if (!reachable(window, target)) return;
    auto header = reinterpret_cast<HWND>(SendMessageW(target, LVM_GETHEADER, 0, 0));
    RECT place{};
    // A column index without a header item, or a list without a header, takes no click.
    if (!header || !SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&place))) {
        return;
    }
    postClick(header, (place.left + place.right) / 2, (place.top + place.bottom) / 2);
}

void typeText(Window& window, std::string_view control, std::string_view utf8)
{
    if (!takesInput(window)) return;
    HWND target = keyboardTarget(window, control);
    for (const wchar_t character : win32::wide(utf8)) {
        // A newline is pressed as Enter through the bindings, so the box or the window reacts as
        // it does to the key.
        if (character == L'\n') {
            pressChord(KeyChord{Key::Enter}, target);
            continue;
        }
        // A character no key makes: the keyboard reports a packet with the character.
        SendMessageW(target, WM_KEYDOWN, VK_PACKET, 1);
        // Sent one UTF-16 unit at a time, so a character outside the basic plane arrives as two
        // WM_CHAR messages, high surrogate first.
        SendMessageW(target, WM_CHAR, character, 1);
        SendMessageW(target, WM_KEYUP, VK_PACKET, keyData(0, true));
    }
    processEvents();
}

void pasteText(Window& window, std::string_view control, std::string_view utf8)
{
    if (!takesInput(window)) return;
    HWND target = keyboardTarget(window, control);
    putOnClipboard(target, win32::wide(utf8));
    SendMessageW(target, WM_PASTE, 0, 0);
    processEvents();
}

void commitInputMethod(Window& window, std::string_view control, std::string_view utf8)
{
    if (!takesInput(window)) return;
    HWND target = keyboardTarget(window, control);
    // Each UTF-16 unit is posted as WM_IME_CHAR, the way an input method delivers committed text,
    // rather than as keystrokes.
    for (const wchar_t character : win32::wide(utf8)) PostMessageW(target, WM_IME_CHAR, character, 1);
    processEvents();
}

void selectAllText(Window& window, std::string_view control)
{
    if (!takesInput(window)) return;
    HWND target = keyboardTarget(window, control);
    SendMessageW(target, EM_SETSEL, 0, -1);
}

void placeCaret(Window& window, std::string_view control, int position)
{
    if (!takesInput(window)) return;
    HWND target = keyboardTarget(window, control);
    // Equal start and end make an empty selection, which puts the caret at that UTF-16 position.
    SendMessageW(target, EM_SETSEL, static_cast<WPARAM>(position), position);
}

void pressKey(Window& window, std::string_view control, std::string_view chord)
{
    const std::optional<KeyChord> parsed = parseKeyChord(chord);
    // A chord that doesn't parse throws even when the window takes no input, so a misspelt test
    // fails.
    if (!parsed) throw std::logic_error("no key named " + std::string(chord));
    if (!takesInput(window)) return;
    // With an empty control name, the key goes to whatever has the focus, or to the window.
    if (!control.empty()) keyboardTarget(window, control);
    pressChord(*parsed, hwndOf(window));
}

void pickItem(Window& window, std::string_view combo, int index)
{
    HWND box = controlOf(window, combo).hwnd;
    if (!reachable(window, box)) return;
    SetFocus(box);
    // The item list is on screen only while the box is dropped down, so it is opened to find and
    // click the item.
    SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    GetComboBoxInfo(box, &parts);
    HWND items = parts.hwndList;
    RECT place{};
    // An index with no item fails LB_GETITEMRECT, and then nothing is clicked before the list is
    // closed.
    if (items && SendMessageW(items, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&place)) != LB_ERR) {
        // Scrolls the item to the top so it is visible, then asks again for its rectangle in the
        // new place.
        SendMessageW(items, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
        SendMessageW(items, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&place));
        const int x = (place.left + place.right) / 2;
        const int y = (place.top + place.bottom) / 2;
        // The dropped list follows the mouse, and takes the item the button comes up over.
        SendMessageW(items, WM_MOUSEMOVE, 0, pointAt(x, y));
        SendMessageW(items, WM_LBUTTONDOWN, MK_LBUTTON, pointAt(x, y));
        SendMessageW(items, WM_LBUTTONUP, 0, pointAt(x, y));
    }
    processEvents();
    // Closes the list if the click didn't, as after an index with no item.
    if (SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0)) SendMessageW(box, CB_SHOWDROPDOWN, FALSE, 0);
    processEvents();
}

void openDropDown(Window& window, std::string_view combo)
{
    if (!takesInput(window)) return;
    HWND box = keyboardTarget(window, combo);
    SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
    processEvents();
}

bool isDroppedDown(Window& window, std::string_view combo)
{
    return SendMessageW(controlOf(window, combo).hwnd, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
}

void closeWindow(Window& window)
{
    if (!takesInput(window)) return;
    SendMessageW(hwndOf(window), WM_SYSCOMMAND, SC_CLOSE, 0);
    processEvents();
}

void resizeWindow(Window& window, int width, int height)
{
    // The design's sizes count a classic frame: 3 pixels each side and a 19-pixel caption.
    const SIZE whole = static_cast<win32::Win32Window&>(*window.impl().native).windowSizeFor({width - kFrameWidth, height - kFrameHeight});
    SetWindowPos(hwndOf(window), nullptr, 0, 0, whole.cx, whole.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    processEvents();
}

bool dropFiles(Window& window, const std::vector<std::string>& utf8Paths)
{
    HWND target = hwndOf(window);
    // Only a window that registered for drops and takes input gets one; an empty path list makes
    // no drop.
    if (!takesInput(window) || !(GetWindowLongPtrW(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) || utf8Paths.empty()) {
        return false;
    }
    // What the file manager hands over: a DROPFILES header, then the paths, each
    // ended by a NUL, the whole by another.
    std::wstring paths;
    for (const std::string& path : utf8Paths) {
        paths += win32::wide(path);
        paths += L'\0';
    }
    paths += L'\0';
    const std::size_t bytes = sizeof(DROPFILES) + paths.size() * sizeof(wchar_t);
    // Zeroed so that header fields left unset here are zero.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!memory) return false;
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is the byte offset of the paths from the header's start, and fWide says they are
    // UTF-16.
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    RECT client{};
    GetClientRect(target, &client);
    header->pt = {client.right / 2, client.bottom / 2};
    paths.copy(reinterpret_cast<wchar_t*>(reinterpret_cast<BYTE*>(header) + sizeof(DROPFILES)), paths.size());
    GlobalUnlock(memory);
    // The window frees the drop when it has read it.
    SendMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    processEvents();
    return true;
}

std::string shownText(Window& window, std::string_view control)
{
    NativeControl& shown = controlOf(window, control);
    switch (shown.kind) {
    case ControlKind::ComboBox: return window.comboBox(control).itemText(window.comboBox(control).selection());
    case ControlKind::ListView:
        // An empty list view shows its hint, but only while it is visible; a list with rows, or a
        // hidden one, gives an empty string.
        return shown.list->count() == 0 && IsWindowVisible(shown.hwnd) ? win32::utf8(shown.list->hint) : std::string();
    default: return win32::utf8(win32::windowText(shown.hwnd));
    }
}

std::vector<std::string> comboItems(Window& window, std::string_view combo)
{
    const ComboBox box = window.comboBox(combo);
    std::vector<std::string> items;
    for (int i = 0; i < box.count(); ++i) items.push_back(box.itemText(i));
    return items;
}

int shownRowCount(Window& window, std::string_view list)
{
    return static_cast<int>(SendMessageW(listOf(window, list), LVM_GETITEMCOUNT, 0, 0));
}

std::string shownCell(Window& window, std::string_view list, int row, int column)
{
    // Asked of the list view, which asks its owner for the text as it does to draw it.
    std::wstring text(1024, L'\0');
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    const LRESULT length =
        SendMessageW(listOf(window, list), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    // The message returns the number of characters copied, and the string is cut to that.
    text.resize(static_cast<std::size_t>(std::max<LRESULT>(length, 0)));
    return win32::utf8(text);
}

std::vector<std::string> shownHeaders(Window& window, std::string_view list)
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(listOf(window, list), LVM_GETHEADER, 0, 0));
    std::vector<std::string> headers;
    const int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    for (int column = 0; column < columns; ++column) {
        std::wstring text(256, L'\0');
        HDITEMW item{};
        item.mask = HDI_TEXT;
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        headers.push_back(win32::utf8(item.pszText));
    }
    return headers;
}

std::string selectedText(Window& window, std::string_view control)
{
    HWND box = controlOf(window, control).hwnd;
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::wstring text = win32::windowText(box);
    // An empty or reversed selection, or one reaching past the text, gives an empty string.
    if (start >= end || end > text.size()) return {};
    return win32::utf8(text.substr(start, end - start));
}

std::vector<std::uint32_t> controlPicture(Window& window, std::string_view control)
{
    HWND target = controlOf(window, control).hwnd;
    RECT place{};
    GetWindowRect(target, &place);
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    // One 32-bit value per pixel of the control's whole window rectangle, frame included; a
    // control of zero size returns no pixels.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (pixels.empty()) return pixels;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ was = SelectObject(memory, bitmap);
    // The control draws itself, frame and all, as it paints on screen.
    SendMessageW(target, WM_PRINT, reinterpret_cast<WPARAM>(memory),
                 PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    SelectObject(memory, was);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;  // top row first
    format.bmiHeader.biPlanes = 1;
    // With 32 bits and BI_RGB, each value holds blue, green and red bytes from the low end, then
    // an unused byte.
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &format, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

int shownSelectedRow(Window& window, std::string_view list) { return window.listView(list).selectedRow(); }

bool isEnabled(Window& window, std::string_view control) { return IsWindowEnabled(controlOf(window, control).hwnd) != FALSE; }

std::string faceDrawing(Window& window, std::string_view control, std::string_view utf8Character)
{
    // The control's own face when it holds the glyph; which face the system links
    // in for one it lacks, it doesn't say.
    HWND hwnd = controlOf(window, control).hwnd;
    const std::wstring character = win32::wide(utf8Character);
    HDC dc = GetDC(hwnd);
    // Selects the control's own font, so the face tested is the one it draws with.
    const HGDIOBJ was = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    std::vector<WORD> glyphs(character.size());
    GetGlyphIndicesW(dc, character.c_str(), static_cast<int>(character.size()), glyphs.data(),
                     GGI_MARK_NONEXISTING_GLYPHS);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, was);
    ReleaseDC(hwnd, dc);
    for (const WORD glyph : glyphs) {
        // A missing glyph is marked 0xFFFF, and any missing one makes the answer empty.
        if (glyph == 0xFFFF) return {};
    }
    return win32::utf8(face);
}

bool showsVerticalScrollBar(Window& window, std::string_view box)
{
    // The window style carries WS_VSCROLL while the bar is shown.
    return (GetWindowLongPtrW(controlOf(window, box).hwnd, GWL_STYLE) & WS_VSCROLL) != 0;
}

Rect controlRect(Window& window, std::string_view control)
{
    RECT place{};
    GetWindowRect(controlOf(window, control).hwnd, &place);
    // Maps screen coordinates into the window's client area, so the position is measured from its
    // top left corner.
    MapWindowPoints(nullptr, hwndOf(window), reinterpret_cast<POINT*>(&place), 2);
    return {place.left, place.top, place.right - place.left, place.bottom - place.top};
}

}  // namespace sg8::driver

namespace sg8::driver {

Rect clientArea(Window& window)
{
    RECT client{};
    GetClientRect(hwndOf(window), &client);
    // A client rectangle always starts at 0,0, so its right and bottom are the size.
    return {0, 0, client.right, client.bottom};
}

}  // namespace sg8::driver
