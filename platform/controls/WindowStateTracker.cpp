#include "platform/controls/WindowStateTracker.h"

#include "platform/core/ExceptionGuard.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace datora {

// Wayland differs from X11 twice for a window: it has no minimised state (a compositor takes a
// request to minimise, xdg_toplevel set_minimized, and tells the window nothing, neither then
// nor when it is restored; Qt reports the window as normal again at once), and its compositor
// drops an unmaximise that comes before the maximised frame.
bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

TWindowStateTracker::TWindowStateTracker(QWidget& window, std::function<bool()> maximizable)
    : window_(window), maximizable_(std::move(maximizable)) {}

void TWindowStateTracker::ChangeEvent(const QEvent& event) {
    if (event.type() == QEvent::WindowStateChange) {
        // Some window managers offer a maximise box that the window does not have.
        if (window_.isMaximized() && !maximizable_()) {
            if (OnWayland()) {
                // A Wayland compositor drops an unmaximise that comes before the maximised
                // frame: undone after the next frame (see Event), which this update ensures.
                undoMaximize_ = true;
                window_.update();
            } else {
                Guarded([this] { window_.showNormal(); });
            }
        }
        if (!OnWayland()) {
            MinimizedChanged(window_.isMinimized());
        } else if (window_.isMinimized()) {
            // Asked here (showMinimized); the normal state Qt reports next is not a restore.
            MinimizedChanged(true);
        }
    } else if (event.type() == QEvent::ActivationChange) {
        // On Wayland a minimised window that becomes active again has been restored, but only
        // after it has lost the activation: the compositor activates a window on the press of
        // its decoration's minimise box, and Qt reports that activation only after the
        // minimise (once the compositor has answered a round trip sent before it); the
        // compositor then takes the activation away from the minimised window.
        if (OnWayland() && minimized_) {
            if (!window_.isActiveWindow()) {
                deactivatedSinceMinimize_ = true;
            } else if (deactivatedSinceMinimize_) {
                MinimizedChanged(false);
            }
        }
    }
}

void TWindowStateTracker::Event(const QEvent& event) {
    if (event.type() == QEvent::Show && window_.windowHandle() != watchedWindow_) {
        // The window's own decoration asks the native window directly (Qt's Wayland
        // decoration minimises it so); the widget hears nothing of it.
        watchedWindow_ = window_.windowHandle();
        if (watchedWindow_) {
            QObject::connect(watchedWindow_.data(), &QWindow::windowStateChanged, &window_,
                             [this](Qt::WindowState state) { StateRequested(state); });
        }
    } else if (event.type() == QEvent::UpdateRequest && undoMaximize_) {
        // The frame is painted and handed to the compositor: now the unmaximise counts.
        undoMaximize_ = false;
        if (window_.isMaximized()) {
            Guarded([this] { window_.showNormal(); });
        }
    }
}

void TWindowStateTracker::StateRequested(int state) {
    if (state == Qt::WindowMinimized && OnWayland()) {
        MinimizedChanged(true);
    }
}

void TWindowStateTracker::MinimizedChanged(bool minimized) {
    if (minimized == minimized_) {
        return;
    }
    minimized_ = minimized;
    deactivatedSinceMinimize_ = false;
    if (onMinimizedChange_) {
        Guarded([this, minimized] { onMinimizedChange_(minimized); });
    }
}

} // namespace datora
