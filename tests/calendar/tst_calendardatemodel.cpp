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

enum class Op { NextMonth, PrevMonth, NextYear, PrevYear, SetPart, SetDate };

// What an operation does to the date: changes it (notifying each step), raises the encode
// error and keeps everything as it was, or does nothing at all.
enum class Outcome { Changes, Raises, Refused };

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
    case Op::SetDate: // value is the DateValue itself
        calendar.SetSelectedDate(DateValue{double(value)});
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

Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(Outcome)

class TestCalendarDateModel : public QObject {
    Q_OBJECT

private slots:
    // QTest runs init and cleanup around each data row, so a row gets a fresh pin. The calendars
    // are locals of the test bodies and are gone before cleanup drops it.
    void init() { pin_.emplace(); }
    void cleanup() { pin_.reset(); }

    void construction();
    void changes_data();
    void changes();
    void parts();
    void setSelectedDateAlwaysNotifies();
    void leapYearsAgreeWithGregorianCalendar();
    void monthLengthsAskTheLeapRule();
    void daysPerMonth();
    void useCurrentDate();

private:
    std::optional<LocaleTextsPin> pin_;
};

void TestCalendarDateModel::construction() {
    const int before = TodayYmd();
    TCalendar calendar;
    const int after = TodayYmd();
    const int selected = YmdOf(calendar.SelectedDate());
    QVERIFY2(selected == before || selected == after, qPrintable(QString::number(selected)));
    QVERIFY(calendar.UseCurrentDate());
    QCOMPARE(calendar.SelectedDate(), DateOf(selected));

    QCOMPARE(calendar.ColCount(), 7);
    QCOMPARE(calendar.RowCount(), 7);
    QCOMPARE(calendar.FixedCols(), 0);
    QCOMPARE(calendar.FixedRows(), 1);
    QCOMPARE(calendar.ScrollBars(), TScrollStyle::None);
    QCOMPARE(calendar.Options(),
             goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goDrawFocusSelected);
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

void TestCalendarDateModel::changes_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<Op>("op");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("value");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QList<int>>("notified"); // the dates OnChange sees, in order

    const auto step = [](const char* name, int start, Op op, QList<int> notified, int part = 0,
                         int value = 0) {
        QTest::newRow(name) << start << op << part << value << Outcome::Changes << notified;
    };
    const auto raises = [](const char* name, int start, Op op, int part = 0, int value = 0) {
        QTest::newRow(name) << start << op << part << value << Outcome::Raises << QList<int>{};
    };
    const auto refused = [](const char* name, int start, Op op, int part = 0, int value = 0) {
        QTest::newRow(name) << start << op << part << value << Outcome::Refused << QList<int>{};
    };

    step("next month 31 Jan 2023", Ymd(2023, 1, 31), Op::NextMonth, {Ymd(2023, 2, 28)});
    step("next month 31 Jan 2024", Ymd(2024, 1, 31), Op::NextMonth, {Ymd(2024, 2, 29)});
    step("prev month 31 Mar 2023", Ymd(2023, 3, 31), Op::PrevMonth, {Ymd(2023, 2, 28)});
    step("prev month 31 Mar 2024", Ymd(2024, 3, 31), Op::PrevMonth, {Ymd(2024, 2, 29)});
    step("next month 30 Nov", Ymd(2023, 11, 30), Op::NextMonth, {Ymd(2023, 12, 30)});
    step("next month 31 Dec 2023", Ymd(2023, 12, 31), Op::NextMonth, {Ymd(2024, 1, 31)});
    step("prev month 1 Jan 2024", Ymd(2024, 1, 1), Op::PrevMonth, {Ymd(2023, 12, 1)});
    step("next month 15 Jun", Ymd(2024, 6, 15), Op::NextMonth, {Ymd(2024, 7, 15)});
    step("prev month 15 Jun", Ymd(2024, 6, 15), Op::PrevMonth, {Ymd(2024, 5, 15)});
    step("next month 31 May 1900", Ymd(1900, 5, 31), Op::NextMonth, {Ymd(1900, 6, 30)});
    step("next month into 9999", Ymd(9998, 12, 31), Op::NextMonth, {Ymd(9999, 1, 31)});
    step("prev month into year 1", Ymd(1, 2, 28), Op::PrevMonth, {Ymd(1, 1, 28)});
    step("next year 29 Feb 2024", Ymd(2024, 2, 29), Op::NextYear,
         {Ymd(2024, 2, 28), Ymd(2025, 2, 28)});
    step("prev year 29 Feb 2024", Ymd(2024, 2, 29), Op::PrevYear,
         {Ymd(2024, 2, 28), Ymd(2023, 2, 28)});
    step("next year 29 Feb 1996 into leap-free 1997", Ymd(1996, 2, 29), Op::NextYear,
         {Ymd(1996, 2, 28), Ymd(1997, 2, 28)});
    step("next year 28 Feb 2023", Ymd(2023, 2, 28), Op::NextYear, {Ymd(2024, 2, 28)});
    step("prev year 1 Mar 2024", Ymd(2024, 3, 1), Op::PrevYear, {Ymd(2023, 3, 1)});
    step("next year into 9999", Ymd(9998, 7, 4), Op::NextYear, {Ymd(9999, 7, 4)});
    step("prev year into year 1", Ymd(2, 7, 4), Op::PrevYear, {Ymd(1, 7, 4)});
    step("year := 2028 on 29 Feb 2024", Ymd(2024, 2, 29), Op::SetPart, {Ymd(2028, 2, 29)}, dpYear,
         2028);
    step("year := 9999", Ymd(2024, 6, 12), Op::SetPart, {Ymd(9999, 6, 12)}, dpYear, 9999);
    step("month := 4 on 30 Jan", Ymd(2024, 1, 30), Op::SetPart, {Ymd(2024, 4, 30)}, dpMonth, 4);
    step("month := 12", Ymd(2024, 1, 31), Op::SetPart, {Ymd(2024, 12, 31)}, dpMonth, 12);
    step("day := 29 in Feb 2024", Ymd(2024, 2, 1), Op::SetPart, {Ymd(2024, 2, 29)}, dpDay, 29);
    step("day := 1", Ymd(2024, 8, 31), Op::SetPart, {Ymd(2024, 8, 1)}, dpDay, 1);
    step("date := 1 Jan 0001", Ymd(2024, 8, 31), Op::SetDate, {Ymd(1, 1, 1)}, 0,
         int(DateOf(Ymd(1, 1, 1))));
    step("date := 31 Dec 9999", Ymd(2024, 8, 31), Op::SetDate, {Ymd(9999, 12, 31)}, 0,
         int(DateOf(Ymd(9999, 12, 31))));

    raises("next year in 9999", Ymd(9999, 6, 15), Op::NextYear);
    raises("next month in Dec 9999", Ymd(9999, 12, 15), Op::NextMonth);
    raises("next month on 31 Dec 9999", Ymd(9999, 12, 31), Op::NextMonth);
    raises("prev month in Jan 0001", Ymd(1, 1, 15), Op::PrevMonth);
    raises("prev month on 1 Jan 0001", Ymd(1, 1, 1), Op::PrevMonth);
    raises("year := 2023 on 29 Feb 2024", Ymd(2024, 2, 29), Op::SetPart, dpYear, 2023);
    raises("month := 2 on 31 Mar", Ymd(2024, 3, 31), Op::SetPart, dpMonth, 2);
    raises("month := 11 on 31 Oct", Ymd(2024, 10, 31), Op::SetPart, dpMonth, 11);
    raises("year := 10000", Ymd(2024, 6, 12), Op::SetPart, dpYear, 10000);
    raises("year := 65535", Ymd(2024, 6, 12), Op::SetPart, dpYear, 65535);
    // 65537 and 67560 would wrap around 16 bits to 1 and 2024.
    raises("year := 65537", Ymd(2024, 6, 12), Op::SetPart, dpYear, 65537);
    raises("year := 67560", Ymd(2024, 6, 12), Op::SetPart, dpYear, 67560);
    raises("year := 2^31-1", Ymd(2024, 6, 12), Op::SetPart, dpYear, INT_MAX);
    // Dates whose month cannot be laid out.
    raises("date := 31 Dec 0000", Ymd(2024, 6, 12), Op::SetDate, 0, int(DateOf(Ymd(1, 1, 1))) - 1);
    raises("date := 1 Jan 10000", Ymd(9999, 12, 31), Op::SetDate, 0,
           int(DateOf(Ymd(9999, 12, 31))) + 1);
    raises("date := day -10^9", Ymd(2024, 6, 12), Op::SetDate, 0, -1'000'000'000);

    const int april = Ymd(2024, 4, 15);
    refused("day 31 in April", april, Op::SetPart, dpDay, 31);
    refused("day 29 in Feb 2023", Ymd(2023, 2, 10), Op::SetPart, dpDay, 29);
    refused("day 30 in Feb 2024", Ymd(2024, 2, 10), Op::SetPart, dpDay, 30);
    refused("same day", april, Op::SetPart, dpDay, 15);
    refused("same month", april, Op::SetPart, dpMonth, 4);
    refused("same year", april, Op::SetPart, dpYear, 2024);
    refused("day 0", april, Op::SetPart, dpDay, 0);
    refused("day -1", april, Op::SetPart, dpDay, -1);
    refused("month 0", april, Op::SetPart, dpMonth, 0);
    refused("year 0", april, Op::SetPart, dpYear, 0);
    refused("year INT_MIN", april, Op::SetPart, dpYear, INT_MIN);
    refused("month 13", april, Op::SetPart, dpMonth, 13);
    // 65539 and 65546 would wrap around 16 bits to month 3 and day 10.
    refused("month 65539", april, Op::SetPart, dpMonth, 65539);
    refused("month INT_MAX", april, Op::SetPart, dpMonth, INT_MAX);
    refused("day 65546", april, Op::SetPart, dpDay, 65546);
    refused("day INT_MAX", april, Op::SetPart, dpDay, INT_MAX);
    refused("part 0", april, Op::SetPart, 0, 3);
    refused("part 4", april, Op::SetPart, 4, 3);
    refused("part -1", april, Op::SetPart, -1, 3);
    refused("prev year in year 1", Ymd(1, 6, 12), Op::PrevYear);
}

void TestCalendarDateModel::changes() {
    QFETCH(int, start);
    QFETCH(Op, op);
    QFETCH(int, part);
    QFETCH(int, value);
    QFETCH(Outcome, outcome);
    QFETCH(QList<int>, notified);

    ProbeCalendar calendar;
    Start(calendar, start);
    const TGridCoord cell{calendar.Col(), calendar.Row()};
    const int offset = calendar.MonthOffset();
    std::vector<ChangeSeen> seen;
    RecordChanges(calendar, seen);

    std::optional<std::string> message;
    try {
        Apply(calendar, op, part, value);
    } catch (const EConvertError& e) {
        message = e.Message();
    }
    QVERIFY(!calendar.Updating());

    if (outcome != Outcome::Changes) {
        QCOMPARE(message, outcome == Outcome::Raises
                              ? std::optional<std::string>("Invalid argument to date encode")
                              : std::nullopt);
        // The date and its layout stay as they were, and nothing is refreshed or notified.
        QCOMPARE(YmdOf(calendar.SelectedDate()), start);
        QCOMPARE(calendar.Year(), YearOf(start));
        QCOMPARE(calendar.Month(), MonthOf(start));
        QCOMPARE(calendar.Day(), DayOf(start));
        QVERIFY(calendar.UseCurrentDate());
        QCOMPARE(calendar.refreshCount, 0);
        QVERIFY(seen.empty());
        QCOMPARE(calendar.MonthOffset(), offset);
        QCOMPARE((TGridCoord{calendar.Col(), calendar.Row()}), cell);
        QCOMPARE(calendar.CellText(cell.X, cell.Y), std::to_string(DayOf(start)));
        return;
    }

    QCOMPARE(message, std::nullopt);
    QCOMPARE(YmdOf(calendar.SelectedDate()), notified.last());
    // Only a change of a part clears the flag.
    QCOMPARE(calendar.UseCurrentDate(),
             op != Op::SetPart && op != Op::NextYear && op != Op::PrevYear);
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
    QCOMPARE(calendar.refreshCount, int(notified.size()));
    QCOMPARE(calendar.Year(), YearOf(notified.last()));
    QCOMPARE(calendar.Month(), MonthOf(notified.last()));
    QCOMPARE(calendar.Day(), DayOf(notified.last()));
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

// IsLeapYear is the one leap rule the calendar's month lengths ask, so a derived calendar can
// change it.
void TestCalendarDateModel::monthLengthsAskTheLeapRule() {
    struct NoLeapYears : ProbeCalendar {
        bool IsLeapYear(int /*year*/) const override { return false; }
    } calendar;
    QCOMPARE(calendar.DaysPerMonth(2024, 2), 28);
    Start(calendar, Ymd(2024, 1, 31));
    calendar.NextMonth();
    QCOMPARE(YmdOf(calendar.SelectedDate()), Ymd(2024, 2, 28));
    QCOMPARE(calendar.DaysThisMonth(), 28);
    QCOMPARE(calendar.CellOfDay(29), (TGridCoord{-1, -1}));
    QCOMPARE(
        calendar.CellText(ExpectedCell(Ymd(2024, 2, 29), 0).X, ExpectedCell(Ymd(2024, 2, 29), 0).Y),
        std::string());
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
