#include "platform/controls/Form.h"

#include "platform/controls/Accessibility.h"
#include "platform/controls/Button.h"
#include "platform/controls/FormKeyboard.h"
#include "platform/controls/KeyLetters.h"
#include "platform/core/ExceptionGuard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <optional>

namespace datora {

namespace {

// Wayland differs from X11 twice for a window: it has no minimised state (a compositor takes a
// request to minimise, xdg_toplevel set_minimized, and tells the window nothing, neither then
// nor when it is restored; Qt reports the window as normal again at once), and its compositor
// drops an unmaximise that comes before the maximised frame.
bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

std::vector<TForm*>& Registry() {
    static std::vector<TForm*> forms;
    return forms;
}

} // namespace

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window), client_(this) {
    InstallFormKeyboard();
    InstallControlAccessibility();
    setAttribute(Qt::WA_OpaquePaintEvent);
    Registry().push_back(this);
    SetBorderIcons(borderIcons_);
}

TForm::~TForm() {
    auto& forms = Registry();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

void TForm::SetCaption(const QString& caption) {
    if (caption != windowTitle()) {
        setWindowTitle(caption);
    }
}

void TForm::SetColor(TColor color) {
    if (color == color_) {
        return;
    }
    color_ = color;
    update();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if ((icons & biSystemMenu) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if ((icons & biMinimize) != 0) {
            flags |= Qt::WindowMinimizeButtonHint;
        }
        if ((icons & biMaximize) != 0) {
            flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    const bool visible = isVisible();
    setWindowFlags(flags);
    if (visible) {
        show();
    }
}

void TForm::SetBounds(int left, int top, int outerWidth, int outerHeight) {
    resize(std::max(1, ClientWidthOf(outerWidth)), std::max(1, ClientHeightOf(outerHeight)));
    move(left, top);
}

void TForm::Show() {
    if (isMinimized()) {
        // Shown again, but it stays on the taskbar; X11 has no active minimised window.
        setVisible(true);
        return;
    }
    show();
    raise();
    activateWindow();
    if (!focusWidget() || !CanFocus(focusWidget())) {
        FocusFirst();
    }
}

void TForm::Hide() {
    const bool wasActive = isActiveWindow() && !isMinimized();
    hide();
    if (!wasActive) {
        return;
    }
    for (TForm* other : Registry()) {
        if (other != this && other->isVisible() && other->isEnabled() && !other->isMinimized()) {
            other->activateWindow();
            break;
        }
    }
}

void TForm::Close() {
    close();
}

void TForm::closeEvent(QCloseEvent* event) {
    // The window object lives on; the close action decides what closing means.
    event->ignore();
    Guarded([this] {
        if (closeAction_) {
            closeAction_(this);
        } else {
            Hide();
        }
    });
}

void TForm::SetTabOrderList(std::vector<QWidget*> controls) {
    tabOrder_ = std::move(controls);
}

bool TForm::CanFocus(const QWidget* control) const {
    return control != nullptr && control->isVisibleTo(this) && control->isEnabled() &&
           (control->focusPolicy() & Qt::TabFocus) != 0 &&
           std::find(tabOrder_.begin(), tabOrder_.end(), control) != tabOrder_.end();
}

void TForm::SelectNext(bool forward) {
    if (tabOrder_.empty()) {
        return;
    }
    const auto count = static_cast<std::ptrdiff_t>(tabOrder_.size());
    const auto it = std::find(tabOrder_.begin(), tabOrder_.end(), focusWidget());
    std::ptrdiff_t index = it == tabOrder_.end() ? (forward ? -1 : count) : it - tabOrder_.begin();
    for (std::ptrdiff_t step = 0; step < count; ++step) {
        index = ((index + (forward ? 1 : -1)) % count + count) % count;
        QWidget* candidate = tabOrder_[static_cast<std::size_t>(index)];
        if (CanFocus(candidate)) {
            candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void TForm::FocusFirst() {
    for (QWidget* control : tabOrder_) {
        if (CanFocus(control)) {
            control->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
}

bool TForm::Accelerate(const QKeyEvent& key) {
    if (!MayStandForLetter(key)) {
        return false;
    }
    // Read from the display once, and only for a key whose own text leaves the letter open.
    std::optional<KeyInKeymap> inKeymap;
    const auto keymap = [&inKeymap, &key]() -> const KeyInKeymap& {
        if (!inKeymap) {
            inKeymap = ReadKeyInKeymap(key.nativeScanCode());
        }
        return *inKeymap;
    };
    for (TButton* button : client_.Widget()->findChildren<TButton*>()) {
        if (button->isVisibleTo(this) && button->isEnabled() &&
            KeyStandsFor(key, button->Accelerator(), keymap)) {
            button->Click();
            return true;
        }
    }
    return false;
}

bool TForm::focusNextPrevChild(bool next) {
    // During a drag the key belongs to the control holding the mouse.
    if (CaptureHolder() != nullptr) {
        return false;
    }
    Guarded([this, next] { SelectNext(next); });
    return true;
}

void TForm::AlignControls() {
    client_.Align();
}

TForm* TForm::FormOf(const QWidget* widget) {
    return widget ? qobject_cast<TForm*>(widget->window()) : nullptr;
}

TColor TForm::ColorOf(const QWidget* widget, TColor fallback) {
    const TForm* form = FormOf(widget);
    return form ? form->Color() : fallback;
}

const std::vector<TForm*>& TForm::Forms() {
    return Registry();
}

void TForm::paintEvent(QPaintEvent* event) {
    Guarded([&] {
        QPainter painter(this);
        painter.fillRect(event->rect(), ColorToQColor(color_, *this));
    });
}

void TForm::resizeEvent(QResizeEvent* /*event*/) {
    Guarded([this] { AlignControls(); });
}

void TForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // Some window managers offer a maximise box that the window does not have.
        if (isMaximized() && (borderIcons_ & biMaximize) == 0) {
            if (OnWayland()) {
                // A Wayland compositor drops an unmaximise that comes before the maximised
                // frame: undone after the next frame (see event), which this update ensures.
                undoMaximize_ = true;
                update();
            } else {
                Guarded([this] { showNormal(); });
            }
        }
        if (!OnWayland()) {
            MinimizedChanged(isMinimized());
        } else if (isMinimized()) {
            // Asked here (showMinimized); the normal state Qt reports next is not a restore.
            MinimizedChanged(true);
        }
    } else if (event->type() == QEvent::ActivationChange) {
        // On Wayland a minimised window that becomes active again has been restored, but only
        // after it has lost the activation: the compositor activates a window on the press of
        // its decoration's minimise box, and Qt reports that activation only after the
        // minimise (once the compositor has answered a round trip sent before it); the
        // compositor then takes the activation away from the minimised window.
        if (OnWayland() && wasMinimized_) {
            if (!isActiveWindow()) {
                deactivatedSinceMinimize_ = true;
            } else if (deactivatedSinceMinimize_) {
                MinimizedChanged(false);
            }
        }
    } else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        update();
    }
}

bool TForm::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Show && windowHandle() != watchedWindow_) {
        // The window's own decoration asks the native window directly (Qt's Wayland
        // decoration minimises it so); the widget hears nothing of it.
        watchedWindow_ = windowHandle();
        if (watchedWindow_) {
            connect(watchedWindow_.data(), &QWindow::windowStateChanged, this,
                    [this](Qt::WindowState state) { WindowStateRequested(state); });
        }
    } else if (event->type() == QEvent::UpdateRequest && undoMaximize_) {
        // The frame is painted and handed to the compositor: now the unmaximise counts.
        undoMaximize_ = false;
        if (isMaximized()) {
            Guarded([this] { showNormal(); });
        }
    }
    return handled;
}

void TForm::WindowStateRequested(Qt::WindowState state) {
    if (state == Qt::WindowMinimized && OnWayland()) {
        MinimizedChanged(true);
    }
}

void TForm::MinimizedChanged(bool minimized) {
    if (minimized == wasMinimized_) {
        return;
    }
    wasMinimized_ = minimized;
    deactivatedSinceMinimize_ = false;
    if (onMinimizedChange_) {
        Guarded([this, minimized] { onMinimizedChange_(minimized); });
    }
}

} // namespace datora
