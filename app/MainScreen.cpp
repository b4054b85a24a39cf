/*
 * Steps the calendar from the main window's buttons and mirrors its date in the caption. The
 * constructor gives LoadLayout a table of handlers by name, then fetches the controls by name. The
 * step buttons only move the calendar; the caption follows when the calendar's OnChange reaches
 * Calendar1Change. The About button uses the form that main creates after this one.
 */
#include "app/MainScreen.h"

#include "app/AboutForm.h"
#include "app/FormLayouts.h"
#include "platform/controls/LayoutLoader.h"
#include "runtime/DateFormatter.h"
#include "runtime/LocaleTexts.h"

namespace datora {

TMainScreen* MainScreen = nullptr;

TMainScreen::TMainScreen() {
    // The keys are the handler names stored in MainScreenLayout, so a rename, even of
    // NBextYearBtnClick, has to be made in both places.
    const THandlerTable handlers{
        {"PrevYearBtnClick", [this](TObject* s) { PrevYearBtnClick(s); }},
        {"PrevMonthBtnClick", [this](TObject* s) { PrevMonthBtnClick(s); }},
        {"NBextYearBtnClick", [this](TObject* s) { NBextYearBtnClick(s); }},
        {"NextMonthBtnClick", [this](TObject* s) { NextMonthBtnClick(s); }},
        {"Calendar1Change", [this](TObject* s) { Calendar1Change(s); }},
        {"Button1Click", [this](TObject* s) { Button1Click(s); }},
        {"AboutbtnClick", [this](TObject* s) { AboutbtnClick(s); }},
    };
    const auto controls = LoadLayout(*this, MainScreenLayout(), handlers);
    // Calendar1 is null until this line, so Calendar1Change and the step handlers must not run
    // earlier.
    Calendar1 = ControlOf<TCalendar>(controls, "Calendar1");
    PrevYearBtn = ControlOf<TButton>(controls, "PrevYearBtn");
    PrevMonthBtn = ControlOf<TButton>(controls, "PrevMonthBtn");
    NBextYearBtn = ControlOf<TButton>(controls, "NBextYearBtn");
    NextMonthBtn = ControlOf<TButton>(controls, "NextMonthBtn");
    Titltelbl = ControlOf<TLabel>(controls, "Titltelbl");
    Aboutbtn = ControlOf<TButton>(controls, "Aboutbtn");
    Label2 = ControlOf<TLabel>(controls, "Label2");
    Button1 = ControlOf<TButton>(controls, "Button1");
}

void TMainScreen::PrevYearBtnClick(TObject* /*sender*/) {
    Calendar1->PrevYear();
}

void TMainScreen::PrevMonthBtnClick(TObject* /*sender*/) {
    Calendar1->PrevMonth();
}

void TMainScreen::NBextYearBtnClick(TObject* /*sender*/) {
    Calendar1->NextYear();
}

void TMainScreen::NextMonthBtnClick(TObject* /*sender*/) {
    Calendar1->NextMonth();
}

void TMainScreen::Calendar1Change(TObject* /*sender*/) {
    // The pattern is read on each call, so a reloaded one shows from the next change. With "mmmm
    // d, yyyy", 31 January 2024 gives "January 31, 2024".
    SetCaption(QString::fromStdString(
        FormatDate(GlobalLocaleTexts().LongDateFormat, Calendar1->SelectedDate())));
}

void TMainScreen::Button1Click(TObject* /*sender*/) {
    Close();
}

void TMainScreen::AboutbtnClick(TObject* /*sender*/) {
    Aboutfm->Show();
}

} // namespace datora
