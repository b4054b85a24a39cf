/*
 * Builds the program for a test, answers the message boxes it opens and puts a limit on runs of
 * its event loop. A modal box blocks the call that opens it, so a test arms DismissNextBox first
 * and then makes that call; the timer fires inside the box's own loop, fills the caller's SeenBox
 * and closes the box. Application is one global that each fixture sets and clears, so two fixtures
 * must not overlap.
 */
#include "tests/app/AppTestSupport.h"

#include "app/FormLayouts.h"
#include "app/RegisterCalendarClass.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>

namespace datora::test {

ProgramFixture::ProgramFixture(bool show) {
    RegisterCalendarClass();
    app_ = std::make_unique<TApplication>();
    Application = app_.get();
    app_->Initialize();
    app_->SetTitle("Orlen's Datora");
    // The order decides the main window: the first form created takes that place, so MainScreen
    // must come before Aboutfm.
    app_->CreateForm(MainScreen);
    app_->CreateForm(Aboutfm);
    if (show) {
        app_->ShowMainForm();
        ActivateAndWait(*MainScreen);
    }
}

ProgramFixture::~ProgramFixture() {
    app_.reset();
    Application = nullptr;
}

SeenBox::~SeenBox() {
    // The timer's handler holds a reference to this record, so the timer must be gone before the
    // record is. Once the watch has ended and deleted itself the pointer is null, and deleting
    // null does nothing.
    delete Watch.data();
}

void DismissNextBox(SeenBox& seen) {
    delete seen.Watch.data();
    auto* timer = new QTimer(qApp);
    seen.Watch = timer;
    QDeadlineTimer deadline(kBoxWaitMs);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, deadline, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            if (!deadline.hasExpired()) {
                return;
            }
            timer->stop();
            timer->deleteLater();
            seen.Missing =
                QStringLiteral("no modal message box came within %1 s").arg(kBoxWaitMs / 1000);
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* other = qobject_cast<QMessageBox*>(widget); other && other->isVisible()) {
                    seen.Missing += QStringLiteral("; a box that is not modal was open: \"%1\"")
                                        .arg(other->text());
                    other->reject();
                }
            }
            qWarning("DismissNextBox: %s", qPrintable(seen.Missing));
            return;
        }
        // Stopped before the click, so that no later tick can take a second box.
        timer->stop();
        timer->deleteLater();
        seen.Seen = true;
        seen.Caption = box->windowTitle();
        seen.Text = box->text();
        seen.Direction = box->layoutDirection();
        seen.Icon = box->icon();
        seen.Buttons = static_cast<int>(box->buttons().size());
        seen.OkButton = box->button(QMessageBox::Ok) != nullptr;
        seen.OkText = seen.OkButton ? box->button(QMessageBox::Ok)->text() : QString();
        seen.Modal = box->windowModality() == Qt::ApplicationModal;
        seen.Parent = box->parentWidget();
        seen.TransientParent = box->windowHandle()->transientParent();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ok->click();
        } else {
            box->reject();
        }
    });
    timer->start();
}

bool RunEnds(TApplication& app) {
    bool timedOut = false;
    QTimer watch;
    watch.setSingleShot(true);
    QObject::connect(&watch, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    watch.start(kRunWaitMs);
    app.Run();
    return !timedOut;
}

QPoint DayCellCentre(int year, int month, int day) {
    const TGridCoord cell = ExpectedCell(Ymd(year, month, day), 0);
    // A cell and its line take 31 x 15 pixels: column 3, row 2 gives 2 + 93 + 15 = 110 and 2 + 30
    // + 7 = 39.
    return QPoint(2 + cell.X * 31 + 15, 2 + cell.Y * 15 + 7);
}

LongDatePin::LongDatePin()
    : LocaleTextsPin([](LocaleTexts& texts) { texts.LongDateFormat = "mmmm d, yyyy"; }) {}

} // namespace datora::test
