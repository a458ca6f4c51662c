#pragma once

// The toolkit's side of a Window: its controls by design name, the handlers and
// the one dispatcher that runs them, its key bindings, closing, modality and
// layout. The backend's native window sits behind `native`. Only toolkit
// sources include this.

#include "toolkit/backend.h"
#include "toolkit/focus_return.h"
#include "toolkit/window.h"
#include "toolkit/window_rules.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sg8 {

struct Window::Impl final : backend::WindowEvents {
    struct Control {
        ControlKind kind;
        std::string name;
        int parent = -1;        ///< the group box's index, or -1 for the window
        Placement designed;     ///< in its parent's client area, design pixels
        Placement placed;       ///< where the layout put it last, in the same pixels
        int columns = 0;        ///< list views: how many columns
        unsigned anchors = 0;
        NativeControl* native = nullptr;
        std::function<void()> clicked;
        std::function<void()> textChanged;
        std::function<void()> doubleClicked;
        std::function<void()> selectionChanged;
        std::function<void(int)> headerClicked;
        std::string limitNotice;  ///< edit boxes with a byte limit: what a cut says
        int byteLimit = 0;        ///< edit boxes: code-page-936 bytes, 0 for none
        bool softLimit = false;   ///< text beyond the limit is kept, and marks the box
    };

    Window* window = nullptr;
    std::string name;
    bool resizable = false;
    backend::Size designedClient;
    std::vector<Control> controls;  ///< in design order, which is the reading and Tab order
    std::map<std::string, int, std::less<>> byName;
    std::vector<KeyBinding> keys;
    std::function<bool()> closeRequest;
    std::function<void()> whenClosed;
    std::function<void(std::vector<std::string>)> dropHandler;
    bool modal = false;
    std::vector<Window*> disabledByModal;
    FocusReturn blocked;  ///< where the keyboard was when this window went modal
    // Cleared when the window goes: a late event then reaches no handler.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::unique_ptr<backend::NativeWindow> native;

    /// The control named `control`, which must be of one of `kinds` (any kind when empty).
    Control& find(std::string_view control, std::initializer_list<ControlKind> kinds = {});
    const Control& find(std::string_view control, std::initializer_list<ControlKind> kinds = {}) const;
    /// The index of the control behind a native one, -1 for none.
    int indexOf(const NativeControl* native) const;

    void onControlEvent(int control, ControlEvent event) override;
    void onHeaderClick(int control, int column) override;
    bool onKey(const KeyChord& chord, NativeControl* target) override;
    void onCloseAsked() override;
    void onResize() override;
    void onDrop(std::vector<std::string> utf8Paths) override;
    void onTypingCut(int control) override;
    /// A box with a soft limit is marked while its text is longer than the limit.
    void markBeyondLimit(const Control& control);
    /// The notice last shown at one of the window's controls, for the test driver.
    std::string lastNotice;

    /// Places every control by its anchors for the client area's size now.
    void layOut();
    /// Where a text is wider than its control (a translation longer than the
    /// design's text), the control grows and pushes what follows it on its lines
    /// to the right, its group box and the window growing with them; a list
    /// view's column grows to its header. The design's own texts fit, so in their
    /// language nothing moves.
    void makeRoomForTexts();
    /// The same after a text changed once the window was laid out: the window
    /// grows to the right as far as needed, and its controls are placed again.
    void makeRoomForNewText();
    /// Control `index`'s place in the window's client area, from its `which`
    /// placement and those of the group boxes holding it.
    Placement inWindow(std::size_t index, Placement Control::*which) const;
    /// How much of control `index`'s width shows, by its `which` placement in a
    /// client area `clientWidth` wide: up to the right edge of its group box and
    /// of the client area, and for a label or button up to the left edge of any
    /// control made after it (and so lying above it) that starts inside it on the
    /// same lines.
    int visibleWidth(std::size_t index, Placement Control::*which, int clientWidth) const;
    /// Sizes the window to its design, no larger than the screen, and puts it in
    /// the screen's middle, its caption on the screen.
    void placeOnScreen();
    /// Moves the focus along the Tab order from control `focused` (-1 for none).
    bool moveFocus(int focused, bool backwards);
    /// The other windows take input again.
    void endModal();
};

/// Whether a control of the kind is an edit box of some sort (edit, multi-line, search).
bool isEditKind(ControlKind kind);

/// The window whose close ends Application::run.
void setRunningWindow(Window* window);

/// The screen's free area that windows opened from now on are placed in, in
/// place of the screen's own: a test hook, so that the window suites see the
/// same screen on every system (nothing: the screen's own).
std::optional<Placement>& workAreaForTests();

}  // namespace sg8
