/*
 * Exercises the main window as a user would: its layout, the buttons and accelerators that step
 * the calendar, mouse and arrow selection, failing steps, focus order and the ways to exit. A
 * change of date travels from the input through the calendar to the window title, so many tests
 * read the title to learn the result, and some count title changes with a QSignalSpy to see how
 * often the calendar reported one. Each case starts from a new, active program built by init().
 * Tests that need a known date select it first, because the calendar starts on today.
 */
#include "app/FormLayouts.h"
#include "platform/controls/Colors.h"
#include "platform/core/ExceptionGuard.h"
#include "runtime/DateFormatter.h"
#include "runtime/DateValue.h"
#include "tests/app/AppTestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace datora;
using namespace datora::test;

// Needed for the Qt::Key and modifier columns of the accelerator and failed-step tables.
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class TstMainScreen : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowAsLaidOut();
    void controlsAsLaidOut();
    void windowsAndControlsKnowTheirClass();
    void captionKeepsTheTitleUntilTheFirstChange();
    void buttonsStepTheCalendar_data();
    void buttonsStepTheCalendar();
    void acceleratorsStepWithoutMovingTheFocus_data();
    void acceleratorsStepWithoutMovingTheFocus();
    void yearStepFrom29FebruaryNotifiesTwice();
    void clickAndArrowKeyUpdateTheCaption();
    void dragTakesTheDayUnderTheRelease();
    void failedStepShowsTheErrorBox_data();
    void failedStepShowsTheErrorBox();
    void tabOrderWrapsThroughTheSevenControls();
    void enterAndEscapeOnTheCalendarPressNothing();
    void aboutButtonShowsTheOneAboutWindow();
    void exitEndsTheRun_data();
    void exitEndsTheRun();

private:
    std::unique_ptr<ProgramFixture> program_;
    // Has to outlive the program. Members are destroyed in reverse order of declaration, which
    // would drop this one first, so cleanup() resets program_ and then pin_ explicitly.
    std::unique_ptr<LongDatePin> pin_;
};

void TstMainScreen::init() {
    pin_ = std::make_unique<LongDatePin>();
    program_ = std::make_unique<ProgramFixture>();
    // The tests send keys and check the focus, which needs an active window. If this fails, QTest
    // skips the test function instead of running it in a wrong state.
    QVERIFY(program_->Main().isActiveWindow());
}

void TstMainScreen::cleanup() {
    program_.reset();
    pin_.reset();
}

void TstMainScreen::windowAsLaidOut() {
    TMainScreen& main = program_->Main();
    QCOMPARE(main.objectName(), QString("MainScreen"));
    QCOMPARE(main.pos(), QPoint(130, 76));
    QCOMPARE(main.size(), QSize(427, 273)); // 435 x 300 less the classic frame
    QCOMPARE(main.Color(), clBtnFace);
    QCOMPARE(main.font().pixelSize(), 11);
    const Qt::WindowFlags flags = main.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // A window manager that offers a maximise box anyway finds the window back at its size.
    main.showMaximized();
    // The window state changes through events, so the way back from maximised is polled before the
    // size is compared.
    QTRY_VERIFY(!main.isMaximized());
    QCOMPARE(main.size(), QSize(427, 273));
    QCOMPARE(program_->App().MainForm(), &main);
    QVERIFY(!program_->About().isVisible());
    QCOMPARE(QApplication::focusWidget(), main.Calendar1);
    // Nothing needs scrolling at the design density.
    QCOMPARE(ShownScrollBars(main), Qt::Orientations());
    // The visible area equals the whole client size of 427 x 273, so no scroll bar takes a strip
    // of it.
    QCOMPARE(main.VisibleClientRect(), QRect(0, 0, 427, 273));
    // The window's colour shows between the controls.
    const QImage image = main.grab().toImage();
    // (100, 190) is bare window: the calendar starts at x = 112 and ends at y = 168, the hint ends
    // at x = 92, the lower buttons start at y = 208 and Button1 starts at x = 352.
    QCOMPARE(QColor(image.pixel(100, 190)), ColorToQColor(clBtnFace, main));
}

void TstMainScreen::controlsAsLaidOut() {
    TMainScreen& main = program_->Main();
    // The controls are stored as QWidget pointers and cast to TButton in the loop without a check,
    // so a row added here must hold a button. The ampersand in a caption marks its accelerator:
    // "Next Mont&h" uses H because M and N belong to other buttons.
    const struct {
        QWidget* control;
        const char* name;
        QRect rect;
        const char* caption;
    } buttons[] = {
        {main.PrevYearBtn, "PrevYearBtn", QRect(8, 208, 70, 40), "&Last Year"},
        {main.PrevMonthBtn, "PrevMonthBtn", QRect(96, 208, 70, 40), "Last &Month"},
        {main.NBextYearBtn, "NBextYearBtn", QRect(184, 208, 70, 40), "&Next Year"},
        {main.NextMonthBtn, "NextMonthBtn", QRect(272, 208, 70, 40), "Next Mont&h"},
        {main.Aboutbtn, "Aboutbtn", QRect(352, 208, 65, 41), "&About"},
        {main.Button1, "Button1", QRect(352, 168, 65, 33), "E&xit"},
    };
    for (const auto& b : buttons) {
        QCOMPARE(b.control->objectName(), QString(b.name));
        QCOMPARE(b.control->geometry(), b.rect);
        QCOMPARE(static_cast<TButton*>(b.control)->Caption(), QString(b.caption));
        QCOMPARE(b.control->font().pixelSize(), 11);
    }
    QCOMPARE(main.Calendar1->geometry(), QRect(112, 56, 225, 113));
    QCOMPARE(main.Calendar1->StartOfWeek(), TDayOfWeek{0});
    // The client width is 4 pixels less than the control's full width of 225.
    QCOMPARE(main.Calendar1->ClientWidth(), 221);
    QCOMPARE(main.Calendar1->font().pixelSize(), 11);

    TLabel* title = main.Titltelbl;
    QCOMPARE(title->geometry(), QRect(0, 0, 427, 42));
    QCOMPARE(title->Caption(), QString("Welcome to the Datora"));
    QCOMPARE(title->Align(), TAlign::Top);
    QCOMPARE(title->Alignment(), TAlignment::Center);
    // The colour keeps red in its lowest byte: 11395772 = 188 + 226 * 256 + 173 * 65536, which is
    // the QColor(188, 226, 173) expected from the painted pixel below.
    QCOMPARE(title->Color(), TColor{11395772});
    QVERIFY(!title->ParentColor());
    QCOMPARE(title->font().pixelSize(), 33);
    QCOMPARE(title->FontColor(), clBlue);
    // A pixel near the corner, away from the centred text, so it shows the label's background.
    QCOMPARE(QColor(title->grab().toImage().pixel(2, 2)), QColor(188, 226, 173));

    TLabel* hint = main.Label2;
    QCOMPARE(hint->geometry(), QRect(8, 58, 85, 114));
    // The two spaces after "on" belong to the caption and must stay for the comparison to hold.
    QCOMPARE(hint->Caption(),
             QString("Click on  buttons to see dates for previous or next year or month."));
    QVERIFY(hint->WordWrap());
    QVERIFY(hint->ParentColor());
    QCOMPARE(hint->font().pixelSize(), 16);
    QVERIFY(hint->font().bold());
    QVERIFY(hint->font().italic());
    QCOMPARE(hint->FontColor(), clRed);
    // The last pixel of the 85 x 114 label. With ParentColor set it has to show the window's
    // colour.
    QCOMPARE(QColor(hint->grab().toImage().pixel(84, 113)), ColorToQColor(clBtnFace, *hint));
}

void TstMainScreen::windowsAndControlsKnowTheirClass() {
    // Each window and each control carries its own class's meta-object, the one its layout
    // names: findChildren, qobject_cast and the accessibility factories go by it.
    const struct {
        const QWidget* window;
        const TFormLayout& layout;
        const char* className;
    } windows[] = {
        {&program_->Main(), MainScreenLayout(), "datora::TMainScreen"},
        {&program_->About(), AboutFormLayout(), "datora::TAboutfm"},
    };
    for (const auto& w : windows) {
        QCOMPARE(w.window->metaObject()->className(), w.className);
        QCOMPARE(TForm::FormOf(w.window), w.window);
        for (const TControlLayout& entry : w.layout.Controls) {
            const QString name = QString::fromStdString(entry.Name);
            // findChild searches the whole tree below the window, so a control is found however
            // deeply it is nested. A name that is not found gives null, and the check on the next
            // line stops the test before the pointer is used.
            const auto* control = w.window->findChild<QWidget*>(name);
            QVERIFY2(control, qPrintable(name));
            // The layout stores the bare class name while the meta-object reports it with its
            // namespace, hence the prefix.
            QCOMPARE(QString::fromLatin1(control->metaObject()->className()),
                     QString::fromStdString("datora::" + entry.ClassName));
        }
    }
    // The pair checks the cast both ways: the calendar is a grid, a button is not. A class without
    // its own meta-object could get this wrong.
    QVERIFY(qobject_cast<TCustomGrid*>(program_->Main().Calendar1));
    QVERIFY(!qobject_cast<TCustomGrid*>(program_->Main().Button1));
}

void TstMainScreen::captionKeepsTheTitleUntilTheFirstChange() {
    TMainScreen& main = program_->Main();
    QCOMPARE(main.windowTitle(), QString("Orlen's Datora"));
    QCOMPARE(main.Calendar1->SelectedDate(), Today());
    QTest::mouseClick(main.NextMonthBtn, Qt::LeftButton);
    // The start date is today, so the expected title cannot be a fixed string and is formatted
    // from the date the calendar now holds.
    QCOMPARE(main.windowTitle(),
             QString::fromStdString(FormatDate("mmmm d, yyyy", main.Calendar1->SelectedDate())));
    QVERIFY(main.windowTitle() != QString("Orlen's Datora"));
}

void TstMainScreen::buttonsStepTheCalendar_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("from"); // yyyymmdd
    QTest::addColumn<QString>("caption");
    // A day that the target month lacks becomes that month's last day: 31 January 1997 plus one
    // month gives 28 February.
    QTest::newRow("next month clamps") << "NextMonthBtn" << Ymd(1997, 1, 31) << "February 28, 1997";
    QTest::newRow("next month over the year")
        << "NextMonthBtn" << Ymd(1997, 12, 5) << "January 5, 1998";
    QTest::newRow("last month clamps") << "PrevMonthBtn" << Ymd(1997, 3, 31) << "February 28, 1997";
    QTest::newRow("last month over the year")
        << "PrevMonthBtn" << Ymd(2000, 1, 15) << "December 15, 1999";
    QTest::newRow("next year from 29 February")
        << "NBextYearBtn" << Ymd(1996, 2, 29) << "February 28, 1997";
    QTest::newRow("next year") << "NBextYearBtn" << Ymd(1999, 6, 15) << "June 15, 2000";
    QTest::newRow("last year from 29 February")
        << "PrevYearBtn" << Ymd(1996, 2, 29) << "February 28, 1995";
    QTest::newRow("last year") << "PrevYearBtn" << Ymd(2000, 6, 15) << "June 15, 1999";
}

void TstMainScreen::buttonsStepTheCalendar() {
    QFETCH(QString, button);
    QFETCH(int, from);
    QFETCH(QString, caption);
    TMainScreen& main = program_->Main();
    main.Calendar1->SetSelectedDate(DateOf(from));
    // Rows name the button instead of pointing at it, because QTest runs the data function before
    // init(), when no window exists yet.
    auto* target = main.findChild<TButton*>(button);
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton);
    // Reading the title and not the calendar's date also covers the notification that carries the
    // new date to the window.
    QCOMPARE(main.windowTitle(), caption);
}

void TstMainScreen::acceleratorsStepWithoutMovingTheFocus_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("caption");
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers alt(Qt::AltModifier);
    // From 31 January 1996.
    QTest::newRow("l") << Qt::Key_L << none << "January 31, 1995";
    QTest::newRow("Alt+L") << Qt::Key_L << alt << "January 31, 1995";
    QTest::newRow("m") << Qt::Key_M << none << "December 31, 1995";
    QTest::newRow("Alt+M") << Qt::Key_M << alt << "December 31, 1995";
    QTest::newRow("n") << Qt::Key_N << none << "January 31, 1997";
    QTest::newRow("Alt+N") << Qt::Key_N << alt << "January 31, 1997";
    // 31 January steps to 29 February because 1996 is a leap year. The year steps above keep day
    // 31, as January has it in every year.
    QTest::newRow("h") << Qt::Key_H << none << "February 29, 1996";
    QTest::newRow("Shift+H") << Qt::Key_H << Qt::KeyboardModifiers(Qt::ShiftModifier)
                             << "February 29, 1996";
    QTest::newRow("Alt+H") << Qt::Key_H << alt << "February 29, 1996";
}

void TstMainScreen::acceleratorsStepWithoutMovingTheFocus() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, caption);
    TMainScreen& main = program_->Main();
    main.Calendar1->SetSelectedDate(DateOf(1996, 1, 31));
    // The same key is tried with the focus on the calendar and on a button, since an accelerator
    // must work from either and leave the focus where it was.
    for (QWidget* focus : std::initializer_list<QWidget*>{main.Calendar1, main.Aboutbtn}) {
        // The first pass has moved the date, so each pass starts again from 31 January 1996.
        main.Calendar1->SetSelectedDate(DateOf(1996, 1, 31));
        focus->setFocus();
        QTest::keyClick(focus, key, modifiers);
        QCOMPARE(main.windowTitle(), caption);
        QCOMPARE(QApplication::focusWidget(), focus);
    }
}

void TstMainScreen::yearStepFrom29FebruaryNotifiesTwice() {
    TMainScreen& main = program_->Main();
    main.Calendar1->SetSelectedDate(DateOf(1996, 2, 29));
    // Created after the start date is set, so the title change from that call is not counted.
    QSignalSpy captions(&main, &QWidget::windowTitleChanged);
    QTest::keyClick(main.Calendar1, Qt::Key_N);
    // The step happens in two moves, each reported: the day first drops to 28 while the year is
    // still 1996, then the year becomes 1997.
    QCOMPARE(captions.count(), 2);
    QCOMPARE(captions.at(0).at(0).toString(), QString("February 28, 1996"));
    QCOMPARE(captions.at(1).at(0).toString(), QString("February 28, 1997"));
}

void TstMainScreen::clickAndArrowKeyUpdateTheCaption() {
    TMainScreen& main = program_->Main();
    main.Calendar1->SetSelectedDate(DateOf(1997, 1, 5));
    // The click lands in the middle of the cell for 20 January in the month on display, which is
    // why January 1997 is selected first.
    QTest::mouseClick(main.Calendar1, Qt::LeftButton, {}, DayCellCentre(1997, 1, 20));
    QCOMPARE(main.windowTitle(), QString("January 20, 1997"));
    QTest::keyClick(main.Calendar1, Qt::Key_Right);
    QCOMPARE(main.windowTitle(), QString("January 21, 1997"));
    // Down moves one row, which is a week: 21 + 7 = 28.
    QTest::keyClick(main.Calendar1, Qt::Key_Down);
    QCOMPARE(main.windowTitle(), QString("January 28, 1997"));
}

void TstMainScreen::dragTakesTheDayUnderTheRelease() {
    TMainScreen& main = program_->Main();
    main.Calendar1->SetSelectedDate(DateOf(1997, 1, 5));
    QSignalSpy captions(&main, &QWidget::windowTitleChanged);
    QTest::mousePress(main.Calendar1, Qt::LeftButton, {}, DayCellCentre(1997, 1, 8));
    QTest::mouseMove(main.Calendar1, DayCellCentre(1997, 1, 9));
    QTest::mouseMove(main.Calendar1, DayCellCentre(1997, 1, 17));
    // Neither the press on the 8th nor the moves over the 9th and 17th may report a change. Only
    // the release does, and just once, as the count at the end shows.
    QCOMPARE(captions.count(), 0);
    QTest::mouseRelease(main.Calendar1, Qt::LeftButton, {}, DayCellCentre(1997, 1, 17));
    QCOMPARE(main.windowTitle(), QString("January 17, 1997"));
    QCOMPARE(captions.count(), 1);
}

void TstMainScreen::failedStepShowsTheErrorBox_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("from"); // yyyymmdd
    // Each row steps out of the range of years that can be encoded: past December 9999 into year
    // 10000, or back from January of year 1 into year 0.
    QTest::newRow("next month after December 9999") << Qt::Key_H << Ymd(9999, 12, 15);
    QTest::newRow("next year in 9999") << Qt::Key_N << Ymd(9999, 3, 15);
    QTest::newRow("last month before January 1") << Qt::Key_M << Ymd(1, 1, 31);
}

void TstMainScreen::failedStepShowsTheErrorBox() {
    QFETCH(Qt::Key, key);
    QFETCH(int, from);
    TMainScreen& main = program_->Main();
    const DateValue start = DateOf(from);
    main.Calendar1->SetSelectedDate(start);
    // Taken after the start date is set, because that call may change the title too. The failed
    // step must leave exactly this text.
    const QString caption = main.windowTitle();
    QSignalSpy captions(&main, &QWidget::windowTitleChanged);
    SeenBox seen;
    // Has to come before the key: keyClick does not return while the modal box is open.
    DismissNextBox(seen);
    QTest::keyClick(main.Calendar1, key);
    QVERIFY2(seen.Seen, qPrintable(seen.Missing));
    QCOMPARE(seen.Caption, QString("Orlen's Datora"));
    QCOMPARE(seen.Text, QString("Invalid argument to date encode."));
    QCOMPARE(seen.Icon, QMessageBox::Critical);
    QCOMPARE(seen.Buttons, 1);
    QVERIFY(seen.OkButton);
    QVERIFY(seen.Modal);
    QCOMPARE(main.Calendar1->SelectedDate(), start);
    QCOMPARE(main.windowTitle(), caption);
    // A failed step must fail before the calendar reports anything, so the title is not even
    // rewritten with the same date.
    QCOMPARE(captions.count(), 0);
    QTRY_VERIFY(main.isActiveWindow());
    // The window goes on working: a step the other way succeeds.
    QTest::keyClick(main.Calendar1, YearOf(from) == 1 ? Qt::Key_H : Qt::Key_M);
    // The year 1 row steps forward with H, from 31 January to 28 February. The 9999 rows step back
    // with M, for example from 15 December to 15 November. The count of 1 below belongs to this
    // step alone.
    QVERIFY(main.Calendar1->SelectedDate() != start);
    QCOMPARE(captions.count(), 1);
}

void TstMainScreen::tabOrderWrapsThroughTheSevenControls() {
    TMainScreen& main = program_->Main();
    // The calendar comes last because it has the focus at the start: the first Tab wraps to
    // PrevYearBtn and the seventh returns to the calendar.
    const std::vector<QWidget*> order{main.PrevYearBtn,  main.PrevMonthBtn, main.NBextYearBtn,
                                      main.NextMonthBtn, main.Aboutbtn,     main.Button1,
                                      main.Calendar1};
    for (QWidget* expected : order) {
        // Sent to whatever has the focus now, so each step goes on from where the previous one
        // ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
    // The calendar, last in the list, already has the focus, so the walk back starts one before it
    // and takes six steps to PrevYearBtn.
    for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
        // Qt reports Shift+Tab as its own key, Key_Backtab, with the Shift modifier still set.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), *it);
    }
    // Arrow keys on a button walk the same order.
    QTest::keyClick(main.PrevYearBtn, Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), main.PrevMonthBtn);
    QTest::keyClick(main.PrevMonthBtn, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), main.PrevYearBtn);
    // The unchanged title proves that moving the focus by Tab or arrows has pressed none of the
    // stepping buttons.
    QCOMPARE(main.windowTitle(), QString("Orlen's Datora"));
    // Enter on a focused button presses it.
    QTest::keyClick(main.PrevYearBtn, Qt::Key_Return);
    QVERIFY(main.windowTitle() != QString("Orlen's Datora"));
}

void TstMainScreen::enterAndEscapeOnTheCalendarPressNothing() {
    TMainScreen& main = program_->Main();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space}) {
        QTest::keyClick(main.Calendar1, key);
    }
    // The three checks together cover the buttons: an unchanged title rules out the four stepping
    // ones, a program still running rules out Exit, and a hidden About window rules out Aboutbtn.
    QCOMPARE(main.windowTitle(), QString("Orlen's Datora"));
    QVERIFY(!program_->App().Terminated());
    QVERIFY(!program_->About().isVisible());
}

void TstMainScreen::aboutButtonShowsTheOneAboutWindow() {
    TMainScreen& main = program_->Main();
    TAboutfm& about = program_->About();
    // topLevelWidgets() includes hidden windows, so the About window is already counted here. An
    // equal count at the end means that no second one was created.
    const auto windows = QApplication::topLevelWidgets().size();
    QTest::mouseClick(main.Aboutbtn, Qt::LeftButton);
    QVERIFY(about.isVisible());
    QTRY_VERIFY(about.isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), about.Button1);
    // The About window stays open behind the main one, so the A key below must bring a visible
    // window to the front, not only show a hidden one.
    QVERIFY(ActivateAndWait(main));
    // The mouse left the focus on the button; keys go to the focused control.
    QCOMPARE(QApplication::focusWidget(), main.Aboutbtn);
    main.Calendar1->setFocus();
    QTest::keyClick(main.Calendar1, Qt::Key_A);
    QTRY_VERIFY(about.isActiveWindow());
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    QCOMPARE(Aboutfm, &about);
}

void TstMainScreen::exitEndsTheRun_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("x") << "x";
    QTest::newRow("Alt+X") << "alt+x";
    QTest::newRow("Exit clicked") << "click";
    QTest::newRow("close box") << "close";
}

void TstMainScreen::exitEndsTheRun() {
    QFETCH(QString, how);
    TMainScreen& main = program_->Main();
    TApplication& app = program_->App();
    // The About window is open: it goes with the program, nothing asks.
    program_->About().Show();
    QVERIFY(ActivateAndWait(main));
    // Queued so that the exit happens while RunEnds is running the loop. Capturing by reference is
    // fine because the timer fires before this function returns.
    QTimer::singleShot(0, &main, [&] {
        if (how == "x") {
            QTest::keyClick(main.Calendar1, Qt::Key_X);
        } else if (how == "alt+x") {
            QTest::keyClick(main.Calendar1, Qt::Key_X, Qt::AltModifier);
        } else if (how == "click") {
            QTest::mouseClick(main.Button1, Qt::LeftButton);
        } else {
            // The "close" row ends up here, as would any other text that the conditions above do
            // not name.
            main.close();
        }
    });
    QVERIFY(RunEnds(app));
    QVERIFY(app.Terminated());
    // The main window stays until shutdown, which destroys About first.
    QVERIFY(main.isVisible());
    QStringList destroyed;
    // The slots write to a local list, which is still alive because Shutdown() destroys both
    // windows within this function. Both connections must be made before that call.
    QObject::connect(&program_->About(), &QObject::destroyed, [&] { destroyed << "About"; });
    QObject::connect(&main, &QObject::destroyed, [&] { destroyed << "Main"; });
    app.Shutdown();
    QCOMPARE(destroyed, QStringList({"About", "Main"}));
    // After Shutdown() the global pointers must be null and not point at destroyed windows. The
    // local references main and About() may no longer be used from here on.
    QCOMPARE(MainScreen, nullptr);
    QCOMPARE(Aboutfm, nullptr);
}

QTEST_MAIN(TstMainScreen)
#include "tst_mainscreen.moc"
