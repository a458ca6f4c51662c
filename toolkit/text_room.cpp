// Room for every text. A translation (a caption, or a drop-down list's item) may
// be wider than the control the design drew for its 简体中文 text: the control then grows and pushes what follows it
// on its lines to the right, as far as needed and no further, and the group box
// and the window grow around them. A text is never cut: also not a drop-down
// list's item added after the window was laid out (an extra item naming a value
// outside the list), which the closed box shows.

#include "toolkit/window_impl.h"

#include "toolkit/backend.h"

#include <algorithm>
#include <numeric>

namespace sg8 {

namespace {

using Control = Window::Impl::Control;

constexpr int kGrownLabelGap = 4;

bool sameLines(const Placement& a, const Placement& b)
{
    return a.top < b.top + b.height && b.top < a.top + a.height;
}

bool within(const Placement& inner, const Placement& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

}  // namespace

Placement Window::Impl::inWindow(std::size_t index, Placement Control::*which) const
{
    Placement place = controls[index].*which;
    for (int parent = controls[index].parent; parent >= 0; parent = controls[static_cast<std::size_t>(parent)].parent) {
        place.left += (controls[static_cast<std::size_t>(parent)].*which).left;
        place.top += (controls[static_cast<std::size_t>(parent)].*which).top;
    }
    return place;
}

int Window::Impl::visibleWidth(std::size_t index, Placement Control::*which, int clientWidth) const
{
    const Placement self = inWindow(index, which);
    int right = std::min(self.left + self.width, clientWidth);
    if (const int parent = controls[index].parent; parent >= 0) {
        const Placement box = inWindow(static_cast<std::size_t>(parent), which);
        right = std::min(right, box.left + box.width);
    }
    // Group boxes cover nothing: their caption sits on their frame, above what they hold.
    if (controls[index].kind == ControlKind::GroupBox) return std::max(right - self.left, 0);
    for (std::size_t above = index + 1; above < controls.size(); ++above) {
        if (controls[above].kind == ControlKind::GroupBox) continue;
        const Placement other = inWindow(above, which);
        if (sameLines(self, other) && other.width > 0 && other.left > self.left && other.left < right) right = other.left;
    }
    return std::max(right - self.left, 0);
}

void Window::Impl::makeRoomForTexts()
{
    for (const Control& control : controls) {
        if (control.kind != ControlKind::ListView) continue;
        for (int column = 0; column < control.columns; ++column) {
            const int needed = native->neededWidth(control.native, column);
            if (needed > native->columnWidth(control.native, column)) native->setColumnWidth(control.native, column, needed);
        }
    }

    // In the client area's pixels: what each control shows of itself in the
    // design, and what it needs to show its text whole.
    const std::size_t count = controls.size();
    std::vector<Placement> designed(count);
    std::vector<int> shows(count);
    std::vector<int> wants(count);
    for (std::size_t i = 0; i < count; ++i) {
        designed[i] = inWindow(i, &Control::designed);
        const ControlKind kind = controls[i].kind;
        const bool text = kind == ControlKind::Label || kind == ControlKind::Button || kind == ControlKind::ComboBox;
        shows[i] = text ? visibleWidth(i, &Control::designed, designedClient.width) : designed[i].width;
        const int needed = text ? native->neededWidth(controls[i].native, -1) : 0;
        // A label that grows keeps a little room between its text and what follows.
        wants[i] = needed > shows[i] ? needed + (kind == ControlKind::Label ? kGrownLabelGap : 0) : shows[i];
    }
    if (std::equal(shows.begin(), shows.end(), wants.begin())) return;

    // Left to right, each control goes where nothing before it on its lines
    // overlaps it, keeping the design's gap; group boxes hold, they don't push.
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return designed[a].left < designed[b].left; });
    std::vector<int> left(count);
    for (std::size_t i = 0; i < count; ++i) left[i] = designed[i].left;
    for (std::size_t b : order) {
        if (controls[b].kind == ControlKind::GroupBox) continue;
        for (std::size_t a : order) {
            if (a == b || designed[a].left >= designed[b].left) break;
            if (controls[a].kind == ControlKind::GroupBox || !sameLines(designed[a], designed[b])) continue;
            const int gap = designed[b].left - (designed[a].left + shows[a]);
            if (gap >= 0) left[b] = std::max(left[b], left[a] + wants[a] + gap);
        }
    }

    // Group boxes and the window keep the design's margin right of what they
    // hold; an inner box grows before the box around it (boxes come before what
    // they hold, so from the last).
    std::vector<int> grown(count, 0);
    auto growthAround = [&](const Placement& outer, std::size_t self) {
        int before = 0;
        int after = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (i == self || !within(designed[i], outer)) continue;
            before = std::max(before, designed[i].left + shows[i]);
            after = std::max(after, left[i] + wants[i] + grown[i]);
        }
        return std::max(0, after - before);
    };
    for (std::size_t i = count; i-- > 0;)
        if (controls[i].kind == ControlKind::GroupBox) grown[i] = growthAround(designed[i], i);
    for (std::size_t i = 0; i < count; ++i) {
        Control& control = controls[i];
        control.designed.width += grown[i];
        if (control.kind == ControlKind::GroupBox) continue;
        control.designed.left += left[i] - designed[i].left;
        if (wants[i] > shows[i]) control.designed.width = std::max(control.designed.width, wants[i]);
    }
    designedClient.width += growthAround(Placement{0, 0, designedClient.width, designedClient.height}, count);
}

void Window::Impl::makeRoomForNewText()
{
    const int widthBefore = designedClient.width;
    makeRoomForTexts();
    const int grown = designedClient.width - widthBefore;
    if (!native->isVisible()) {
        // Not shown yet: placed anew, as wide as it has become.
        placeOnScreen();
        return;
    }
    if (grown > 0) {
        const backend::Size now = native->clientSize();
        const backend::Size size{now.width + grown, now.height};
        native->setClientSize(size, resizable ? designedClient : size);
    }
    layOut();
}

void makeRoomForItems(NativeControl* combo)
{
    for (Window* window : existingWindows()) {
        Window::Impl& impl = window->impl();
        if (impl.native && impl.indexOf(combo) >= 0) {
            impl.makeRoomForNewText();
            return;
        }
    }
}

}  // namespace sg8
