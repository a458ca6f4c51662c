/*
 * Builds a Window from its design and carries the backend's events to the handlers bound to its
 * controls by name. The constructor copies each control design into Impl::controls, and byName
 * maps a design name to that entry's index; the backend is handed each index and reports events by
 * it, which onControlEvent, onHeaderClick and onKey turn back into entries. Handlers run from
 * copies so they may rebind themselves, and the shared alive flag lets code after a handler, or a
 * posted task, tell whether the window still exists. showModal disables the other enabled windows
 * until onCloseAsked or the destructor calls endModal.
 */
#include "toolkit/window.h"

#include "data/fatal.h"
#include "toolkit/application.h"
#include "toolkit/typing_notice.h"
#include "toolkit/window_impl.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace sg8 {

namespace {

// The window whose close ends the current run; onCloseAsked compares against it and the destructor
// clears it.
Window* runningWindow = nullptr;

// The kinds that editBox, TextChanged bindings and focus's select-all treat as edit boxes.
constexpr std::initializer_list<ControlKind> kEditKinds{ControlKind::EditBox, ControlKind::SearchBox,
                                                        ControlKind::MultiLineEditBox};

/// Runs a handler from a copy of it, since the handler may bind another in its
/// place while it runs; running out of memory in it ends the program through the
/// fatal error report.
template <typename... Args>
void runHandler(const std::function<void(Args...)>& handler, Args... args)
{
    if (!handler) return;
    // Calling `handler` itself would run a std::function that a rebinding destroys mid-call.
    std::function<void(Args...)> run = handler;
    dieOnOutOfMemory([&] { run(args...); });
}

}  // namespace

bool isEditKind(ControlKind kind)
{
    return std::find(kEditKinds.begin(), kEditKinds.end(), kind) != kEditKinds.end();
}

void setRunningWindow(Window* window) { runningWindow = window; }

// A function-local static, so a work area can be set before any window exists; placeOnScreen
// prefers it to the backend's when it holds a value.
std::optional<Placement>& workAreaForTests()
{
    static std::optional<Placement> area;
    return area;
}

Window::Impl::Control& Window::Impl::find(std::string_view control, std::initializer_list<ControlKind> kinds)
{
    // Reuses the const lookup; casting the const away is sound because *this is not const here.
    return const_cast<Control&>(std::as_const(*this).find(control, kinds));
}

const Window::Impl::Control& Window::Impl::find(std::string_view control,
                                                std::initializer_list<ControlKind> kinds) const
{
    // An unknown name or a kind outside `kinds` is a programming error and throws
    // std::logic_error; an empty `kinds` accepts every kind.
    auto found = byName.find(control);
    if (found == byName.end()) throw std::logic_error("no control named " + std::string(control));
    const Control& entry = controls[static_cast<std::size_t>(found->second)];
    if (kinds.size() == 0 || std::find(kinds.begin(), kinds.end(), entry.kind) != kinds.end()) return entry;
    throw std::logic_error("control " + std::string(control) + " is of another kind");
}

// Turns a backend control back into its index by a linear scan; null or a control not in this
// window gives -1, which callers take as none of ours.
int Window::Impl::indexOf(const NativeControl* control) const
{
    if (!control) return -1;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].native == control) return static_cast<int>(i);
    }
    return -1;
}

// Indices come from the backend; out-of-range ones are ignored. The focus is noted before the
// handler runs, so keepFocus can be given it afterwards.
void Window::Impl::onControlEvent(int control, ControlEvent event)
{
    if (control < 0 || control >= static_cast<int>(controls.size())) return;
    const Control& entry = controls[static_cast<std::size_t>(control)];
    const int had = indexOf(native->focusedControl());
    const std::weak_ptr<bool> stillHere = alive;
    switch (event) {
    case ControlEvent::Clicked: runHandler(entry.clicked); break;
    case ControlEvent::TextChanged:
        markBeyondLimit(entry);
        runHandler(entry.textChanged);
        break;
    case ControlEvent::DoubleClicked: runHandler(entry.doubleClicked); break;
    case ControlEvent::SelectionChanged: runHandler(entry.selectionChanged); break;
    }
    // The weak copy expires when the handler destroyed the window, and then *this must not be
    // touched.
    if (!stillHere.expired()) keepFocus(*this, had);
}

void Window::Impl::onHeaderClick(int control, int column)
{
    if (control < 0 || control >= static_cast<int>(controls.size())) return;
    runHandler(controls[static_cast<std::size_t>(control)].headerClicked, column);
}

// Checked in order: an open drop-down keeps its keys, a focused button takes Enter, then the
// bindings, then Tab; anything left is reported unused.
bool Window::Impl::onKey(const KeyChord& chord, NativeControl* target)
{
    const int focused = indexOf(target);
    const Control* entry = focused >= 0 ? &controls[static_cast<std::size_t>(focused)] : nullptr;
    // While a drop-down list shows its items, its keys are its own: Escape or
    // Enter closes the list and nothing else.
    if (entry && entry->kind == ControlKind::ComboBox && native->isDroppedDown(target)) return false;
    // Enter on a button that has the focus presses it, before any binding of
    // the window's (an editor's Enter means 确认, but not on 取消), as Windows does.
    if (entry && entry->kind == ControlKind::Button && chord == KeyChord{Key::Enter} && native->takesFocus(target)) {
        // Goes through onControlEvent so the press gets the same handler copy and focus keeping as
        // a click.
        onControlEvent(focused, ControlEvent::Clicked);
        return true;
    }
    const bool inMultiLine = entry && entry->kind == ControlKind::MultiLineEditBox;
    const std::weak_ptr<bool> stillHere = alive;
    // The focused control's name, empty when the focus is on none of ours, lets control-only
    // bindings match.
    if (dispatchKey(keys, chord, entry ? std::string_view(entry->name) : std::string_view(), inMultiLine, alive)) {
        if (!stillHere.expired()) keepFocus(*this, focused);
        return true;
    }
    // Shift+Tab moves backwards; Ctrl+Tab is left unused for the control.
    if (chord.key == Key::Tab && !chord.ctrl) return moveFocus(focused, chord.shift);
    return false;
}

bool Window::Impl::moveFocus(int focused, bool backwards)
{
    // Always reports the key as used, so Tab never reaches the control.
    focusNextControl(*this, focused, backwards);
    // Moved by the keyboard: the window shows where the focus went from now on.
    native->showKeyboardFocus();
    return true;
}

void Window::Impl::onCloseAsked()
{
    // The handler is copied before it runs; a false answer leaves the window open and nothing else
    // changed.
    if (closeRequest) {
        std::function<bool()> ask = closeRequest;
        if (!dieOnOutOfMemory([&] { return ask(); })) return;
    }
    // The other windows take input again before this one goes, so that the
    // system hands the activation back to them.
    const bool wasModal = modal;
    endModal();
    native->hide();
    // wasModal was read before endModal cleared `modal`, so a modal window still restores the
    // focus it blocked.
    if (wasModal) blocked.restore();
    if (runningWindow == window) backend::endRun();
    // Whoever waits for the close may destroy this window: not from inside its own event.
    if (whenClosed) {
        // Posted with a weak alive flag: it runs after the current event and not at all if the
        // window is gone by then.
        postToWindowThread([alive = std::weak_ptr<bool>(alive), run = whenClosed] {
            if (!alive.expired()) dieOnOutOfMemory([&] { run(); });
        });
    }
}

// Re-enables only the windows this one disabled that still exist, since one may have been
// destroyed while this was modal.
void Window::Impl::endModal()
{
    if (!modal) return;
    for (Window* other : disabledByModal) {
        const std::vector<Window*>& all = existingWindows();
        if (std::find(all.begin(), all.end(), other) != all.end()) other->impl().native->setEnabled(true);
    }
    disabledByModal.clear();
    native->setModal(false, nullptr);
    modal = false;
}

void Window::Impl::onResize()
{
    // The window system may report sizes while the native window is still being made.
    if (native) layOut();
}

void Window::Impl::onDrop(std::vector<std::string> utf8Paths)
{
    if (!dropHandler || utf8Paths.empty()) return;
    std::function<void(std::vector<std::string>)> run = dropHandler;
    dieOnOutOfMemory([&] { run(std::move(utf8Paths)); });
}

// Each control follows its anchors by how far its parent has grown from design size. Example:
// designed client 400×300, now 500×300: a control placed directly in the window gets a width
// change of 100 and a height change of 0. Widths and heights below zero become 0, and `placed` is
// kept for the controls inside a group box.
void Window::Impl::layOut()
{
    const backend::Size client = native->clientSize();
    for (Control& control : controls) {
        // Group boxes come before what they hold, so the parent is placed already.
        Placement parentNow{0, 0, client.width, client.height};
        Placement parentDesigned{0, 0, designedClient.width, designedClient.height};
        if (control.parent >= 0) {
            parentNow = controls[static_cast<std::size_t>(control.parent)].placed;
            parentDesigned = controls[static_cast<std::size_t>(control.parent)].designed;
        }
        Placement place = anchoredPlacement(control.designed, control.anchors, parentNow.width - parentDesigned.width,
                                            parentNow.height - parentDesigned.height);
        place.width = std::max(place.width, 0);
        place.height = std::max(place.height, 0);
        control.placed = place;
        native->placeControl(control.native, place);
    }
}

void Window::Impl::placeOnScreen()
{
    // A resizable window is clamped to the work area less its frame, at least 1: work height 700,
    // frame 40 and design 800 give 660.
    const Placement area = workAreaForTests().value_or(native->workArea());
    const backend::Size frame = native->frameSize();
    backend::Size size = designedClient;
    if (resizable) {
        // On a small screen (or at a large scale) a resizable window shrinks to fit,
        // and may be shrunk that far; its controls follow their anchors.
        size.width = std::max(1, std::min(size.width, area.width - frame.width));
        size.height = std::max(1, std::min(size.height, area.height - frame.height));
    }
    native->setClientSize(size, size);
    layOut();
    // Centring can go negative: work area at 0 and 1000 wide, window 1200 wide gives (1000 − 1200)
    // / 2 = −100, raised to 0 by the max.
    const int width = size.width + frame.width;
    const int height = size.height + frame.height;
    // In the middle, but never with the caption above or left of the screen's free area.
    native->moveTo(std::max(area.left, area.left + (area.width - width) / 2),
                   std::max(area.top, area.top + (area.height - height) / 2));
}

Window::Window(const WindowDesign& design) : impl_(std::make_unique<Impl>())
{
    Impl& window = *impl_;
    window.window = this;
    window.name = std::string(design.name);
    window.resizable = design.resizable;
    // Design sizes include the frame; the client area is what remains.
    window.designedClient = {design.width - kFrameWidth, design.height - kFrameHeight};
    window.native = backend::makeWindow(design, window);
    window.controls.reserve(design.controls.size());
    for (const ControlDesign& control : design.controls) {
        Impl::Control entry;
        entry.kind = control.kind;
        entry.name = std::string(control.name);
        entry.designed = {control.left, control.top, control.width, control.height};
        entry.anchors = control.anchors;
        entry.columns = static_cast<int>(control.columns.size());
        entry.limitNotice = limitNoticeText(control);
        entry.byteLimit = control.byteLimit;
        entry.softLimit = control.softLimit && control.byteLimit > 0;
        NativeControl* parent = nullptr;
        if (!control.parent.empty()) {
            // The parent must be a group box designed before this control, else find throws;
            // byName then gives its index.
            entry.parent = window.byName.at(window.find(control.parent, {ControlKind::GroupBox}).name);
            parent = window.controls[static_cast<std::size_t>(entry.parent)].native;
        }
        // Taken before push_back, so it is the position the entry will have; the backend reports
        // this control's events with it.
        const auto index = static_cast<int>(window.controls.size());
        entry.native = window.native->makeControl(control, index, parent);
        window.byName.emplace(entry.name, index);
        window.controls.push_back(std::move(entry));
    }
    window.makeRoomForTexts();
    window.placeOnScreen();
    // Registered last, so a throw from a find above leaves nothing in the window list.
    registerWindow(this);
}

Window::~Window()
{
    // Taken out of the window list first, and the alive flag cleared, before endModal re-enables
    // the windows this one disabled.
    unregisterWindow(this);
    *impl_->alive = false;
    impl_->endModal();
    if (runningWindow == this) runningWindow = nullptr;
    impl_->native.reset();
}

const std::string& Window::name() const { return impl_->name; }

EditBox Window::editBox(std::string_view name) const { return EditBox(impl_->find(name, kEditKinds).native); }
Label Window::label(std::string_view name) const { return Label(impl_->find(name, {ControlKind::Label}).native); }
GroupBox Window::groupBox(std::string_view name) const
{
    return GroupBox(impl_->find(name, {ControlKind::GroupBox}).native);
}
Button Window::button(std::string_view name) const { return Button(impl_->find(name, {ControlKind::Button}).native); }
ComboBox Window::comboBox(std::string_view name) const
{
    return ComboBox(impl_->find(name, {ControlKind::ComboBox}).native);
}
ListView Window::listView(std::string_view name) const
{
    return ListView(impl_->find(name, {ControlKind::ListView}).native);
}

// Each event accepts only its own kinds; binding Clicked to a list view throws std::logic_error.
void Window::bind(std::string_view control, ControlEvent event, std::function<void()> handler)
{
    switch (event) {
    case ControlEvent::Clicked: impl_->find(control, {ControlKind::Button}).clicked = std::move(handler); return;
    case ControlEvent::TextChanged: impl_->find(control, kEditKinds).textChanged = std::move(handler); return;
    case ControlEvent::DoubleClicked:
        impl_->find(control, {ControlKind::ListView}).doubleClicked = std::move(handler);
        return;
    case ControlEvent::SelectionChanged:
        impl_->find(control, {ControlKind::ComboBox, ControlKind::ListView}).selectionChanged = std::move(handler);
        return;
    }
}

void Window::onHeaderClicked(std::string_view list, std::function<void(int column)> handler)
{
    Impl::Control& control = impl_->find(list, {ControlKind::ListView});
    // An empty handler also turns off clicking on the header.
    impl_->native->setHeaderClickable(control.native, static_cast<bool>(handler));
    control.headerClicked = std::move(handler);
}

void Window::bindKey(std::string_view chord, std::function<bool()> handler) { bindKey("", chord, std::move(handler)); }

// The chord is parsed and the control checked when binding, so a bad name throws here rather than
// on a key press; an empty control binds window-wide.
void Window::bindKey(std::string_view control, std::string_view chord, std::function<bool()> handler)
{
    const std::optional<KeyChord> parsed = parseKeyChord(chord);
    if (!parsed) throw std::logic_error("no key named " + std::string(chord));
    if (!control.empty()) impl_->find(control);
    impl_->keys.push_back({std::string(control), *parsed, std::move(handler)});
}

void Window::onCloseRequest(std::function<bool()> handler) { impl_->closeRequest = std::move(handler); }

void Window::onFilesDropped(std::function<void(std::vector<std::string>)> handler)
{
    impl_->native->acceptDrops(static_cast<bool>(handler));
    impl_->dropHandler = std::move(handler);
}

std::string Window::caption() const { return impl_->native->caption(); }

void Window::setCaption(std::string_view utf8) { impl_->native->setCaption(utf8); }

// Edit kinds get all their text selected, as when Tab reaches them.
void Window::focus(std::string_view control)
{
    const Impl::Control& target = impl_->find(control);
    impl_->native->focus(target.native);
    if (isEditKind(target.kind)) impl_->native->selectAllText(target.native);
}

std::string Window::focusedControl() const
{
    const int index = impl_->indexOf(impl_->native->focusedControl());
    return index >= 0 ? impl_->controls[static_cast<std::size_t>(index)].name : std::string();
}

void Window::show()
{
    impl_->native->show();
    // As a dialog does: the focus starts on the first control that takes it (an
    // edit box with its text selected).
    if (impl_->indexOf(impl_->native->focusedControl()) < 0) focusNextControl(*impl_, -1, false);
}

// A second call while already modal only replaces whenClosed and shows again. The owner is the
// first other window that is enabled and visible; windows already disabled are skipped, so
// endModal leaves them disabled.
void Window::showModal(std::function<void()> whenClosed)
{
    impl_->whenClosed = std::move(whenClosed);
    if (!impl_->modal) {
        impl_->blocked = FocusReturn();
        impl_->modal = true;
        backend::NativeWindow* owner = nullptr;
        for (Window* other : existingWindows()) {
            backend::NativeWindow& otherNative = *other->impl().native;
            if (other == this || !otherNative.isEnabled()) continue;
            if (!owner && otherNative.isVisible()) owner = &otherNative;
            otherNative.setEnabled(false);
            impl_->disabledByModal.push_back(other);
        }
        // Kept above the window it blocks.
        impl_->native->setModal(true, owner);
    }
    show();
}

void Window::close()
{
    // Posted so the close happens after the running handler returns; the weak flag drops it if the
    // window is destroyed first.
    postToWindowThread([alive = std::weak_ptr<bool>(impl_->alive), impl = impl_.get()] {
        if (!alive.expired()) impl->onCloseAsked();
    });
}

// False when there is no native window.
bool Window::isVisible() const { return impl_->native && impl_->native->isVisible(); }

}  // namespace sg8
