/*
 * Converts between yyyymmdd integers, chrono dates and day-count values, and derives the expected
 * calendar grid from them. The grid functions all build on the column of day 1.
 */
#include "tests/support/Dates.h"

#include <chrono>
#include <cmath>

namespace datora::test {

namespace {

using namespace std::chrono;

constexpr sys_days kDayZero = sys_days{year{1899} / December / 30};

year_month_day ToChrono(int ymd) {
    return year{YearOf(ymd)} / month{static_cast<unsigned>(MonthOf(ymd))} /
           day{static_cast<unsigned>(DayOf(ymd))};
}

} // namespace

int Ymd(int y, int m, int d) {
    return y * 10000 + m * 100 + d;
}

int YearOf(int ymd) {
    return ymd / 10000;
}

int MonthOf(int ymd) {
    return ymd / 100 % 100;
}

int DayOf(int ymd) {
    return ymd % 100;
}

DateValue DateOf(int ymd) {
    return static_cast<DateValue>((sys_days{ToChrono(ymd)} - kDayZero).count());
}

DateValue DateOf(int y, int m, int d) {
    return DateOf(Ymd(y, m, d));
}

int YmdOf(DateValue value) {
    // Rounding down, not toward zero, matters before day 0: -0.25 belongs to day -1, 29 December
    // 1899.
    const year_month_day date{kDayZero + days{static_cast<long long>(std::floor(value))}};
    return Ymd(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())));
}

int WeekdayOf(int ymd) {
    return int(weekday{sys_days{ToChrono(ymd)}}.c_encoding());
}

int MonthLengthOf(int y, int m) {
    return int(unsigned(year_month_day_last{year{y} / month{unsigned(m)} / last}.day()));
}

int TodayYmd() {
    // system_clock counts in UTC, so this matches the local date only while the time zone is UTC.
    const year_month_day date{floor<days>(system_clock::now())};
    return Ymd(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())));
}

int FirstColumn(int y, int m, int startOfWeek) {
    // Adding 7 keeps the remainder from going negative: a Sunday with weeks starting on Monday
    // gives (0 - 1 + 7) % 7 = 6.
    return (WeekdayOf(Ymd(y, m, 1)) - startOfWeek + 7) % 7;
}

int ExpectedMonthOffset(int y, int m, int startOfWeek) {
    return 1 - FirstColumn(y, m, startOfWeek);
}

TGridCoord ExpectedCell(int ymd, int startOfWeek) {
    // For 20240131 with Sunday first, day 1 is in column 1, so the index is 31 and the cell is (3,
    // 5).
    const int index = FirstColumn(YearOf(ymd), MonthOf(ymd), startOfWeek) + DayOf(ymd) - 1;
    return {index % 7, index / 7 + 1};
}

int ExpectedDayAt(int y, int m, int startOfWeek, int column, int row) {
    if (column < 0 || column > 6 || row < 1 || row > 6) {
        return 0;
    }
    const int day = column + 7 * (row - 1) + ExpectedMonthOffset(y, m, startOfWeek);
    return day >= 1 && day <= MonthLengthOf(y, m) ? day : 0;
}

} // namespace datora::test
