#include "platform/controls/Accessibility.h"
#include "platform/controls/Button.h"
#include "platform/controls/Form.h"
#include "platform/controls/Label.h"

#include <QAccessible>
#include <QTest>

using namespace datora;

class TstAccessibility : public QObject {
    Q_OBJECT

private slots:
    void captionsAsRead_data();
    void captionsAsRead();
    void labelsAreNamedStaticText();
    void buttonsAreNamedWithTheirShortcut();
    void windowsAreNamedByTheirCaption();
};

void TstAccessibility::captionsAsRead_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("read");
    QTest::newRow("marked") << "Next Mont&h"
                            << "Next Month";
    QTest::newRow("literal") << "Fish && Chips"
                             << "Fish & Chips";
    QTest::newRow("plain") << "Welcome to the Datora"
                           << "Welcome to the Datora";
    QTest::newRow("trailing") << "Oops&"
                              << "Oops";
}

void TstAccessibility::captionsAsRead() {
    QFETCH(QString, caption);
    QFETCH(QString, read);
    QCOMPARE(AccessibleCaption(caption), read);
}

void TstAccessibility::labelsAreNamedStaticText() {
    TForm form; // installs the accessibility of our controls
    auto* label = new TLabel(form.ClientArea());
    label->SetCaption("Click on  buttons");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::StaticText);
    QCOMPARE(iface->text(QAccessible::Name), QString("Click on  buttons"));
    QVERIFY(!iface->state().focusable);
}

void TstAccessibility::buttonsAreNamedWithTheirShortcut() {
    TForm form;
    auto* button = new TButton(form.ClientArea());
    button->SetCaption("Next Mont&h");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), QString("Next Month"));
    QCOMPARE(iface->text(QAccessible::Accelerator).toUpper(), QString("ALT+H"));
}

void TstAccessibility::windowsAreNamedByTheirCaption() {
    TForm form;
    form.SetCaption("December 21, 2026");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&form);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Window);
    QCOMPARE(iface->text(QAccessible::Name), QString("December 21, 2026"));
}

QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
