#pragma once

// Shared helpers of the calendar tests: dates from an independent calendar (std::chrono),
// a calendar that counts its refreshes and the cells it is asked about, pinned locale texts,
// a captured exception handler and a shown window that hosts the calendar.

#include "calendar/Calendar.h"
#include "platform/core/ExceptionGuard.h"
#include "runtime/LocaleTexts.h"

#include <QLineEdit>
#include <QPoint>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace datora {

// Cells read as (column, row) in test failure messages.
inline char* toString(const TGridCoord& cell) {
    return QTest::toString(QStringLiteral("(%1, %2)").arg(cell.X).arg(cell.Y));
}

} // namespace datora

Q_DECLARE_METATYPE(datora::TGridCoord)

namespace datora::test {

// Dates as yyyymmdd integers, converted with std::chrono, not with the runtime under test.
int Ymd(int year, int month, int day);
DateValue DateOf(int ymd);
int YmdOf(DateValue value);
int YearOf(int ymd);
int MonthOf(int ymd);
int DayOf(int ymd);
// Weekday of a date, 0 = Sunday.
int WeekdayOf(int ymd);
int MonthLengthOf(int year, int month);
// Today's date as the local clock (TZ=UTC in the tests) has it.
int TodayYmd();

// Where a month lays out in the grid for a first weekday: column of day 1, the day number of
// cell (0, 1), and the cell of any day.
int FirstColumn(int year, int month, int startOfWeek);
int ExpectedMonthOffset(int year, int month, int startOfWeek);
TGridCoord ExpectedCell(int ymd, int startOfWeek);
// What a cell should show, from the independent calendar and the given day names.
std::string ExpectedCellText(int ymd, int startOfWeek, int column, int row,
                             const std::array<std::string, 7>& dayNames);

// Holds GlobalLocaleTexts() for one test and gives back what was there before.
class LocaleTextsPin {
public:
    LocaleTextsPin();
    ~LocaleTextsPin();
    LocaleTextsPin(const LocaleTextsPin&) = delete;
    LocaleTextsPin& operator=(const LocaleTextsPin&) = delete;

private:
    LocaleTexts saved_;
};

// Collects the messages of exceptions that reach the platform's guard.
class ExceptionCapture {
public:
    ExceptionCapture();
    ~ExceptionCapture();
    ExceptionCapture(const ExceptionCapture&) = delete;
    ExceptionCapture& operator=(const ExceptionCapture&) = delete;
    QStringList messages;

private:
    ExceptionHandler saved_;
};

// A calendar that counts RefreshMonth calls and records every cell the veto is asked about.
class ProbeCalendar : public TCalendar {
public:
    using TCalendar::TCalendar;

    struct VetoAsk {
        TGridCoord cell;
        bool accepted;
    };

    void RefreshMonth() override;
    // The veto as the grid base asks it.
    bool AskVeto(int column, int row) { return CanSelectCell(column, row); }

    int refreshCount = 0;
    std::vector<VetoAsk> asks;

protected:
    bool CanSelectCell(int column, int row) override;
};

// Records "click:<day>", "change:<day>" and "dblclick" with the Day() read at that moment.
void RecordEvents(TCalendar& calendar, QStringList& events);

// A shown, active top-level window with the calendar (client area clientWidth x clientHeight)
// and a line edit that can take the focus from it.
struct CalendarHost {
    CalendarHost(int clientWidth = 221, int clientHeight = 109);
    std::unique_ptr<QWidget> window;
    ProbeCalendar* calendar = nullptr;
    QLineEdit* edit = nullptr;
};

// Widget coordinates of the centre of a cell, from the cell size the calendar holds.
QPoint CellCentre(const TCalendar& calendar, int column, int row);

} // namespace datora::test
