/*
 * Checks what assistive technology is told about labels, buttons and windows: name, role, state,
 * accelerator and press action. The caption rows go straight to AccessibleCaption, while the other
 * tests create a TForm first, then ask Qt for the accessible interface of the form or of a control
 * in its client area. No test but the one about focus shows its form, since names, roles and key
 * bindings can be read from hidden widgets.
 */
#include "platform/controls/Accessibility.h"
#include "platform/controls/Button.h"
#include "platform/controls/Form.h"
#include "platform/controls/Label.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

using namespace datora;

class TstAccessibility : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row, so
    // both must be renamed together.
    void captionsAsRead_data();
    void captionsAsRead();
    void labelsAreNamedStaticText();
    void buttonsAreNamedWithTheirShortcut();
    void pressActionHasTheAcceleratorKey_data();
    void pressActionHasTheAcceleratorKey();
    void pressActionClicksWithoutTheFocus();
    void windowsAreNamedByTheirCaption();
};

void TstAccessibility::captionsAsRead_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("read");
    QTest::newRow("marked") << "Next Mont&h"
                            << "Next Month";
    // A doubled ampersand stands for one literal ampersand and marks no key.
    QTest::newRow("literal") << "Fish && Chips"
                             << "Fish & Chips";
    QTest::newRow("plain") << "Welcome to the Datora"
                           << "Welcome to the Datora";
    // An ampersand with nothing after it is dropped, not read out.
    QTest::newRow("trailing") << "Oops&"
                              << "Oops";
    // The line break turns into a blank so that the words stay apart, and a marker on the second
    // line is removed as well.
    QTest::newRow("two lines") << QString::fromUtf8("Год\n&назад")
                               << QString::fromUtf8("Год назад");
    // Japanese and Chinese put no blanks between words, so here the breaks vanish instead of
    // becoming blanks.
    QTest::newRow("lines of Japanese") << QString::fromUtf8("ボタンで\n年と月を\n切り替え\nます。")
                                       << QString::fromUtf8("ボタンで年と月を切り替えます。");
    QTest::newRow("lines of Chinese") << QString::fromUtf8("用按钮\n切换年份\n和月份。")
                                      << QString::fromUtf8("用按钮切换年份和月份。");
    // Latin text on one side of the break is enough to bring the blank back.
    QTest::newRow("Latin beside Japanese")
        << QString::fromUtf8("Datora\nへようこそ") << QString::fromUtf8("Datora へようこそ");
    // The final break becomes a blank though no text follows it: the result is not trimmed.
    QTest::newRow("a line ending in a blank") << "Last\n"
                                              << "Last ";
}

void TstAccessibility::captionsAsRead() {
    // The names and types fetched must match the columns added in the data slot.
    QFETCH(QString, caption);
    QFETCH(QString, read);
    QCOMPARE(AccessibleCaption(caption), read);
}

void TstAccessibility::labelsAreNamedStaticText() {
    TForm form; // installs the accessibility of our controls
    auto* label = new TLabel(form.ClientArea());
    // The two blanks in a row are deliberate: the name must keep them, not collapse them into one.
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
    // Compared in upper case, so the test accepts Alt+H as well as ALT+H.
    QCOMPARE(iface->text(QAccessible::Accelerator).toUpper(), QString("ALT+H"));
}

// The expected key is the character after the marker, in upper case: "Next Mont&h" gives Alt+H. An
// empty list means that the action has no key binding at all, which differs from a list holding an
// empty string.
void TstAccessibility::pressActionHasTheAcceleratorKey_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("first letter") << "&Last Year" << QStringList{"Alt+L"};
    QTest::newRow("inner letter") << "Next Mont&h" << QStringList{"Alt+H"};
    QTest::newRow("literal ampersand") << "Fish && Chips" << QStringList{};
    QTest::newRow("none") << "Plain" << QStringList{};
    QTest::newRow("digit") << "Step &2" << QStringList{"Alt+2"};
    QTest::newRow("Cyrillic letter") << QStringLiteral("&Прошлый год") << QStringList{"Alt+П"};
    // The marker is followed by a blank, which cannot serve as a key.
    QTest::newRow("a blank is none") << "& Blank" << QStringList{};
    // The marker is found beyond a line break, and the small Cyrillic letter is raised to its
    // capital as a Latin one is.
    QTest::newRow("Cyrillic on two lines")
        << QString::fromUtf8("Год\n&назад") << QStringList{QString::fromUtf8("Alt+Н")};
    QTest::newRow("Latin with umlaut")
        << QString::fromUtf8("&Über") << QStringList{QString::fromUtf8("Alt+Ü")};
}

// Screen readers read the press action's key binding; the accelerator stays no Qt shortcut,
// which would move the focus.
void TstAccessibility::pressActionHasTheAcceleratorKey() {
    QFETCH(QString, caption);
    QFETCH(QStringList, keys);
    TForm form;
    auto* button = new TButton(form.ClientArea());
    button->SetCaption(caption);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
    QVERIFY(iface);
    QAccessibleActionInterface* actions = iface->actionInterface();
    QVERIFY(actions);
    const QString press = QAccessibleActionInterface::pressAction();
    // value(0) yields an empty string for an empty list, so a missing action fails the comparison
    // instead of stopping the program. Press has to come first among the actions.
    QCOMPARE(actions->actionNames().value(0), press);
    QCOMPARE(actions->keyBindingsForAction(press), keys);
    QVERIFY(button->shortcut().isEmpty());
}

void TstAccessibility::pressActionClicksWithoutTheFocus() {
    TForm form;
    auto* other = new TButton(form.ClientArea());
    other->SetCaption("&Other");
    auto* button = new TButton(form.ClientArea());
    button->SetCaption("Last &Month");
    button->move(0, 40);
    int clicks = 0;
    button->SetOnClick([&clicks](TObject*) { ++clicks; });
    form.SetTabOrderList({other, button});
    form.Show();
    // Focus can be checked only in an active window, hence the wait before it is given.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The other button holds the focus beforehand, so a press that moved it would show.
    other->setFocus();

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Retries while events are processed, which allows the click to arrive after doAction has
    // returned.
    QTRY_COMPARE(clicks, 1);
    // Checked after the click has been counted, so a focus change made along with it is caught.
    // Both Qt's own view and the state reported to assistive technology must agree.
    QCOMPARE(QApplication::focusWidget(), other);
    QVERIFY(!iface->state().focused);
}

void TstAccessibility::windowsAreNamedByTheirCaption() {
    TForm form;
    form.SetCaption("December 21, 2026");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&form);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Window);
    QCOMPARE(iface->text(QAccessible::Name), QString("December 21, 2026"));
}

// The class with Q_OBJECT is defined in a source file, so the moc output is included below it,
// where the full class is known.
QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
