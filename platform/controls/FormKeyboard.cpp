#include "platform/controls/FormKeyboard.h"

#include "platform/controls/Form.h"
#include "platform/core/ExceptionGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QObject>

namespace datora {

namespace {

// Controls that take typed characters (text fields) keep the plain letters.
bool TakesTypedCharacters(const QWidget* widget) {
    return widget != nullptr && widget->testAttribute(Qt::WA_InputMethodEnabled);
}

class FormKeyboard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        // A key press reaches the focus widget first; what it forwards to its parents was
        // already offered here.
        if (widget != QApplication::focusWidget()) {
            return false;
        }
        TForm* form = TForm::FormOf(widget);
        if (form == nullptr || !form->isActiveWindow() || CaptureHolder() != nullptr) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        if ((mods & (Qt::ControlModifier | Qt::MetaModifier)) != 0) {
            return false;
        }
        const bool alt = (mods & Qt::AltModifier) != 0;
        if (!alt && TakesTypedCharacters(widget)) {
            return false;
        }
        bool used = false;
        Guarded([&] { used = form->Accelerate(*key); });
        return used;
    }
};

} // namespace

void InstallFormKeyboard() {
    static FormKeyboard* keyboard = nullptr;
    if (keyboard != nullptr || QCoreApplication::instance() == nullptr) {
        return;
    }
    keyboard = new FormKeyboard(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(keyboard);
    // A new application object (tests make several) needs a new filter.
    QObject::connect(keyboard, &QObject::destroyed, [] { keyboard = nullptr; });
}

} // namespace datora
