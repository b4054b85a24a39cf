#pragma once

#include <QPointer>
#include <functional>

class QEvent;
class QWidget;
class QWindow;

namespace datora {

// Follows a top-level window's minimised state on X11 and on Wayland, where the compositor
// reports none, and undoes a maximise the window does not offer. The window passes its
// change events and its other events on to it.
class TWindowStateTracker {
public:
    // maximizable: whether the window offers a maximise; minimizedChange: called with true
    // when the window is minimised and false when it is restored.
    TWindowStateTracker(QWidget& window, std::function<bool()> maximizable);

    void SetOnMinimizedChange(std::function<void(bool minimized)> handler) {
        onMinimizedChange_ = std::move(handler);
    }
    // The state as last reported: minimised or not.
    bool Minimized() const { return minimized_; }

    // To be called from the window's changeEvent, after the base class has seen the event.
    void ChangeEvent(const QEvent& event);
    // To be called from the window's event, after the base class has handled the event.
    void Event(const QEvent& event);

private:
    void MinimizedChanged(bool minimized);
    void StateRequested(int state);

    QWidget& window_;
    std::function<bool()> maximizable_;
    std::function<void(bool)> onMinimizedChange_;
    bool minimized_ = false;
    // On Wayland: the window has lost the activation since it was minimised (see ChangeEvent).
    bool deactivatedSinceMinimize_ = false;
    // The native window whose requested states are followed (see Event).
    QPointer<QWindow> watchedWindow_;
    // A maximise the window does not have, to be undone once its frame is on the screen.
    bool undoMaximize_ = false;
};

// Whether the program runs on a Wayland compositor.
bool OnWayland();

} // namespace datora
