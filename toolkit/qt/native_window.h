#pragma once

// The Qt side of a window: the widgets made from a design, and the events they
// hand to the toolkit. Only toolkit/qt sources include this.

#include "toolkit/backend.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sg8::qt {

/// The top-level widget of a designed window.
class DesignedWidget : public QWidget {
public:
    explicit DesignedWidget(backend::WindowEvents& events) : events_(&events) {}
    /// Events reach nobody from now on (the window is going).
    void disconnectEvents() { events_ = nullptr; }
    bool dropsAccepted = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    backend::WindowEvents* events_;
};

class QtWindow final : public backend::NativeWindow {
public:
    QtWindow(const WindowDesign& design, backend::WindowEvents& events);
    ~QtWindow() override;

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

    /// The top-level widget, nullptr once it is gone.
    QWidget* widget() const { return widget_; }
    /// The control widget that is `target` or holds it, nullptr for none.
    QWidget* controlOf(const QWidget* target) const;

private:
    /// Hands a control's event to the toolkit while the window lives.
    void report(int control, ControlEvent event);
    /// What an edit box runs when its limit cut the user's input: tells the toolkit while the window lives.
    std::function<void()> limitCutReport(std::weak_ptr<bool> alive, int control);

    backend::WindowEvents& events_;
    QPointer<DesignedWidget> widget_;
    std::vector<QWidget*> controls_;
    std::unique_ptr<QObject> keyFilter_;
    bool resizable_ = false;
    bool enabled_ = true;
    // Cleared when the window goes: a late signal then reaches nobody.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sg8::qt
