#pragma once

#include "calendar/Calendar.h"
#include "platform/controls/Button.h"
#include "platform/controls/Form.h"
#include "platform/controls/Label.h"

namespace datora {

// The main window: a welcome banner, a hint, the month calendar, and buttons that step the
// calendar by year and by month, open the About window and end the program. The caption
// shows the calendar's date in the long date pattern after every change.
class TMainScreen : public TForm {
    Q_OBJECT

public:
    TMainScreen();

    TCalendar* Calendar1 = nullptr;
    TButton* PrevYearBtn = nullptr;
    TButton* PrevMonthBtn = nullptr;
    TButton* NBextYearBtn = nullptr;
    TButton* NextMonthBtn = nullptr;
    TLabel* Titltelbl = nullptr;
    TButton* Aboutbtn = nullptr;
    TLabel* Label2 = nullptr;
    TButton* Button1 = nullptr;

    void PrevYearBtnClick(TObject* sender);
    void PrevMonthBtnClick(TObject* sender);
    void NBextYearBtnClick(TObject* sender);
    void NextMonthBtnClick(TObject* sender);
    void Calendar1Change(TObject* sender);
    void Button1Click(TObject* sender);
    void AboutbtnClick(TObject* sender);
};

// The program's main window, set while it exists.
extern TMainScreen* MainScreen;

} // namespace datora
