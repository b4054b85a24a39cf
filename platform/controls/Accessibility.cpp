#include "platform/controls/Accessibility.h"

#include "platform/controls/Form.h"
#include "platform/controls/Label.h"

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

// Our labels carry no meta-object of their own: Qt asks for them as "QWidget".
QAccessibleInterface* ControlFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QWidget")) {
        return nullptr;
    }
    if (auto* label = dynamic_cast<TLabel*>(object)) {
        return new LabelAccessible(label);
    }
    // A window of ours, named by its caption.
    if (auto* form = dynamic_cast<TForm*>(object)) {
        return new QAccessibleWidget(form, QAccessible::Window);
    }
    return nullptr;
}

} // namespace

QString AccessibleCaption(const QString& caption) {
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
                text += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        text += caption.at(i);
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
