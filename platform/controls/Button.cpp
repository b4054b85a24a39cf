#include "platform/controls/Button.h"

#include "platform/controls/Form.h"
#include "platform/controls/Mnemonic.h"
#include "platform/core/ExceptionGuard.h"

#include <QKeyEvent>

namespace datora {

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        Guarded([this] {
            if (onClick_) {
                onClick_(this);
            }
        });
    });
}

void TButton::SetCaption(const QString& caption) {
    // setText derives a shortcut from the "&" on each call, so the clearing has to come after it.
    setText(caption);
    // Qt would grab Alt+letter as a shortcut that also moves the focus; the window handles it.
    setShortcut(QKeySequence());
}

QChar TButton::Accelerator() const {
    return MnemonicOf(text());
}

void TButton::Click() {
    // Qt's click() itself refuses only a disabled button; the visibility test also stops one that
    // is hidden or sits in a hidden parent.
    if (isVisible() && isEnabled()) {
        click();
    }
}

void TButton::keyPressEvent(QKeyEvent* event) {
    // While a control holds the mouse for a drag, no key moves the focus or presses a button.
    if (CaptureHolder() != nullptr) {
        event->ignore();
        return;
    }
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods == Qt::NoModifier) {
            event->accept();
            Click();
            return;
        }
        event->ignore();
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (auto* form = TForm::FormOf(this)) {
            event->accept();
            // In a mirrored window the controls follow each other from right to left.
            const int onward = layoutDirection() == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right;
            const bool forward = event->key() == onward || event->key() == Qt::Key_Down;
            Guarded([form, forward] { form->SelectNext(forward); });
            return;
        }
        break;
    default:
        break;
    }
    QPushButton::keyPressEvent(event);
}

void TButton::focusInEvent(QFocusEvent* event) {
    QPushButton::focusInEvent(event);
    setDefault(true);
}

void TButton::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    setDefault(false);
}

} // namespace datora
