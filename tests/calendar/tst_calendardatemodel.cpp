// The date model of the calendar: the one selected date, its parts, stepping by month and
// by year, the refusals and failures, and the change notification.

#include "runtime/Exceptions.h"
#include "tests/calendar/CalendarTestSupport.h"

#include <QTest>
#include <chrono>
#include <climits>
#include <optional>

using namespace datora;
using namespace datora::test;

namespace {

// Table rows name a way of changing the date with one of these, so a single test body can drive
// five different calls.
enum class Op { NextMonth, PrevMonth, NextYear, PrevYear, SetPart };

// Only SetPart reads part and value; the four steps ignore them, so their rows can leave both at
// 0. Nothing is caught here: failures() needs the exception to reach its own try block, and in
// silentRefusals() a throw has to fail the row.
void Apply(TCalendar& calendar, Op op, int part, int value) {
    switch (op) {
    case Op::NextMonth:
        calendar.NextMonth();
        break;
    case Op::PrevMonth:
        calendar.PrevMonth();
        break;
    case Op::NextYear:
        calendar.NextYear();
        break;
    case Op::PrevYear:
        calendar.PrevYear();
        break;
    case Op::SetPart:
        calendar.SetDatePart(part, value);
        break;
    }
}

// What one OnChange call saw: the date and the layout already refreshed for it.
struct ChangeSeen {
    int ymd = 0;
    int monthOffset = 0;
    TGridCoord cell;
    std::string currentCellText;
    // Holds refreshCount as it stood inside the handler. Start() resets the counter, so the first
    // notification of a step must find 1 here and the second 2.
    int refreshesBefore = 0;
};

// The handler keeps references to both arguments, so the vector must stay alive for as long as the
// calendar can notify. A failed sender check returns from the lambda alone, before push_back, so
// the caller's size check fails as well.
void RecordChanges(ProbeCalendar& calendar, std::vector<ChangeSeen>& seen) {
    calendar.SetOnChange([&calendar, &seen](TObject* sender) {
        QCOMPARE_EQ(sender, &calendar);
        seen.push_back({YmdOf(calendar.SelectedDate()),
                        calendar.MonthOffset(),
                        {calendar.Col(), calendar.Row()},
                        calendar.CellText(calendar.Col(), calendar.Row()),
                        calendar.refreshCount});
    });
}

// Puts the calendar on a date without recording that change.
void Start(ProbeCalendar& calendar, int ymd) {
    calendar.SetSelectedDate(DateOf(ymd));
    // SetSelectedDate refreshes the layout itself, so counting restarts here and the step under
    // test begins at 0. UseCurrentDate is still true at this point, and the flag checks in the
    // tests build on that.
    calendar.refreshCount = 0;
}

} // namespace

// Lets Op be stored in a QTest column and read back with QFETCH. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Op)

class TestCalendarDateModel : public QObject {
    Q_OBJECT

private slots:
    // QTest runs init and cleanup around each data row, so a row gets a fresh pin. The calendars
    // are locals of the test bodies and are gone before cleanup drops it.
    void init() { pin_.emplace(); }
    void cleanup() { pin_.reset(); }

    void construction();
    void steps_data();
    void steps();
    void failures_data();
    void failures();
    void silentRefusals_data();
    void silentRefusals();
    void parts();
    void setSelectedDateAlwaysNotifies();
    void refreshFailureClearsUpdating();
    void isLeapYear_data();
    void isLeapYear();
    void leapYearsAgreeWithGregorianCalendar();
    void daysPerMonth();
    void useCurrentDate();

private:
    std::optional<LocaleTextsPin> pin_;
};

void TestCalendarDateModel::construction() {
    // Today is read on both sides of the constructor because midnight may fall in between. With
    // 20240630 before and 20240701 after, either is a correct selection.
    const int before = TodayYmd();
    TCalendar calendar;
    const int after = TodayYmd();
    const int selected = YmdOf(calendar.SelectedDate());
    QVERIFY2(selected == before || selected == after, qPrintable(QString::number(selected)));
    QVERIFY(calendar.UseCurrentDate());
    // Going through year, month and day and back must give the same value, so the initial date
    // holds nothing beyond those three parts.
    QCOMPARE(calendar.SelectedDate(), DateOf(selected));

    // One header row leaves six week rows. Five would not do: a month can begin after 6 empty
    // cells, and 6 + 31 = 37 is more than the 35 cells of five weeks.
    QCOMPARE(calendar.ColCount(), 7);
    QCOMPARE(calendar.RowCount(), 7);
    QCOMPARE(calendar.FixedCols(), 0);
    QCOMPARE(calendar.FixedRows(), 1);
    QCOMPARE(calendar.ScrollBars(), TScrollStyle::None);
    // The expected set is derived from kDefaultGridOptions, so a change to the grid's defaults
    // carries over and only these two differences are pinned.
    QCOMPARE(calendar.Options(), (kDefaultGridOptions & ~TGridOptions{goRangeSelect}) |
                                     TGridOptions{goDrawFocusSelected});
    QCOMPARE(calendar.GridLineWidth(), 1);
    QCOMPARE(calendar.StartOfWeek(), TDayOfWeek{0});
    QVERIFY(!calendar.ReadOnly);
    QVERIFY(!calendar.Updating());

    // The month is laid out before any window exists.
    QCOMPARE(calendar.MonthOffset(), ExpectedMonthOffset(YearOf(selected), MonthOf(selected), 0));
    const TGridCoord cell = ExpectedCell(selected, 0);
    QCOMPARE(calendar.Col(), cell.X);
    QCOMPARE(calendar.Row(), cell.Y);
}

void TestCalendarDateModel::steps_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<Op>("op");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("value");
    // Lists the dates OnChange must report, in order. The last one is also the final selection, so
    // the list may not be empty.
    QTest::addColumn<QList<int>>("notified");
    QTest::addColumn<bool>("keepsUseCurrentDate");

    const auto row = [](const char* name, int start, Op op, QList<int> notified, int part = 0,
                        int value = 0) {
        // Stepping by month leaves the flag set, while a year step or a successful part write
        // clears it. The expectation therefore follows from the operation and needs no column in
        // the rows.
        const bool keeps = op == Op::NextMonth || op == Op::PrevMonth;
        QTest::newRow(name) << start << op << part << value << notified << keeps;
    };
    // A month step cuts the day down to the length of the target month: day 31 becomes 28 here and
    // 29 in the leap year of the next row.
    row("next month 31 Jan 2023", Ymd(2023, 1, 31), Op::NextMonth, {Ymd(2023, 2, 28)});
    row("next month 31 Jan 2024", Ymd(2024, 1, 31), Op::NextMonth, {Ymd(2024, 2, 29)});
    row("prev month 31 Mar 2023", Ymd(2023, 3, 31), Op::PrevMonth, {Ymd(2023, 2, 28)});
    row("prev month 31 Mar 2024", Ymd(2024, 3, 31), Op::PrevMonth, {Ymd(2024, 2, 29)});
    // The day is only ever cut, not stretched: the last day of November becomes 30 December and
    // not the 31st.
    row("next month 30 Nov", Ymd(2023, 11, 30), Op::NextMonth, {Ymd(2023, 12, 30)});
    row("next month 31 Dec 2023", Ymd(2023, 12, 31), Op::NextMonth, {Ymd(2024, 1, 31)});
    row("prev month 1 Jan 2024", Ymd(2024, 1, 1), Op::PrevMonth, {Ymd(2023, 12, 1)});
    row("next month 15 Jun", Ymd(2024, 6, 15), Op::NextMonth, {Ymd(2024, 7, 15)});
    row("prev month 15 Jun", Ymd(2024, 6, 15), Op::PrevMonth, {Ymd(2024, 5, 15)});
    row("next month 31 May 1900", Ymd(1900, 5, 31), Op::NextMonth, {Ymd(1900, 6, 30)});
    row("next month into 9999", Ymd(9998, 12, 31), Op::NextMonth, {Ymd(9999, 1, 31)});
    row("prev month into year 1", Ymd(1, 2, 28), Op::PrevMonth, {Ymd(1, 1, 28)});
    // 29 February has no counterpart in the next or previous year, so the step first moves to the
    // 28th and then changes the year. Both are full changes with their own refresh and
    // notification, hence two dates.
    row("next year 29 Feb 2024", Ymd(2024, 2, 29), Op::NextYear,
        {Ymd(2024, 2, 28), Ymd(2025, 2, 28)});
    row("prev year 29 Feb 2024", Ymd(2024, 2, 29), Op::PrevYear,
        {Ymd(2024, 2, 28), Ymd(2023, 2, 28)});
    row("next year 29 Feb 1996 into leap-free 1997", Ymd(1996, 2, 29), Op::NextYear,
        {Ymd(1996, 2, 28), Ymd(1997, 2, 28)});
    row("next year 28 Feb 2023", Ymd(2023, 2, 28), Op::NextYear, {Ymd(2024, 2, 28)});
    row("prev year 1 Mar 2024", Ymd(2024, 3, 1), Op::PrevYear, {Ymd(2023, 3, 1)});
    row("next year into 9999", Ymd(9998, 7, 4), Op::NextYear, {Ymd(9999, 7, 4)});
    row("prev year into year 1", Ymd(2, 7, 4), Op::PrevYear, {Ymd(1, 7, 4)});
    // A direct year write does not pass through the 28th. 29 February exists in 2028 as well, so a
    // single change arrives there with the day kept.
    row("year := 2028 on 29 Feb 2024", Ymd(2024, 2, 29), Op::SetPart, {Ymd(2028, 2, 29)}, dpYear,
        2028);
    row("year := 9999", Ymd(2024, 6, 12), Op::SetPart, {Ymd(9999, 6, 12)}, dpYear, 9999);
    // Part writes do not cut the day, so the row uses a day that just fits: 30 January becomes 30
    // April. A day that does not fit is a failure, as in the rows for month 2 and month 11 of
    // failures_data().
    row("month := 4 on 30 Jan", Ymd(2024, 1, 30), Op::SetPart, {Ymd(2024, 4, 30)}, dpMonth, 4);
    row("month := 12", Ymd(2024, 1, 31), Op::SetPart, {Ymd(2024, 12, 31)}, dpMonth, 12);
    row("day := 29 in Feb 2024", Ymd(2024, 2, 1), Op::SetPart, {Ymd(2024, 2, 29)}, dpDay, 29);
    row("day := 1", Ymd(2024, 8, 31), Op::SetPart, {Ymd(2024, 8, 1)}, dpDay, 1);
}

void TestCalendarDateModel::steps() {
    QFETCH(int, start);
    QFETCH(Op, op);
    QFETCH(int, part);
    QFETCH(int, value);
    QFETCH(QList<int>, notified);
    QFETCH(bool, keepsUseCurrentDate);

    ProbeCalendar calendar;
    Start(calendar, start);
    std::vector<ChangeSeen> seen;
    RecordChanges(calendar, seen);

    Apply(calendar, op, part, value);

    QCOMPARE(YmdOf(calendar.SelectedDate()), notified.last());
    QCOMPARE(calendar.UseCurrentDate(), keepsUseCurrentDate);
    // QCOMPARE leaves the function on a mismatch, so the loop below can index notified by the
    // position in seen without running past its end.
    QCOMPARE(int(seen.size()), int(notified.size()));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const int ymd = notified[qsizetype(i)];
        QCOMPARE(seen[i].ymd, ymd);
        // Each notification comes after its own refresh: the layout already shows the date.
        QCOMPARE(seen[i].refreshesBefore, int(i) + 1);
        QCOMPARE(seen[i].monthOffset, ExpectedMonthOffset(YearOf(ymd), MonthOf(ymd), 0));
        QCOMPARE(seen[i].cell, ExpectedCell(ymd, 0));
        QCOMPARE(seen[i].currentCellText, std::to_string(DayOf(ymd)));
    }
    // Together with the check inside the loop this shows that no refresh happened without a
    // notification following it.
    QCOMPARE(calendar.refreshCount, int(notified.size()));
    QCOMPARE(calendar.Year(), YearOf(notified.last()));
    QCOMPARE(calendar.Month(), MonthOf(notified.last()));
    QCOMPARE(calendar.Day(), DayOf(notified.last()));
}

// In these rows the calendar gets as far as building a date that does not exist or lies outside
// the years 1 to 9999, and the encoding throws. Values rejected before that point belong to
// silentRefusals_data().
void TestCalendarDateModel::failures_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<Op>("op");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("value");

    QTest::newRow("next year in 9999") << Ymd(9999, 6, 15) << Op::NextYear << 0 << 0;
    QTest::newRow("next month in Dec 9999") << Ymd(9999, 12, 15) << Op::NextMonth << 0 << 0;
    QTest::newRow("next month on 31 Dec 9999") << Ymd(9999, 12, 31) << Op::NextMonth << 0 << 0;
    QTest::newRow("prev month in Jan 0001") << Ymd(1, 1, 15) << Op::PrevMonth << 0 << 0;
    QTest::newRow("prev month on 1 Jan 0001") << Ymd(1, 1, 1) << Op::PrevMonth << 0 << 0;
    // NextYear from the same start succeeds because it moves to the 28th first. The plain write
    // tries 29 February 2023 and throws.
    QTest::newRow("year := 2023 on 29 Feb 2024")
        << Ymd(2024, 2, 29) << Op::SetPart << int(dpYear) << 2023;
    QTest::newRow("month := 2 on 31 Mar") << Ymd(2024, 3, 31) << Op::SetPart << int(dpMonth) << 2;
    QTest::newRow("month := 11 on 31 Oct")
        << Ymd(2024, 10, 31) << Op::SetPart << int(dpMonth) << 11;
    QTest::newRow("year := 10000") << Ymd(2024, 6, 12) << Op::SetPart << int(dpYear) << 10000;
    QTest::newRow("year := 65535") << Ymd(2024, 6, 12) << Op::SetPart << int(dpYear) << 65535;
    // 65537 and 67560 would wrap around 16 bits to 1 and 2024.
    QTest::newRow("year := 65537") << Ymd(2024, 6, 12) << Op::SetPart << int(dpYear) << 65537;
    QTest::newRow("year := 67560") << Ymd(2024, 6, 12) << Op::SetPart << int(dpYear) << 67560;
    QTest::newRow("year := 2^31-1") << Ymd(2024, 6, 12) << Op::SetPart << int(dpYear) << INT_MAX;
}

void TestCalendarDateModel::failures() {
    QFETCH(int, start);
    QFETCH(Op, op);
    QFETCH(int, part);
    QFETCH(int, value);

    ProbeCalendar calendar;
    Start(calendar, start);
    const TGridCoord cell{calendar.Col(), calendar.Row()};
    const int offset = calendar.MonthOffset();
    std::vector<ChangeSeen> seen;
    RecordChanges(calendar, seen);

    // Staying empty means that nothing was thrown, which is a different failure from a wrong
    // message. Other exception types are not caught and fail the row by themselves.
    std::optional<std::string> message;
    try {
        Apply(calendar, op, part, value);
    } catch (const EConvertError& e) {
        message = e.Message();
    }
    QVERIFY(message.has_value());
    QCOMPARE(*message, std::string("Invalid argument to date encode"));
    QCOMPARE(YmdOf(calendar.SelectedDate()), start);
    // A successful part write clears this flag, so finding it set shows that a failed write leaves
    // it alone. The zero refresh count likewise shows that the failure comes before any layout
    // work.
    QVERIFY(calendar.UseCurrentDate());
    QCOMPARE(calendar.refreshCount, 0);
    QVERIFY(seen.empty());
    QCOMPARE(calendar.MonthOffset(), offset);
    QCOMPARE((TGridCoord{calendar.Col(), calendar.Row()}), cell);
}

// These calls return without throwing and without changing anything. The limits are uneven: a day
// or month that is too large is ignored, whereas a year above 9999 throws, and so does a month too
// short for the current day.
void TestCalendarDateModel::silentRefusals_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<Op>("op");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("value");

    const int april = Ymd(2024, 4, 15);
    QTest::newRow("day 31 in April") << april << Op::SetPart << int(dpDay) << 31;
    QTest::newRow("day 29 in Feb 2023") << Ymd(2023, 2, 10) << Op::SetPart << int(dpDay) << 29;
    QTest::newRow("day 30 in Feb 2024") << Ymd(2024, 2, 10) << Op::SetPart << int(dpDay) << 30;
    // Writing the value a part already has is no change, so it neither notifies nor clears
    // UseCurrentDate. SetSelectedDate behaves differently and notifies even for an equal date.
    QTest::newRow("same day") << april << Op::SetPart << int(dpDay) << 15;
    QTest::newRow("same month") << april << Op::SetPart << int(dpMonth) << 4;
    QTest::newRow("same year") << april << Op::SetPart << int(dpYear) << 2024;
    QTest::newRow("day 0") << april << Op::SetPart << int(dpDay) << 0;
    QTest::newRow("day -1") << april << Op::SetPart << int(dpDay) << -1;
    QTest::newRow("month 0") << april << Op::SetPart << int(dpMonth) << 0;
    QTest::newRow("year 0") << april << Op::SetPart << int(dpYear) << 0;
    QTest::newRow("year INT_MIN") << april << Op::SetPart << int(dpYear) << INT_MIN;
    QTest::newRow("month 13") << april << Op::SetPart << int(dpMonth) << 13;
    // 65539 and 65546 would wrap around 16 bits to month 3 and day 10.
    QTest::newRow("month 65539") << april << Op::SetPart << int(dpMonth) << 65539;
    QTest::newRow("month INT_MAX") << april << Op::SetPart << int(dpMonth) << INT_MAX;
    QTest::newRow("day 65546") << april << Op::SetPart << int(dpDay) << 65546;
    QTest::newRow("day INT_MAX") << april << Op::SetPart << int(dpDay) << INT_MAX;
    // The value 3 would be acceptable as a day or a month in April 2024, so the refusal can only
    // come from the part number.
    QTest::newRow("part 0") << april << Op::SetPart << 0 << 3;
    QTest::newRow("part 4") << april << Op::SetPart << 4 << 3;
    QTest::newRow("part -1") << april << Op::SetPart << -1 << 3;
    // Year 1 is a quiet stop for PrevYear, while PrevMonth from January of year 1 throws.
    QTest::newRow("prev year in year 1") << Ymd(1, 6, 12) << Op::PrevYear << 0 << 0;
}

void TestCalendarDateModel::silentRefusals() {
    QFETCH(int, start);
    QFETCH(Op, op);
    QFETCH(int, part);
    QFETCH(int, value);

    ProbeCalendar calendar;
    Start(calendar, start);
    std::vector<ChangeSeen> seen;
    RecordChanges(calendar, seen);

    Apply(calendar, op, part, value);

    QCOMPARE(YmdOf(calendar.SelectedDate()), start);
    QVERIFY(calendar.UseCurrentDate());
    QCOMPARE(calendar.refreshCount, 0);
    QVERIFY(seen.empty());
}

void TestCalendarDateModel::parts() {
    TCalendar calendar;
    calendar.SetSelectedDate(DateOf(Ymd(1987, 10, 19)));
    QCOMPARE(calendar.GetDatePart(dpYear), 1987);
    QCOMPARE(calendar.GetDatePart(dpMonth), 10);
    QCOMPARE(calendar.GetDatePart(dpDay), 19);
    // An unknown part reads as -1, which no real year, month or day can be.
    QCOMPARE(calendar.GetDatePart(0), -1);
    QCOMPARE(calendar.GetDatePart(4), -1);
    QCOMPARE(calendar.DaysThisMonth(), 31);

    // The property writers are the part writer.
    calendar.SetYear(2000);
    // Each write encodes a whole date, so the stages in between must exist too: 19 October 2000,
    // then 19 February 2000, then the 29th, which is there because 2000 is divisible by 400.
    calendar.SetMonth(2);
    calendar.SetDay(29);
    QCOMPARE(YmdOf(calendar.SelectedDate()), Ymd(2000, 2, 29));
    QCOMPARE(calendar.DaysThisMonth(), 29);
    QVERIFY(!calendar.UseCurrentDate());
}

void TestCalendarDateModel::setSelectedDateAlwaysNotifies() {
    ProbeCalendar calendar;
    Start(calendar, Ymd(2024, 6, 12));
    std::vector<ChangeSeen> seen;
    RecordChanges(calendar, seen);

    calendar.SetSelectedDate(calendar.SelectedDate());
    calendar.SetSelectedDate(DateOf(Ymd(2015, 2, 1)));

    QCOMPARE(int(seen.size()), 2);
    QCOMPARE(seen[0].ymd, Ymd(2024, 6, 12));
    QCOMPARE(seen[1].ymd, Ymd(2015, 2, 1));
    // 1 February 2015 is a Sunday, the first day of the week here, so it takes the first cell
    // under the header.
    QCOMPARE(seen[1].cell, (TGridCoord{0, 1}));
    QCOMPARE(calendar.refreshCount, 2);
    QVERIFY(calendar.UseCurrentDate());
}

void TestCalendarDateModel::refreshFailureClearsUpdating() {
    ProbeCalendar calendar;
    Start(calendar, Ymd(9999, 12, 31));
    const int offset = calendar.MonthOffset();
    const TGridCoord cell{calendar.Col(), calendar.Row()};
    std::vector<ChangeSeen> seen;
    RecordChanges(calendar, seen);

    // A date past 9999 cannot be laid out: the refresh fails and nothing is notified.
    for (const DateValue beyond : {DateOf(Ymd(9999, 12, 31)) + 1, DateOf(Ymd(1, 1, 1)) - 1}) {
        std::optional<std::string> message;
        try {
            calendar.SetSelectedDate(beyond);
        } catch (const EConvertError& e) {
            message = e.Message();
        }
        QCOMPARE(message, std::optional<std::string>("Invalid argument to date encode"));
        // The flag has to be down again even though the refresh ended in an exception. The offset
        // and the cell still describe 31 December 9999, so the failed layout left no partial
        // result.
        QVERIFY(!calendar.Updating());
        QCOMPARE(calendar.MonthOffset(), offset);
        QCOMPARE((TGridCoord{calendar.Col(), calendar.Row()}), cell);
        QVERIFY(seen.empty());
    }
    // Both failed attempts did enter a refresh, one for the day after the range and one for the
    // day before it.
    QCOMPARE(calendar.refreshCount, 2);

    // A valid date lays out again.
    calendar.SetSelectedDate(DateOf(Ymd(2024, 9, 1)));
    // 1 September 2024 is a Sunday, so day 1 stands in the first cell, and the offset for that
    // layout is 1.
    QCOMPARE(calendar.MonthOffset(), 1);
    QCOMPARE(int(seen.size()), 1);
}

void TestCalendarDateModel::isLeapYear_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("leap");
    QTest::newRow("1900") << 1900 << false;
    QTest::newRow("2000") << 2000 << true;
    QTest::newRow("2023") << 2023 << false;
    QTest::newRow("2024") << 2024 << true;
    QTest::newRow("2100") << 2100 << false;
    QTest::newRow("2400") << 2400 << true;
    QTest::newRow("1") << 1 << false;
    QTest::newRow("4") << 4 << true;
    // Zero and negative years follow plain divisibility: 0 is a multiple of 400, and -100 is a
    // multiple of 100 but not of 400. INT_MIN is -2147483648, divisible by 4 but not by 100, and
    // it has no positive counterpart in int.
    QTest::newRow("0") << 0 << true;
    QTest::newRow("-4") << -4 << true;
    QTest::newRow("-100") << -100 << false;
    QTest::newRow("INT_MIN") << INT_MIN << true;
    QTest::newRow("INT_MAX") << INT_MAX << false;
}

void TestCalendarDateModel::isLeapYear() {
    QFETCH(int, year);
    QFETCH(bool, leap);
    TCalendar calendar;
    QCOMPARE(calendar.IsLeapYear(year), leap);
}

void TestCalendarDateModel::leapYearsAgreeWithGregorianCalendar() {
    TCalendar calendar;
    for (int y = 1; y <= 9999; ++y) {
        QVERIFY2(calendar.IsLeapYear(y) == std::chrono::year{y}.is_leap(),
                 qPrintable(QString::number(y)));
    }
    // Month lengths are compared for a sample that holds ordinary years, leap years, and century
    // years of both kinds.
    for (int y : {1, 1582, 1900, 1999, 2000, 2023, 2024, 2100, 9999}) {
        for (int m = 1; m <= 12; ++m) {
            QCOMPARE(calendar.DaysPerMonth(y, m), MonthLengthOf(y, m));
        }
    }
}

void TestCalendarDateModel::daysPerMonth() {
    TCalendar calendar;
    QCOMPARE(calendar.DaysPerMonth(2024, 2), 29);
    QCOMPARE(calendar.DaysPerMonth(2023, 2), 28);
    QCOMPARE(calendar.DaysPerMonth(2023, 4), 30);
    QCOMPARE(calendar.DaysPerMonth(0, 2), 29);
    // Months that do not exist have no days (and never read past the month table).
    for (int m : {0, 13, -1, 100, INT_MIN, INT_MAX}) {
        QCOMPARE(calendar.DaysPerMonth(2024, m), 0);
    }
}

void TestCalendarDateModel::useCurrentDate() {
    ProbeCalendar calendar;
    std::vector<ChangeSeen> seen;
    RecordChanges(calendar, seen);
    // Expects the flag to be cleared and seen to be empty on entry. Turning the flag on selects
    // today with one refresh and, unlike the other ways of changing the date, does not call
    // OnChange.
    const auto reloadsToday = [&] {
        const int before = TodayYmd();
        calendar.refreshCount = 0;
        calendar.SetUseCurrentDate(true);
        const int reloaded = YmdOf(calendar.SelectedDate());
        QVERIFY(reloaded == before || reloaded == TodayYmd());
        QVERIFY(calendar.UseCurrentDate());
        QCOMPARE(calendar.refreshCount, 1);
        QCOMPARE(calendar.MonthOffset(),
                 ExpectedMonthOffset(YearOf(reloaded), MonthOf(reloaded), 0));
        QCOMPARE((TGridCoord{calendar.Col(), calendar.Row()}), ExpectedCell(reloaded, 0));
        QVERIFY(seen.empty());
    };

    // Choosing the day that is already selected keeps the flag.
    calendar.SetDay(calendar.Day());
    QVERIFY(calendar.UseCurrentDate());
    // Stepping by month keeps it, although the date is no longer today.
    calendar.NextMonth();
    QVERIFY(calendar.UseCurrentDate());
    QCOMPARE(int(seen.size()), 1);
    // The step has been counted, so the list is emptied and later checks can demand that nothing
    // at all was notified.
    seen.clear();
    const int stepped = YmdOf(calendar.SelectedDate());

    // Setting it while it is set does nothing, not even reloading today.
    calendar.refreshCount = 0;
    calendar.SetUseCurrentDate(true);
    QCOMPARE(YmdOf(calendar.SelectedDate()), stepped);
    // Clearing it touches nothing else.
    calendar.SetUseCurrentDate(false);
    QVERIFY(!calendar.UseCurrentDate());
    QCOMPARE(YmdOf(calendar.SelectedDate()), stepped);
    QCOMPARE(calendar.refreshCount, 0);
    QVERIFY(seen.empty());

    reloadsToday();
    // A failed check inside the lambda returns only from the lambda. Without this test the
    // function would go on from a state that is already wrong.
    if (QTest::currentTestFailed()) {
        return;
    }

    // Choosing another day clears it; replacing the whole date leaves it cleared.
    calendar.SetDay(calendar.Day() == 1 ? 2 : 1);
    QVERIFY(!calendar.UseCurrentDate());
    calendar.SetSelectedDate(DateOf(Ymd(2001, 9, 11)));
    QVERIFY(!calendar.UseCurrentDate());
    // One notification is from SetDay and one from SetSelectedDate. SetDay picked 1 or 2 because
    // both exist in every month and one of them always differs from the current day.
    QCOMPARE(int(seen.size()), 2);
    seen.clear();

    reloadsToday();
}

QTEST_MAIN(TestCalendarDateModel)
#include "tst_calendardatemodel.moc"
