/*
 * Checks the About window as a user meets it: its layout, the keys and clicks that put it away,
 * and how it follows the main window when that is minimised. The tests drive the windows built by
 * init with simulated key and mouse events. Hiding by a key or a click is checked at once;
 * activation depends on the window system and arrives later, so it is waited for with QTRY_VERIFY.
 */
#include "platform/controls/Colors.h"
#include "tests/app/AppTestSupport.h"

#include <QTest>

using namespace datora;
using namespace datora::test;

// A type must be known to Qt's metatype system before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class TstAboutForm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowAsLaidOut();
    void keysInTheAboutWindow_data();
    void keysInTheAboutWindow();
    void exitButtonAndCloseBoxOnlyHide();
    void showsAgainWhereItWasLeft();
    void minimisingTheMainWindowHidesBoth();
    void aMinimisedAboutWindowComesBackByItsButton();

private:
    std::unique_ptr<ProgramFixture> program_;
};

void TstAboutForm::init() {
    // Qt Test calls init before each row of a data-driven test as well, so a window hidden by one
    // row cannot affect the next.
    program_ = std::make_unique<ProgramFixture>();
}

void TstAboutForm::cleanup() {
    program_.reset();
}

void TstAboutForm::windowAsLaidOut() {
    TAboutfm& about = program_->About();
    QVERIFY(!about.isVisible()); // created hidden
    about.Show();
    QTRY_VERIFY(about.isActiveWindow());
    QCOMPARE(about.windowTitle(), QString("About Datora"));
    QCOMPARE(about.pos(), QPoint(177, 80));
    QCOMPARE(about.size(), QSize(426, 273)); // 434 x 300 less the classic frame
    QCOMPARE(about.Color(), clSilver);
    QVERIFY(about.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(about.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QCOMPARE(about.Button1->geometry(), QRect(304, 200, 113, 49));
    QCOMPARE(about.Button1->Caption(), QString("E&xit"));
    QCOMPARE(QApplication::focusWidget(), about.Button1);
    // Only a default button without the focus fails here; a button that is not the default passes
    // either way.
    QVERIFY(!about.Button1->isDefault() || about.Button1->hasFocus());
    // The text lines sit above the button, take no focus, and show the window's silver.
    for (TLabel* label : {about.NameLabel, about.WhatLabel, about.HowLabel}) {
        QVERIFY(!label->Caption().isEmpty());
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        // The button starts at x 304 and y 200, so a label passes when it ends above it or to its
        // left. bottom() and right() name the last pixel inside the label, so a bottom of 199
        // still passes.
        QVERIFY2(label->geometry().bottom() < 200 || label->geometry().right() < 304,
                 qPrintable(label->objectName()));
        QVERIFY(label->geometry().right() < 426);
    }
    QCOMPARE(QColor(about.grab().toImage().pixel(420, 5)), QColor(192, 192, 192));
    QCOMPARE(QColor(about.HowLabel->grab().toImage().pixel(0, 0)), QColor(192, 192, 192));
}

void TstAboutForm::keysInTheAboutWindow_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("hides");
    const Qt::KeyboardModifiers none;
    QTest::newRow("x") << Qt::Key_X << none << true;
    QTest::newRow("Shift+X") << Qt::Key_X << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
    QTest::newRow("Alt+X") << Qt::Key_X << Qt::KeyboardModifiers(Qt::AltModifier) << true;
    QTest::newRow("Space") << Qt::Key_Space << none << true;
    QTest::newRow("Return") << Qt::Key_Return << none << true;
    QTest::newRow("Escape") << Qt::Key_Escape << none << false;
    QTest::newRow("Tab") << Qt::Key_Tab << none << false;
    QTest::newRow("a, the main window's letter") << Qt::Key_A << none << false;
    QTest::newRow("h, the main window's letter") << Qt::Key_H << none << false;
}

void TstAboutForm::keysInTheAboutWindow() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, hides);
    TAboutfm& about = program_->About();
    TMainScreen& main = program_->Main();
    about.Show();
    QTRY_VERIFY(about.isActiveWindow());
    // The key goes straight to the button, and keyClick returns after it has been handled, so the
    // next line can compare without waiting.
    QTest::keyClick(about.Button1, key, modifiers);
    QCOMPARE(!about.isVisible(), hides);
    // An accelerator acts only in its own window: the main window saw nothing.
    QVERIFY(!program_->App().Terminated());
    QCOMPARE(main.windowTitle(), QString("Orlen's Datora"));
    if (hides) {
        QTRY_VERIFY(main.isActiveWindow());
    } else {
        QCOMPARE(QApplication::focusWidget(), about.Button1);
    }
}

void TstAboutForm::exitButtonAndCloseBoxOnlyHide() {
    TAboutfm& about = program_->About();
    // Pass 0 uses the button, pass 1 closes the window; the second pass can show the window again
    // only because the first left it alive.
    for (int how = 0; how < 2; ++how) {
        about.Show();
        QTRY_VERIFY(about.isActiveWindow());
        if (how == 0) {
            QTest::mouseClick(about.Button1, Qt::LeftButton);
        } else {
            about.close(); // the close box, Alt+F4, Close on the window menu
        }
        QVERIFY(!about.isVisible());
        QCOMPARE(Aboutfm, &about);
        QVERIFY(!program_->App().Terminated());
        QTRY_VERIFY(program_->Main().isActiveWindow());
    }
}

void TstAboutForm::showsAgainWhereItWasLeft() {
    TAboutfm& about = program_->About();
    about.Show();
    about.move(250, 140);
    about.resize(380, 260);
    about.close();
    // The letter A on the calendar opens the About window, which must keep the place and size set
    // above instead of going back to 177, 80 and 426 x 273.
    QTest::keyClick(program_->Main().Calendar1, Qt::Key_A);
    QVERIFY(about.isVisible());
    QCOMPARE(about.pos(), QPoint(250, 140));
    QCOMPARE(about.size(), QSize(380, 260));
}

void TstAboutForm::minimisingTheMainWindowHidesBoth() {
    TMainScreen& main = program_->Main();
    TAboutfm& about = program_->About();
    about.Show();
    main.showMinimized();
    QTRY_VERIFY(!about.isVisible());
    main.showNormal();
    QTRY_VERIFY(about.isVisible());
    QVERIFY(main.isVisible());
    // A hidden About window stays hidden when the main window comes back.
    about.Hide();
    main.showMinimized();
    main.showNormal();
    // What the restore shows, it has shown once the main window is back and active.
    QTRY_VERIFY(main.windowHandle()->windowStates() == Qt::WindowNoState && main.isActiveWindow());
    // Anything still posted is delivered first, so a show that was merely late is caught by the
    // check below.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!about.isVisible());
}

void TstAboutForm::aMinimisedAboutWindowComesBackByItsButton() {
    // Minimised on its own it has no task entry to come back by: "&About" restores it.
    TAboutfm& about = program_->About();
    about.Show();
    about.showMinimized();
    // The key below is for the main window, so the test waits until activation has moved there.
    QTRY_VERIFY(program_->Main().isActiveWindow());
    QTest::keyClick(program_->Main().Calendar1, Qt::Key_A);
    QVERIFY(!about.isMinimized());
    QVERIFY(about.isVisible());
    QTRY_VERIFY(about.isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), about.Button1);
}

QTEST_MAIN(TstAboutForm)
#include "tst_aboutform.moc"
