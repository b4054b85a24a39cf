#pragma once

// Dates for the tests' expectations, from std::chrono's proleptic Gregorian calendar, not
// from the runtime under test. A date is a yyyymmdd integer.

#include "platform/grid/CustomGrid.h"
#include "runtime/DateValue.h"

namespace datora::test {

int Ymd(int year, int month, int day);
int YearOf(int ymd);
int MonthOf(int ymd);
int DayOf(int ymd);

// The date value of a date, and the date of a whole day's value (day 0 is 30 December 1899).
DateValue DateOf(int ymd);
DateValue DateOf(int year, int month, int day);
int YmdOf(DateValue value);

// Weekday of a date, 0 = Sunday.
int WeekdayOf(int ymd);
int MonthLengthOf(int year, int month);
// Today's date as the local clock (TZ=UTC in the tests) has it.
int TodayYmd();

// Where a month lays out in a seven-column grid below one row of day names, weeks starting
// on startOfWeek (0 = Sunday): the column of day 1, the day number of cell (0, 1), the cell
// of a day, and the day a cell holds (0 for the header row, the empty cells and any cell
// outside the grid).
int FirstColumn(int year, int month, int startOfWeek);
int ExpectedMonthOffset(int year, int month, int startOfWeek);
TGridCoord ExpectedCell(int ymd, int startOfWeek);
int ExpectedDayAt(int year, int month, int startOfWeek, int column, int row);

} // namespace datora::test
