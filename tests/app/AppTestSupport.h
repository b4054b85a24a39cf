#pragma once

// The program's two windows built in the test process exactly as the program block builds
// them, with the error box replaced by a recorder that dismisses nothing by itself.

#include "app/AboutForm.h"
#include "app/MainScreen.h"
#include "platform/application/Application.h"
#include "tests/support/Dates.h"
#include "tests/support/LocaleTextsPin.h"
#include "tests/support/Windows.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWindow>
#include <memory>

namespace datora::test {

// Creates the application object and both windows; the main window is shown and active
// with the focus on the calendar, as at the start of the run.
class ProgramFixture {
public:
    explicit ProgramFixture(bool show = true);
    ~ProgramFixture();

    TApplication& App() { return *app_; }
    TMainScreen& Main() { return *MainScreen; }
    TAboutfm& About() { return *Aboutfm; }

private:
    std::unique_ptr<TApplication> app_;
};

// What an open message box showed, read from the real box; dismisses it with its OK button.
// The watch for the box ends with this record.
struct SeenBox {
    SeenBox() = default;
    SeenBox(const SeenBox&) = delete;
    SeenBox& operator=(const SeenBox&) = delete;
    ~SeenBox();

    bool Seen = false;
    QString Caption;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    int Buttons = 0;
    bool OkButton = false;
    QString OkText;
    bool Modal = false;
    Qt::LayoutDirection Direction = Qt::LeftToRight;
    QPointer<QWidget> Parent;
    // What the window system is told: Wayland's parent toplevel, X11's transient-for.
    QPointer<QWindow> TransientParent;
    // Why no box was seen, when the watch gave up: for the failure message.
    QString Missing;
    QPointer<QTimer> Watch;
};
// How long DismissNextBox waits for the box before it gives up.
constexpr int kBoxWaitMs = 20000;
// Arms a timer that waits for the next modal message box, records it and presses its OK. When
// none comes within kBoxWaitMs it gives up, saying so, and closes any other message box open
// then, so that a box that is not modal cannot block the test for ever.
void DismissNextBox(SeenBox& seen);

// How long a run of the event loop may take before RunEnds ends it.
constexpr int kRunWaitMs = 30000;
// Runs the application's event loop. A run that has not ended within kRunWaitMs is ended
// there and answers false, so that it fails the test instead of hanging it.
bool RunEnds(TApplication& app);

// Widget coordinates of the centre of a day's cell in the main window's calendar, for a
// month laid out with weeks starting on Sunday: cells of 30 x 14 with 1-pixel lines inside
// a 2-pixel border.
QPoint DayCellCentre(int year, int month, int day);

// The locale texts pinned for one test, with the long date pattern "mmmm d, yyyy".
class LongDatePin : public LocaleTextsPin {
public:
    LongDatePin();
};

} // namespace datora::test
