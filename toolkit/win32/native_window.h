#pragma once

// The Win32 side of a window and its controls, shared by the backend's sources
// and its test driver. Only toolkit/win32 sources include this.

#include "toolkit/backend.h"
#include "toolkit/win32/win32_text.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sg8 {

namespace win32 {
class Win32Window;
}

/// The rows of a virtual list view: asked from the source the first time a row
/// is needed, then kept.
struct ListRows {
    std::vector<std::optional<ListView::Row>> rows;
    ListView::RowSource source;
    std::vector<int> designedWidths;  ///< the columns' design widths, unscaled
    std::wstring shown;               ///< the text last handed to the list for drawing
    std::wstring hint;

    ListView::Row& row(int index);
    int count() const { return static_cast<int>(rows.size()); }
};

/// One control of a designed window.
struct NativeControl {
    ControlKind kind;
    std::string name;
    HWND hwnd = nullptr;
    int index = 0;             ///< in the design, which is also its child-window id less kFirstControlId
    int parent = -1;           ///< the group box's index, or -1: Win32 controls are all the window's children
    int byteLimit = 0;
    bool softLimit = false;       ///< text beyond the limit is kept, and reported as a cut would be
    bool marked = false;          ///< drawn on the tint of a text beyond its soft limit
    bool programSetting = false;  ///< the program sets the text: no typing limit, one change event
    wchar_t pendingHigh = 0;      ///< the first half of a character typed as a surrogate pair
    int designedHeight = 0;       ///< a drop-down list's box, design pixels
    std::unique_ptr<ListRows> list;  ///< list views only
    win32::Win32Window* window = nullptr;
};

namespace win32 {

class Win32Window final : public backend::NativeWindow {
public:
    Win32Window(const WindowDesign& design, backend::WindowEvents& events);
    ~Win32Window() override;

    NativeControl* makeControl(const ControlDesign& design, int index, NativeControl* parent) override;
    void placeControl(NativeControl* control, const Placement& place) override;
    backend::Size clientSize() const override;
    void setClientSize(backend::Size size, backend::Size minimum) override;
    backend::Size frameSize() const override;
    Placement workArea() const override;
    void moveTo(int left, int top) override;
    std::string caption() const override;
    void setCaption(std::string_view utf8) override;
    void focus(NativeControl* control) override;
    void selectAllText(NativeControl* control) override;
    void showKeyboardFocus() override;
    bool isActive() const override;
    NativeControl* focusedControl() const override;
    bool takesFocus(NativeControl* control) const override;
    bool isDroppedDown(NativeControl* control) const override;
    void show() override;
    void hide() override;
    bool isVisible() const override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;
    void setModal(bool modal, backend::NativeWindow* owner) override;
    void acceptDrops(bool accept) override;
    void setHeaderClickable(NativeControl* list, bool clickable) override;
    void showNotice(NativeControl* control, std::string_view utf8) override;
    void markControl(NativeControl* control, bool marked) override;
    bool isMarked(NativeControl* control) const override;
    int neededWidth(NativeControl* control, int column) const override;
    int columnWidth(NativeControl* list, int column) const override;
    void setColumnWidth(NativeControl* list, int column, int width) override;

    HWND hwnd() const { return hwnd_; }
    backend::WindowEvents& events() const { return events_; }
    /// The window's size, frame included, in pixels, for a client area of `client` design pixels.
    SIZE windowSizeFor(backend::Size client) const;
    /// The control that is `child` or holds it, nullptr for none.
    NativeControl* controlOf(HWND child) const;
    /// The control whose child-window id is `id`, nullptr for none.
    NativeControl* controlWithId(int id) const;
    LRESULT handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    /// A resizable window's list view gives its last column the width left.
    void fitLastColumn(NativeControl& list) const;

private:
    int scaled(int designPixels) const { return MulDiv(designPixels, dpi_, 96); }
    int unscaled(int pixels) const { return MulDiv(pixels, 96, dpi_); }
    void applyDpi(int newDpi);
    void listNotification(NativeControl& control, const NMHDR& header, LPARAM lParam);

    backend::WindowEvents& events_;
    HWND hwnd_ = nullptr;
    bool resizable_ = false;
    int dpi_ = 96;
    HFONT font_ = nullptr;
    HBRUSH tint_ = nullptr;  ///< the marked boxes' background, made when first needed
    backend::Size minimum_;
    std::vector<std::unique_ptr<NativeControl>> controls_;
    std::vector<Placement> placed_;  ///< where each control was put, design pixels of its parent
    HWND lastFocus_ = nullptr;  ///< the control that had the focus when the window was deactivated
};

/// The window behind a top-level HWND of the toolkit, or nullptr.
Win32Window* windowOf(HWND hwnd);

/// What the message loop does with each message: the toolkit's keys first, then
/// the usual translation and dispatch.
void dispatch(MSG& message);

/// Registers the window classes once, on the window thread.
void registerClasses();

/// The program's icon (icon 1 of the executable), else the system's.
HICON applicationIcon(bool small);

/// Makes a drop-down list's items show whole: its list as wide as its longest item.
void fitDropDownWidth(HWND combo);
/// The edit boxes' typing limit on characters, pastes and input-method text.
void limitTypingOf(NativeControl& control);
/// A multi-line box shows its vertical scroll bar while its text is taller than it.
void fitVerticalScrollBar(const NativeControl& control);
/// The hint of an empty list view, drawn over it.
void drawHintOf(NativeControl& control);

/// The key chord of a WM_KEYDOWN, with the modifiers held now.
std::optional<KeyChord> chordOf(WPARAM virtualKey);
/// The virtual key that makes the chord's key.
UINT virtualKeyOf(const KeyChord& chord);

}  // namespace win32

}  // namespace sg8
