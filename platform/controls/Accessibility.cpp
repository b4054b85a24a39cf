#include "platform/controls/Accessibility.h"

#include "platform/controls/Button.h"
#include "platform/controls/Form.h"
#include "platform/controls/Label.h"
#include "platform/controls/Mnemonic.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace datora {

namespace {

class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(TLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return AccessibleCaption(static_cast<const TLabel*>(widget())->Caption());
        }
        return QAccessibleWidget::text(t);
    }
};

// A button, as Qt's own push buttons are read, with one difference: the accelerator is no Qt
// shortcut (the window handles it, without moving the focus), so Qt would report no key for the
// press action. Screen readers read that key binding ("where am I" in Orca).
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(TButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            if (!Button()->accessibleName().isEmpty()) {
                return Button()->accessibleName();
            }
            return AccessibleCaption(Button()->Caption());
        case QAccessible::Accelerator:
            return AcceleratorKey();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = Button()->isDown();
        state.defaultButton = Button()->isDefault();
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& actionName) override {
        if (actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        // Later, from the event loop, as Qt presses its buttons: the handler may open a modal
        // window, and the screen reader's call must not wait for it to close.
        if (Button()->isEnabled()) {
            Button()->animateClick();
        }
    }
    QStringList keyBindingsForAction(const QString& actionName) const override {
        if (actionName != pressAction()) {
            return QAccessibleWidget::keyBindingsForAction(actionName);
        }
        const QString key = AcceleratorKey();
        return key.isEmpty() ? QStringList{} : QStringList{key};
    }

private:
    TButton* Button() const { return static_cast<TButton*>(widget()); }
    // "Alt+L" for "&Last Year", "Alt+Н" for "Год\n&назад", whatever keyboard layout is
    // active: the keys the window answers to (Alt with a letter or digit of any alphabet).
    QString AcceleratorKey() const { return MnemonicKeyName(Button()->Accelerator()); }
};

// Qt asks with each class name of the object's meta-object chain in turn, the most derived
// first: a window class of the program reaches the TForm entry on its way to QWidget.
QAccessibleInterface* ControlFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(TButton::staticMetaObject.className())) {
        if (auto* button = qobject_cast<TButton*>(object)) {
            return new ButtonAccessible(button);
        }
    }
    if (className == QLatin1String(TLabel::staticMetaObject.className())) {
        if (auto* label = qobject_cast<TLabel*>(object)) {
            return new LabelAccessible(label);
        }
    }
    // A window of ours, named by its caption.
    if (className == QLatin1String(TForm::staticMetaObject.className())) {
        if (auto* form = qobject_cast<TForm*>(object)) {
            return new QAccessibleWidget(form, QAccessible::Window);
        }
    }
    return nullptr;
}

// Chinese and Japanese: ideographs, kana and their punctuation.
bool WrittenWithoutBlanks(QChar c) {
    const QChar::Script script = c.script();
    return script == QChar::Script_Han || script == QChar::Script_Hiragana ||
           script == QChar::Script_Katakana || (c.unicode() >= 0x3000 && c.unicode() <= 0x303f) ||
           (c.unicode() >= 0xff00 && c.unicode() <= 0xffef);
}

} // namespace

QString AccessibleCaption(const QString& caption) {
    // A caption laid out on two lines is read as one: joined by a blank, or by nothing
    // between characters of a script written without blanks ("ボタンで\n年と月を").
    const QString plain = WithoutMnemonicMarks(caption);
    QString text;
    text.reserve(plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (plain.at(i) != QLatin1Char('\n')) {
            text += plain.at(i);
        } else if (text.isEmpty() || i + 1 == plain.size() || !WrittenWithoutBlanks(text.back()) ||
                   !WrittenWithoutBlanks(plain.at(i + 1))) {
            text += QLatin1Char(' ');
        }
    }
    return text;
}

void InstallControlAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(ControlFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace datora
