#pragma once

// The program's two windows built in the test process exactly as the program block builds
// them, with the error box replaced by a recorder that dismisses nothing by itself.

#include "app/AboutForm.h"
#include "app/MainScreen.h"
#include "platform/application/Application.h"
#include "runtime/DateValue.h"

#include <QMessageBox>
#include <QString>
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
struct SeenBox {
    bool Seen = false;
    QString Caption;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    int Buttons = 0;
    bool OkButton = false;
    bool Modal = false;
};
// Arms a timer that waits for the next modal message box, records it and presses its OK.
void DismissNextBox(SeenBox& seen);

// Activates a window and waits until Qt reports it active.
bool ActivateAndWait(QWidget& window);

// A date from std::chrono's proleptic Gregorian calendar, not from the runtime under test.
DateValue DateOf(int year, int month, int day);

// Widget coordinates of the centre of a day's cell in the main window's calendar, for a
// month laid out with weeks starting on Sunday: cells of 30 x 14 with 1-pixel lines inside
// a 2-pixel border.
QPoint DayCellCentre(int year, int month, int day);

// The long date pattern pinned to "mmmm d, yyyy" for one test.
class LongDatePin {
public:
    LongDatePin();
    ~LongDatePin();

private:
    std::string saved_;
};

} // namespace datora::test
