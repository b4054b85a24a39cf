/*
 * Works out the expected outcome of a month or year step with chrono arithmetic, limited to years
 * 1 to 9999.
 */
#include "tests/support/DateSteps.h"

#include "tests/support/Dates.h"

#include <algorithm>
#include <chrono>

namespace datora::test {

namespace {

using namespace std::chrono;

constexpr year kFirstYear{1};
constexpr year kLastYear{9999};

} // namespace

DateStep ExpectedMonthStep(int ymd, int delta) {
    // Adding months to a year_month carries into the year and leaves the day aside: 20240131 plus
    // 1 gives February 2024, whose last day then cuts 31 to 29.
    const year_month ym = year{YearOf(ymd)} / month{unsigned(MonthOf(ymd))} + months{delta};
    if (ym.year() < kFirstYear || ym.year() > kLastYear) {
        return {{}, true};
    }
    const unsigned lastDay = unsigned(year_month_day_last{ym / last}.day());
    const unsigned d = std::min(unsigned(DayOf(ymd)), lastDay);
    return {{Ymd(int(ym.year()), int(unsigned(ym.month())), int(d))}, false};
}

DateStep ExpectedYearStep(int ymd, int delta) {
    DateStep step;
    int d = DayOf(ymd);
    // This happens even when the target is a leap year: 20240229 plus 4 reports 20240228, then
    // 20280228.
    if (MonthOf(ymd) == 2 && d == 29) {
        d = 28;
        step.changes.push_back(Ymd(YearOf(ymd), 2, d));
    }
    const year to = year{YearOf(ymd) + delta};
    if (to < kFirstYear || delta == 0) {
        return step;
    }
    if (to > kLastYear) {
        step.fails = true;
        return step;
    }
    step.changes.push_back(Ymd(int(to), MonthOf(ymd), d));
    return step;
}

} // namespace datora::test
