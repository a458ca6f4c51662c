#pragma once

// The contract each backend fills. A backend makes native windows and controls
// from designs and talks to them: geometry, text, items, selection, showing,
// the system's boxes and dialogs. Everything that decides something (which
// handler runs, where a key goes, focus, closing, modality, layout, the test
// hooks) is the toolkit's, above this contract, written once. The model is SDL's
// split of its rules from its SDL_SYS_ functions. Only toolkit sources include this.

#include "toolkit/design.h"
#include "toolkit/file_dialog.h"
#include "toolkit/keys.h"
#include "toolkit/message_box.h"
#include "toolkit/window.h"
#include "toolkit/window_rules.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sg8 {

namespace backend {

/// A size in design pixels: what a window at 96 dpi and scale 1 shows in pixels.
struct Size {
    int width = 0;
    int height = 0;
};

/// What a native window reports, each to the one dispatcher of its Window.
/// Controls are named by their index in the window's design.
class WindowEvents {
public:
    /// A control's event: a click, a change of text, a double-click, a change of selection.
    virtual void onControlEvent(int control, ControlEvent event) = 0;
    /// A click on a header of a list view whose headers were made clickable.
    virtual void onHeaderClick(int control, int column) = 0;
    /// A key pressed in the window, before the control it was pressed in (the one
    /// with the focus, nullptr for none) sees it; true when the toolkit used it,
    /// and the control then never sees it.
    virtual bool onKey(const KeyChord& chord, NativeControl* target) = 0;
    /// The user asked to close the window (its close box, Alt+F4); the window stays until told to hide.
    virtual void onCloseAsked() = 0;
    /// The client area changed its size.
    virtual void onResize() = 0;
    /// Files dropped on a window that accepts drops, as UTF-8 paths.
    virtual void onDrop(std::vector<std::string> utf8Paths) = 0;
    /// An edit box's byte limit refused or cut what the user typed, pasted or
    /// committed from an input method.
    virtual void onTypingCut(int control) = 0;

protected:
    ~WindowEvents() = default;
};

/// A top-level window of the window system, made from a design.
class NativeWindow {
public:
    virtual ~NativeWindow() = default;

    /// Makes control `index` of the design inside the window, or inside `parent`
    /// (a group box made earlier); it is placed with placeControl afterwards.
    virtual NativeControl* makeControl(const ControlDesign& design, int index, NativeControl* parent) = 0;
    /// Puts a control at `place`, in design pixels of its parent's client area.
    virtual void placeControl(NativeControl* control, const Placement& place) = 0;

    /// The client area's size, in design pixels.
    virtual Size clientSize() const = 0;
    /// Gives the client area `size` and lets the user resize it down to `minimum`
    /// (a fixed window gets both the same).
    virtual void setClientSize(Size size, Size minimum) = 0;
    /// What the frame adds to the client area (caption and borders), in design pixels.
    virtual Size frameSize() const = 0;
    /// The part of the screen that windows may take (without task bars), where the
    /// window is, in design pixels.
    virtual Placement workArea() const = 0;
    /// Moves the whole window, frame included, to `left`, `top` (design pixels).
    virtual void moveTo(int left, int top) = 0;

    virtual std::string caption() const = 0;
    virtual void setCaption(std::string_view utf8) = 0;

    /// Puts the keyboard focus on the control.
    virtual void focus(NativeControl* control) = 0;
    /// Selects all of an edit box's text.
    virtual void selectAllText(NativeControl* control) = 0;
    /// From now on the window draws where the focus is (a focus ring on a button
    /// or a drop-down list), as after the user moved it with the keyboard.
    virtual void showKeyboardFocus() = 0;
    /// Whether the window is the active one, which gets the keyboard.
    virtual bool isActive() const = 0;
    /// The control that has the focus or holds the widget that has it, nullptr for none.
    virtual NativeControl* focusedControl() const = 0;
    /// Whether the control can take the focus now: shown, enabled and a tab stop.
    virtual bool takesFocus(NativeControl* control) const = 0;
    /// Whether a drop-down list is showing its items.
    virtual bool isDroppedDown(NativeControl* control) const = 0;

    /// Shows the window and makes it the active one.
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    /// Whether the window takes input; a modal window turns the others off.
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    /// Makes the window modal, kept above `owner` (nullptr: none), or modeless
    /// again; the change holds from the next show.
    virtual void setModal(bool modal, NativeWindow* owner) = 0;
    /// Lets files be dropped on the window, or not.
    virtual void acceptDrops(bool accept) = 0;
    /// Lets the column headers of a list view take clicks, or not.
    virtual void setHeaderClickable(NativeControl* list, bool clickable) = 0;
    /// Shows a short notice at the control (a tooltip or balloon tip that goes by
    /// itself) with the system's warning sound.
    virtual void showNotice(NativeControl* control, std::string_view utf8) = 0;
    /// Marks an edit box (a tinted background) or takes the mark away.
    virtual void markControl(NativeControl* control, bool marked) = 0;
    /// Whether the box shows the mark now.
    virtual bool isMarked(NativeControl* control) const = 0;

    /// The width, in design pixels, that a text needs to show whole in the
    /// control's own font, with what the control draws around it: a label's
    /// caption, a button's with its frame, a group box's with its caption's indent,
    /// a drop-down list's widest item with its frame and button (column -1), or a
    /// list view's column header with its margins (column 0 and on).
    virtual int neededWidth(NativeControl* control, int column) const = 0;
    /// The width a list view's column has now, in design pixels.
    virtual int columnWidth(NativeControl* list, int column) const = 0;
    /// Makes a list view's column `width` design pixels wide, from now on its
    /// designed width.
    virtual void setColumnWidth(NativeControl* list, int column, int width) = 0;
};

/// Makes the native window of a design (hidden, not yet placed); its events go to `events`.
std::unique_ptr<NativeWindow> makeWindow(const WindowDesign& design, WindowEvents& events);

/// Runs the window system's loop until endRun; gives the loop's exit code.
int runLoop();
/// Ends the loop that runLoop runs.
void endRun();

/// Shows a message box on screen with the buttons messageButtons(style) gives,
/// `defaultAnswer`'s button taking Enter, and waits for the answer.
MessageResult showMessageBox(std::string_view text, MessageStyle style, std::string_view caption, MessageIcon icon,
                             MessageResult defaultAnswer);

/// Shows a folder in the system's file manager.
bool showFolder(std::string_view utf8Path);

/// What a file dialog is asked to show; the answer is the chosen path (UTF-8), or nothing on Cancel.
struct FileDialogRequest {
    std::string title;
    std::vector<FileFilterEntry> filter;  ///< the first entry picked
    std::string defaultExtension;         ///< "bytes"
    std::string initialFolder;
    std::string initialFileName;
    std::string saveFolderPlace;  ///< the game's save folder, offered as a place at the top; empty when it doesn't exist
    bool save = false;
};
/// Shows the system's open or save dialog, modal to the active window, and waits for the answer.
std::optional<std::string> showFileDialog(const FileDialogRequest& request);

}  // namespace backend

/// The windows that exist, for the test driver and for modality.
void registerWindow(Window* window);
void unregisterWindow(Window* window);
const std::vector<Window*>& existingWindows();
/// After items were added to a drop-down list of a window laid out already: the
/// list grows to show its widest item whole, as at the window's making.
void makeRoomForItems(NativeControl* combo);

}  // namespace sg8
