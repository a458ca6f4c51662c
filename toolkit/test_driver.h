#pragma once

// The test driver: works the real windows as a user would, through the window
// system's own input (clicks, keystrokes, characters, pastes), and reads back
// what the controls show. Every backend implements it, so that one window test
// runs on each. Controls are named by their design names. Input for a window that
// another, modal window blocks is lost, as the user's is.

#include "toolkit/application.h"
#include "toolkit/window.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sg8::driver {

/// A place and size in pixels.
struct Rect { int left, top, width, height; };

/// The visible window made from the design named `designName`, or nullptr.
Window* findWindow(std::string_view designName);
/// Whether a window made from the design exists, shown or not: a window that has
/// closed but whose owner hasn't destroyed it yet still exists.
bool windowExists(std::string_view designName);

/// Handles events until `condition` holds or `milliseconds` have passed; returns the condition.
bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000);
/// Runs `application.run(window)` and, inside that run, `whileRunning`; true when
/// the run ended by itself within `milliseconds`, false when the driver had to end it.
bool runEndsBy(Application& application, Window& window, const std::function<void()>& whileRunning,
               int milliseconds);

// Input.
void click(Window& window, std::string_view button);
/// A click on a row, which selects it; a row outside the list clicks the empty area.
void clickRow(Window& window, std::string_view list, int row);
void doubleClickRow(Window& window, std::string_view list, int row);
void clickHeader(Window& window, std::string_view list, int column);
/// Types the text into the control (which gets the focus) one character at a
/// time, as keystrokes at the caret; "\n" is the Enter key.
void typeText(Window& window, std::string_view control, std::string_view utf8);
/// Pastes the text at the caret, as Ctrl+V from the clipboard does.
void pasteText(Window& window, std::string_view control, std::string_view utf8);
/// Hands the text to the control as an input method commits a composition.
void commitInputMethod(Window& window, std::string_view control, std::string_view utf8);
/// Selects all of an edit box's text, so that what is typed next replaces it.
void selectAllText(Window& window, std::string_view control);
/// Moves the caret of an edit box to `position` (in characters).
void placeCaret(Window& window, std::string_view control, int position);
/// Presses a key ("Enter", "Ctrl+S"; see keys.h) on the control, which gets the
/// focus first; an empty control presses it on whatever has the focus.
void pressKey(Window& window, std::string_view control, std::string_view chord);
/// Picks the item of a drop-down list as the user does, with the mouse.
void pickItem(Window& window, std::string_view combo, int index);
/// Opens a drop-down list (which gets the focus) to show its items, as a click on its arrow does.
void openDropDown(Window& window, std::string_view combo);
/// Whether a drop-down list shows its items.
bool isDroppedDown(Window& window, std::string_view combo);
/// Closes the window with its close box.
void closeWindow(Window& window);
/// Places the windows opened from now on as on a screen whose free area is
/// `area` (design pixels); nothing: the screen's own.
void pretendScreenWorkArea(std::optional<Rect> area);
/// Resizes the window, frame included.
void resizeWindow(Window& window, int width, int height);
/// Drops files (UTF-8 paths) on the window as the file manager does; returns
/// whether the window took them.
bool dropFiles(Window& window, const std::vector<std::string>& utf8Paths);

// What the user sees.
/// An edit box's text, a label's, button's or group box's caption, a drop-down
/// list's picked item (empty when none) or a list view's hint while it has no rows.
std::string shownText(Window& window, std::string_view control);
std::vector<std::string> comboItems(Window& window, std::string_view combo);
/// The notice the window last showed at one of its boxes (a byte limit that cut
/// what the user put in); empty when none was shown.
std::string lastNotice(Window& window);
/// Forgets the window's last notice.
void clearLastNotice(Window& window);
/// Whether an edit box shows the mark of a text longer than its soft limit.
bool isMarked(Window& window, std::string_view box);
/// Whether a multi-line edit box shows its vertical scroll bar.
bool showsVerticalScrollBar(Window& window, std::string_view box);
/// The font face that draws `utf8Character` in the control's font: the font's
/// own, or the one the system falls back on for a character the font lacks
/// (empty when the system doesn't say which).
std::string faceDrawing(Window& window, std::string_view control, std::string_view utf8Character);
int shownRowCount(Window& window, std::string_view list);
std::string shownCell(Window& window, std::string_view list, int row, int column);
std::vector<std::string> shownHeaders(Window& window, std::string_view list);
int shownSelectedRow(Window& window, std::string_view list);
/// The part of an edit box's text that is selected.
std::string selectedText(Window& window, std::string_view control);
/// How the control looks now: its pixels as the screen shows them, row by row.
std::vector<std::uint32_t> controlPicture(Window& window, std::string_view control);
bool isEnabled(Window& window, std::string_view control);
Rect controlRect(Window& window, std::string_view control);
/// The window's client area: left and top 0, its width and height.
Rect clientArea(Window& window);
/// The texts the window's controls cut: a label's, button's or group box's
/// caption, a drop-down list's widest item, or a list view's column header, that needs more width in the
/// control's font than the control shows of it (a label's room ends where a
/// control made after it lies over it). Each as "标签1: needs 80 px, has 56 px",
/// a header as "列表 column 2: …"; empty when every text shows whole.
std::vector<std::string> controlsWhoseTextIsCut(Window& window);

}  // namespace sg8::driver
