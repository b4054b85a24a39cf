/*
 * Checks the application object: how it creates and destroys windows, how a failure becomes an
 * error box, and how a signal ends the run. The window tests use a bare TApplication with small
 * forms; tests that need the real windows build a ProgramFixture. An error box blocks the call
 * that opens it, so a test that expects one arms DismissNextBox beforehand and reads the SeenBox
 * afterwards. Event loop runs go through RunEnds, so a run that does not end fails the test.
 */
#include "platform/application/ErrorBox.h"
#include "platform/application/TerminationSignals.h"
#include "platform/core/ExceptionGuard.h"
#include "runtime/Exceptions.h"
#include "tests/app/AppTestSupport.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <csignal>

using namespace datora;
using namespace datora::test;

namespace {

// A window whose construction fails after it has already seen its reference set.
class FailingForm : public TForm {
public:
    static FailingForm* reference;
    static bool sawItself;
    FailingForm() {
        // True only if the reference was written before this body ran. It is noted in a static
        // because the object does not survive the throw below.
        sawItself = reference == this;
        new TButton(ClientArea()); // a half-built window with a control to release
        throw Exception("Window could not be made");
    }
};
FailingForm* FailingForm::reference = nullptr;
bool FailingForm::sawItself = false;

class PlainForm : public TForm {
public:
    static PlainForm* reference;
    static bool sawItself;
    PlainForm() { sawItself = reference == this; }
};
PlainForm* PlainForm::reference = nullptr;
bool PlainForm::sawItself = false;

// Something that holds the mouse capture and notes when it is told to give it up.
struct Holder : TCaptureHolder {
    void CancelMode() override {
        // Counted before the release, so a test can tell a cancel from a holder that was merely
        // let go.
        ++cancels;
        ReleaseCaptureHolder(this);
    }
    int cancels = 0;
};

} // namespace

class TstApplication : public QObject {
    Q_OBJECT

private slots:
    void creationSetsTheReferenceFirstAndClearsItOnFailure();
    void aWindowDestroyedEarlyIsClearedAndNotDestroyedAgain();
    void errorBoxShowsTheMessageWithAFullStop_data();
    void errorBoxShowsTheMessageWithAFullStop();
    void errorBoxCancelsTheMouseCaptureFirst();
    void errorBoxBelongsToTheActiveWindow_data();
    void errorBoxBelongsToTheActiveWindow();
    void failureInAHandlerReachesTheErrorBoxAndTheLoopGoesOn();
    void terminationSignalsEndTheRun_data();
    void terminationSignalsEndTheRun();
};

void TstApplication::creationSetsTheReferenceFirstAndClearsItOnFailure() {
    TApplication app;
    // No fixture sets the global here, so the test does, and clears it before app goes out of
    // scope.
    Application = &app;
    QVERIFY_THROWS_EXCEPTION(Exception, app.CreateForm(FailingForm::reference));
    QVERIFY(FailingForm::sawItself);
    QCOMPARE(FailingForm::reference, nullptr);
    QCOMPARE(app.MainForm(), nullptr);
    // The next window that is made becomes the main window.
    app.CreateForm(PlainForm::reference);
    QVERIFY(PlainForm::sawItself);
    QVERIFY(PlainForm::reference != nullptr);
    QCOMPARE(app.MainForm(), PlainForm::reference);
    app.Shutdown();
    QCOMPARE(PlainForm::reference, nullptr);
    Application = nullptr;
}

// The program may destroy a window of its own before shutdown: its reference is cleared then,
// shutdown destroys only the others, and a window made outside the application is left alone.
void TstApplication::aWindowDestroyedEarlyIsClearedAndNotDestroyedAgain() {
    TApplication app;
    TForm outside;
    app.CreateForm(PlainForm::reference);
    TForm* second = nullptr;
    app.CreateForm(second);
    QVERIFY(second != nullptr);
    // Follows the window itself, not the reference, so the test can tell a destroyed window from a
    // cleared variable.
    const QPointer<TForm> main = PlainForm::reference;
    delete second;
    // A plain delete does not null its variable, so the null must have come through the reference
    // given to CreateForm. A variable passed there must therefore live as long as its window.
    QCOMPARE(second, nullptr);
    QVERIFY(main);
    app.Shutdown();
    QVERIFY(!main);
    QCOMPARE(PlainForm::reference, nullptr);
    QCOMPARE(app.MainForm(), nullptr);
    QCOMPARE(TForm::Forms(), std::vector<TForm*>{&outside});
    // The main window gone early: no dangling main window either.
    app.CreateForm(PlainForm::reference);
    QCOMPARE(app.MainForm(), PlainForm::reference);
    delete PlainForm::reference;
    QCOMPARE(app.MainForm(), nullptr);
}

void TstApplication::errorBoxShowsTheMessageWithAFullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "Invalid argument to date encode"
                           << "Invalid argument to date encode.";
    // The stop is added without looking at how the message ends, so "Done." gets two.
    QTest::newRow("already ending in a full stop") << "Done."
                                                   << "Done..";
    QTest::newRow("empty") << ""
                           << ".";
    QTest::newRow("markup stays text") << "<b>bold</b>"
                                       << "<b>bold</b>.";
}

void TstApplication::errorBoxShowsTheMessageWithAFullStop() {
    QFETCH(QString, message);
    QFETCH(QString, text);
    TApplication app;
    app.SetTitle("Orlen's Datora");
    SeenBox seen;
    DismissNextBox(seen);
    app.HandleException(Exception(message.toStdString()));
    QVERIFY2(seen.Seen, qPrintable(seen.Missing));
    QCOMPARE(seen.Text, text);
    QCOMPARE(seen.Caption, QString("Orlen's Datora"));
    QCOMPARE(seen.Icon, QMessageBox::Critical);
    QCOMPARE(seen.Buttons, 1);
    QVERIFY(seen.OkButton);
    QVERIFY(seen.Modal);
}

void TstApplication::errorBoxCancelsTheMouseCaptureFirst() {
    TApplication app;
    Holder holder;
    SetCaptureHolder(&holder);
    int cancelsWhenShown = -1;
    SeenBox seen;
    // Due as soon as the box's loop runs, before the first 10 ms poll that could close the box. It
    // would read 0 if the capture were cancelled only after the box opened, and -1 would remain if
    // it did not fire.
    QTimer::singleShot(0, [&] { cancelsWhenShown = holder.cancels; });
    DismissNextBox(seen);
    // The guard is the way every handler's failure reaches the box.
    Guarded([] { throw EConvertError("Invalid argument to date encode"); });
    QVERIFY2(seen.Seen, qPrintable(seen.Missing));
    QCOMPARE(cancelsWhenShown, 1);
    QCOMPARE(CaptureHolder(), nullptr);
}

enum class Active { Main, About, None, NoneMainHidden };

void TstApplication::errorBoxBelongsToTheActiveWindow_data() {
    QTest::addColumn<Active>("active");
    QTest::newRow("main window active") << Active::Main;
    QTest::newRow("About active") << Active::About;
    QTest::newRow("none active: the main window") << Active::None;
    QTest::newRow("none active, main window hidden: no owner") << Active::NoneMainHidden;
}

void TstApplication::errorBoxBelongsToTheActiveWindow() {
    QFETCH(Active, active);
    ProgramFixture program;
    TMainScreen& main = program.Main();
    TAboutfm& about = program.About();
    // Stands for Main and None: with no active window the box still belongs to the visible main
    // window. The other two cases replace it.
    QWidget* owner = &main;
    switch (active) {
    case Active::Main:
        break;
    case Active::About:
        about.Show();
        QVERIFY(QTest::qWaitForWindowActive(&about));
        owner = &about;
        break;
    case Active::None:
        QApplication::setActiveWindow(nullptr);
        QTRY_COMPARE(QApplication::activeWindow(), nullptr);
        break;
    case Active::NoneMainHidden:
        main.hide();
        QTRY_COMPARE(QApplication::activeWindow(), nullptr);
        owner = nullptr;
        break;
    }
    SeenBox seen;
    DismissNextBox(seen);
    program.App().HandleException(Exception("Invalid argument to date encode"));
    QVERIFY2(seen.Seen, qPrintable(seen.Missing));
    QCOMPARE(seen.Parent.data(), owner);
    QCOMPARE(seen.TransientParent.data(), owner ? owner->windowHandle() : nullptr);
    QVERIFY(seen.Modal);
    // In the other two cases no window was active before the box, so there is no activation to
    // hand back.
    if (active == Active::Main || active == Active::About) {
        QTRY_VERIFY(owner->isActiveWindow());
    }
}

void TstApplication::failureInAHandlerReachesTheErrorBoxAndTheLoopGoesOn() {
    ProgramFixture program;
    TMainScreen& main = program.Main();
    // The next month would be January 10000, past the last year EncodeDate takes, so the click
    // below fails with its message.
    main.Calendar1->SetSelectedDate(DateOf(9999, 12, 1));
    SeenBox seen;
    DismissNextBox(seen);
    // Queued with no delay, so the click happens inside the loop that RunEnds starts and not
    // before it.
    QTimer::singleShot(0, &main, [&] { QTest::mouseClick(main.NextMonthBtn, Qt::LeftButton); });
    // After the box the loop goes on: a later event, sent once the box is gone, still arrives
    // and ends the run.
    QTimer afterBox;
    QObject::connect(&afterBox, &QTimer::timeout, &main, [&] {
        // All three must hold: the box was recorded, no modal window is left, and some widget has
        // the focus to receive the key. The timer stops first, so the key is sent once.
        if (seen.Seen && QApplication::activeModalWidget() == nullptr &&
            QApplication::focusWidget() != nullptr) {
            afterBox.stop();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
        }
    });
    afterBox.start(10);
    QVERIFY(RunEnds(program.App()));
    QVERIFY2(seen.Seen, qPrintable(seen.Missing));
    QCOMPARE(seen.Text, QString("Invalid argument to date encode."));
    QVERIFY(program.App().Terminated());
    QCOMPARE(main.Calendar1->SelectedDate(), DateOf(9999, 12, 1));
}

void TstApplication::terminationSignalsEndTheRun_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TstApplication::terminationSignalsEndTheRun() {
    QFETCH(int, signal);
    ProgramFixture program;
    // Set before the signal is raised, because the default action of either signal would end the
    // test process. The lambda reads Application when it runs, so it reaches the application of
    // the current row.
    WatchTerminationSignals([] { Application->Terminate(); });
    QObject scope; // the timer ends with the test
    QTimer::singleShot(0, &scope, [signal] { std::raise(signal); });
    QVERIFY(RunEnds(program.App()));
    // RunEnds tells only that the loop ended in time; this tells that the application was asked to
    // terminate.
    QVERIFY(program.App().Terminated());
}

QTEST_MAIN(TstApplication)
#include "tst_application.moc"
