// A randomised walk through the calendar's date model: every step is one operation with a
// random argument, and the calendar's answer (its date, the change notifications, the failure,
// the month layout) is compared with what the proleptic Gregorian calendar of <chrono> says the
// operation must give. The walk is fixed by its seed (printed with every failure; the
// environment variable DATORA_RANDOM_SEED replaces it) and ends after a fixed number of steps,
// never after a time, so that a seed gives the same walk on any machine.

#include "runtime/Exceptions.h"
#include "tests/calendar/CalendarTestSupport.h"
#include "tests/support/DateSteps.h"

#include <QTest>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace datora;
using namespace datora::test;

namespace {

using namespace std::chrono;

constexpr std::uint64_t kDefaultSeed = 0x2024'0229'9999'1231ULL;
// Lowering this can leave one of the edge counters checked at the end of the test at zero, which
// fails the run.
constexpr int kSteps = 20000;
// Compared word for word with the caught exception's message, so a new wording in the calendar has
// to be repeated here.
const std::string kEncodeError = "Invalid argument to date encode";

// Needs its own test in WritePart, because std::chrono::year goes up to 32767 and ok() would
// accept the year 10000.
constexpr year kLastYear{9999};

// The inner unsigned is required: chrono's month and day convert explicitly to unsigned, not to
// int.
int ToYmd(const year_month_day& date) {
    return Ymd(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())));
}

// yyyy-mm-dd
std::string DateText(int ymd) {
    std::string text = std::to_string(ymd);
    // Years below 1000 give fewer than 8 digits, so 10101 becomes 00010101 and then 0001-01-01.
    // The size test keeps the unsigned subtraction from wrapping on longer text.
    text.insert(0, text.size() < 8 ? 8 - text.size() : 0, '0');
    return text.substr(0, text.size() - 4) + "-" + text.substr(text.size() - 4, 2) + "-" +
           text.substr(text.size() - 2);
}

year_month_day ChronoOf(int ymd) {
    return year{YearOf(ymd)} / month{unsigned(MonthOf(ymd))} / day{unsigned(DayOf(ymd))};
}

// The chrono calendar supplies the leap rule: 2024/2 gives 29, while 2023/2 and 1900/2 give 28.
unsigned LastDay(year_month ym) {
    return unsigned(year_month_day_last{ym / last}.day());
}

// What an operation must do: the dates that OnChange reports, one layout refresh each, and
// whether it ends in the encode failure (after the reported changes, which stay).
struct Outcome {
    // Kept in firing order, since Difference pairs entry i with the i-th OnChange call.
    std::vector<int> changes;
    // Counted apart from changes because a new start of week refreshes the layout without
    // reporting a date.
    int refreshes = 0;
    bool fails = false;
};

// The calendar's state as the independent calendar follows it.
struct Model {
    // Zero is not a date; the test's first step must be a SetSelectedDate before anything takes
    // this value apart.
    int ymd = 0;
    int startOfWeek = 0;
    // Starts true and is only ever cleared, by a part write or a year step that changes the date.
    // SetSelectedDate and month steps leave it alone.
    bool useCurrentDate = true;

    // A new date through SetDatePart, or the reason it gives none.
    void WritePart(int part, int value, Outcome& out) {
        // Zero and negative values are ignored without a failure whatever the part is. This also
        // keeps the unsigned conversions below from wrapping.
        if (value < 1) {
            return;
        }
        const year_month_day date = ChronoOf(ymd);
        year_month_day wanted = date;
        switch (part) {
        case dpYear:
            // Writing the year already set is a silent no-op: no notification, no refresh, and
            // UseCurrentDate stays.
            if (value == int(date.year())) {
                return;
            }
            // Unlike a month or day that is too large, a year that is too large counts as an
            // encode failure.
            if (value > int(kLastYear)) {
                out.fails = true;
                return;
            }
            // Month and day are kept as they are, so 29 February 2024 with year 2023 gives an
            // invalid date that the ok() test below turns into a failure.
            wanted = year{value} / date.month() / date.day();
            break;
        case dpMonth:
            // Month 13 is ignored rather than failed. The bound also has to come before month{} is
            // built, which holds only small values.
            if (value > 12 || value == int(unsigned(date.month()))) {
                return;
            }
            // The day is not clamped: 31 January with month 4 asks for 31 April and ends in the
            // failure below.
            wanted = date.year() / month{unsigned(value)} / date.day();
            break;
        case dpDay:
            // The limit is the length of the current month, so day 31 in April is ignored. A day
            // write therefore never reaches the failure below.
            if (value > int(LastDay(date.year() / date.month())) ||
                value == int(unsigned(date.day()))) {
                return;
            }
            wanted = date.year() / date.month() / day{unsigned(value)};
            break;
        default:
            return;
        }
        // Returning before Change leaves ymd and useCurrentDate untouched, so a failed write must
        // have no visible effect on the calendar.
        if (!wanted.ok()) { // 29 February in a common year, or a day the month lacks
            out.fails = true;
            return;
        }
        Change(ToYmd(wanted), out);
        useCurrentDate = false;
    }

    // The steps as tests/support/DateSteps.h has them.
    void StepMonth(int delta, Outcome& out) { Take(ExpectedMonthStep(ymd, delta), out); }

    // Written through SetDatePart, so a change also ends UseCurrentDate.
    void StepYear(int delta, Outcome& out) {
        const DateStep step = ExpectedYearStep(ymd, delta);
        Take(step, out);
        // Tests the changes and not the failure: a step that reported a date and then failed still
        // ends UseCurrentDate.
        if (!step.changes.empty()) {
            useCurrentDate = false;
        }
    }

    // Replays every intermediate date, so each one counts a refresh and ymd ends on the last one
    // reported, even when the step then fails.
    void Take(const DateStep& step, Outcome& out) {
        for (const int changed : step.changes) {
            Change(changed, out);
        }
        out.fails = out.fails || step.fails;
    }

    // A value of 7 or more, or the one already set, is ignored. An accepted value adds a refresh
    // but no entry in changes, as the date stays the same.
    void SetStartOfWeek(int value, Outcome& out) {
        if (value < 7 && value != startOfWeek) {
            startOfWeek = value;
            ++out.refreshes;
        }
    }

    // Does not compare with the old date, so selecting the date already selected still counts as
    // one change and one refresh. Callers that treat equal values as no-ops must test for that
    // first.
    void Change(int newYmd, Outcome& out) {
        ymd = newYmd;
        out.changes.push_back(newYmd);
        ++out.refreshes;
    }
};

// What OnChange saw of the calendar when it fired.
struct ChangeSeen {
    // These fields are copied while the event runs, because a second change in the same step would
    // overwrite the calendar's own values.
    int ymd = 0;
    int monthOffset = 0;
    TGridCoord cell;
    // The refresh count of the current step when the event fired; it shows whether the layout was
    // rebuilt before the notification.
    int refreshesBefore = 0;
    bool fromCalendar = false;
};

// Describe, Expect and Apply each switch over these without a default, so a new kind needs a case
// in all three and a share of the roll in Walk::Next.
enum class Kind {
    SetSelectedDate,
    SetYear,
    SetMonth,
    SetDay,
    SetDatePart,
    NextMonth,
    PrevMonth,
    NextYear,
    PrevYear,
    SetStartOfWeek,
};

// The meaning of value depends on kind: a packed yyyymmdd date for SetSelectedDate, a plain number
// for the others, unused by the four month and year steps. For SetYear, SetMonth and SetDay, part
// must be filled in too, since Expect hands it to WritePart.
struct Step {
    Kind kind = Kind::NextMonth;
    int part = 0;
    int value = 0;
};

std::string Describe(const Step& step) {
    const std::string v = std::to_string(step.value);
    switch (step.kind) {
    case Kind::SetSelectedDate:
        return "SetSelectedDate(" + DateText(step.value) + ")";
    case Kind::SetYear:
        return "SetYear(" + v + ")";
    case Kind::SetMonth:
        return "SetMonth(" + v + ")";
    case Kind::SetDay:
        return "SetDay(" + v + ")";
    case Kind::SetDatePart:
        return "SetDatePart(" + std::to_string(step.part) + ", " + v + ")";
    case Kind::NextMonth:
        return "NextMonth()";
    case Kind::PrevMonth:
        return "PrevMonth()";
    case Kind::NextYear:
        return "NextYear()";
    case Kind::PrevYear:
        return "PrevYear()";
    case Kind::SetStartOfWeek:
        return "SetStartOfWeek(" + v + ")";
    }
    return {};
}

// Random steps from a generator whose sequence the standard fixes; the arguments lean towards
// the values where the rules change: the ends of the years 1 and 9999, month ends, 29 February
// and values just outside the accepted ranges.
class Walk {
public:
    explicit Walk(std::uint64_t seed) : random_(seed) {}

    // One roll from 0 to 99 picks the kind by cumulative limits: 30 is past 24 and below 38, so it
    // gives PrevMonth. The current date only steers the arguments towards nearby values. Adding,
    // removing or reordering any draw changes the walk that every seed stands for.
    Step Next(int ymd) {
        const int roll = Below(100);
        if (roll < 10) {
            return {Kind::SetSelectedDate, 0, AnyDate()};
        }
        if (roll < 24) {
            return {Kind::NextMonth, 0, 0};
        }
        if (roll < 38) {
            return {Kind::PrevMonth, 0, 0};
        }
        if (roll < 52) {
            return {Kind::NextYear, 0, 0};
        }
        if (roll < 66) {
            return {Kind::PrevYear, 0, 0};
        }
        if (roll < 73) {
            return {Kind::SetYear, dpYear, YearValue(YearOf(ymd))};
        }
        if (roll < 80) {
            return {Kind::SetMonth, dpMonth, MonthValue(MonthOf(ymd))};
        }
        if (roll < 87) {
            return {Kind::SetDay, dpDay, DayValue(DayOf(ymd))};
        }
        if (roll < 95) {
            // Any part other than the year or month gets a day value, so unknown parts often come
            // with a value that would be acceptable for a day.
            const int part = Pick({dpYear, dpMonth, dpDay, 0, 4, -1, INT_MAX});
            const int value = part == dpYear    ? YearValue(YearOf(ymd))
                              : part == dpMonth ? MonthValue(MonthOf(ymd))
                                                : DayValue(DayOf(ymd));
            return {Kind::SetDatePart, part, value};
        }
        // One draw in four takes a value that must be refused; the rest fall in 0 to 6 and may
        // repeat the current setting.
        return {Kind::SetStartOfWeek, 0, Below(4) == 0 ? Pick({7, 8, 100, 255}) : Below(7)};
    }

    // A date of years 1 to 9999, often near either end, on 29 February or on a month's end.
    int AnyDate() {
        // Kinds 0, 1 and 2 replace the year with one near the start, near the end, or a multiple
        // of 4; the other five keep the uniform draw.
        const int kind = Below(8);
        int y = 1 + Below(9999);
        if (kind == 0) {
            y = 1 + Below(3);
        } else if (kind == 1) {
            y = 9997 + Below(3);
        } else if (kind == 2) {
            y = 4 * (1 + Below(2499)); // a multiple of 4: mostly leap years
        }
        int m = 1 + Below(12);
        // Half of the dates in years 1 to 3 fall in January, and half of those in 9997 to 9999 in
        // December, to bring the walk close to the steps that must fail.
        if (kind == 0 && Below(2) == 0) {
            m = 1;
        } else if (kind == 1 && Below(2) == 0) {
            m = 12;
        } else if (kind == 2) {
            m = 2;
        }
        // Needs the final year and month, as the day is drawn within this length. A third of the
        // draws take the last day outright, which in a leap February is the 29th.
        const int length = MonthLengthOf(y, m);
        const int d = Below(3) == 0 ? length : 1 + Below(length);
        return Ymd(y, m, d);
    }

private:
    // Gives 0 to n - 1; n must be positive. A plain remainder is used because the standard leaves
    // the algorithm of uniform_int_distribution to each library, which would break the promise of
    // one walk per seed.
    int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }

    // The list must not be empty, or Below would divide by zero.
    int Pick(std::initializer_list<int> values) {
        return *(values.begin() + Below(static_cast<int>(values.size())));
    }

    int YearValue(int current) {
        switch (Below(6)) {
        case 0:
            // Some values look valid once cut to 16 bits: 65537 would become 1 and 67560 would
            // become 2024. The model expects a failure for them, so such a truncation in the
            // calendar shows up.
            return Pick({0, -1, 10000, 10001, 65535, 65536, 65537, 67560, INT_MAX, INT_MIN});
        case 1:
            return current;
        case 2:
            return Pick({1, 2, 9998, 9999});
        case 3:
            return 1 + Below(9999);
        default:
            // Within four years either side of the current one, so year 2 can give -2 to 6,
            // including values that are ignored.
            return current - 4 + Below(9);
        }
    }

    int MonthValue(int current) {
        switch (Below(5)) {
        case 0:
            // Cut to 16 bits, 65538 and 65539 would pass as months 2 and 3, though the model
            // ignores them.
            return Pick({0, -1, 13, 14, 65538, 65539, INT_MAX, INT_MIN});
        case 1:
            return current;
        default:
            return 1 + Below(12);
        }
    }

    int DayValue(int current) {
        switch (Below(5)) {
        case 0:
            return Pick({0, -1, 32, 65537, 65546, INT_MAX, INT_MIN});
        case 1:
            return current;
        default:
            // Drawn without regard to the month, so 29 to 31 also test the refusal of days beyond
            // a shorter month's end.
            return 1 + Below(31);
        }
    }

    std::mt19937_64 random_;
};

// Moves the model forward as well as returning the expectation, so it must run exactly once per
// step and before Difference, which reads the new state.
Outcome Expect(Model& model, const Step& step) {
    Outcome out;
    switch (step.kind) {
    case Kind::SetSelectedDate:
        // Goes straight to Change with no validity test; AnyDate yields only real dates.
        model.Change(step.value, out);
        break;
    case Kind::SetYear:
    case Kind::SetMonth:
    case Kind::SetDay:
    case Kind::SetDatePart:
        model.WritePart(step.part, step.value, out);
        break;
    case Kind::NextMonth:
        model.StepMonth(+1, out);
        break;
    case Kind::PrevMonth:
        model.StepMonth(-1, out);
        break;
    case Kind::NextYear:
        model.StepYear(+1, out);
        break;
    case Kind::PrevYear:
        model.StepYear(-1, out);
        break;
    case Kind::SetStartOfWeek:
        model.SetStartOfWeek(step.value, out);
        break;
    }
    return out;
}

// Runs the step; the message of the encode failure it raised, if any.
std::optional<std::string> Apply(TCalendar& calendar, const Step& step) {
    // Only EConvertError is turned into a result; any other exception leaves the walk.
    try {
        switch (step.kind) {
        case Kind::SetSelectedDate:
            calendar.SetSelectedDate(DateOf(step.value));
            break;
        case Kind::SetYear:
            calendar.SetYear(step.value);
            break;
        case Kind::SetMonth:
            calendar.SetMonth(step.value);
            break;
        case Kind::SetDay:
            calendar.SetDay(step.value);
            break;
        case Kind::SetDatePart:
            calendar.SetDatePart(step.part, step.value);
            break;
        case Kind::NextMonth:
            calendar.NextMonth();
            break;
        case Kind::PrevMonth:
            calendar.PrevMonth();
            break;
        case Kind::NextYear:
            calendar.NextYear();
            break;
        case Kind::PrevYear:
            calendar.PrevYear();
            break;
        case Kind::SetStartOfWeek:
            calendar.SetStartOfWeek(static_cast<TDayOfWeek>(step.value));
            break;
        }
    } catch (const EConvertError& e) {
        return e.Message();
    }
    // An absent value, not an empty string, means success, so a failure with an empty message is
    // still noticed.
    return std::nullopt;
}

std::string CellName(TGridCoord cell) {
    return "(" + std::to_string(cell.X) + ", " + std::to_string(cell.Y) + ")";
}

// The first way in which the calendar differs from the model after a step; empty if none.
std::string Difference(const ProbeCalendar& calendar, const Model& model, const Outcome& expected,
                       const std::optional<std::string>& failure,
                       const std::vector<ChangeSeen>& seen) {
    const auto both = [](auto actual, auto wanted) {
        return std::to_string(actual) + " instead of " + std::to_string(wanted);
    };
    if (failure.has_value() != expected.fails) {
        return failure ? "unexpected failure \"" + *failure + "\"" : "no encode failure";
    }
    if (failure && *failure != kEncodeError) {
        return "failure message \"" + *failure + "\"";
    }
    // Must precede the loop, which indexes expected.changes by the position in seen.
    if (seen.size() != expected.changes.size()) {
        return "OnChange fired " + both(seen.size(), expected.changes.size()) + " times";
    }
    // One value serves all the events, because a step that moves the start of the week reports no
    // date change.
    const int sow = model.startOfWeek;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // Each event is held against its own date, so the calendar must be consistent at the
        // intermediate date of a two-change step as well.
        const int ymd = expected.changes[i];
        const std::string which = "change " + std::to_string(i + 1) + ": ";
        if (!seen[i].fromCalendar) {
            return which + "sender is not the calendar";
        }
        if (seen[i].ymd != ymd) {
            return which + "date " + DateText(seen[i].ymd) + " instead of " + DateText(ymd);
        }
        // The count restarts at zero each step, so event i must see i + 1 refreshes: the first
        // sees 1, the second 2. A notification sent before its refresh fails here.
        if (seen[i].refreshesBefore != int(i) + 1) {
            return which + "after " + both(seen[i].refreshesBefore, i + 1) + " refreshes";
        }
        const int offset = ExpectedMonthOffset(YearOf(ymd), MonthOf(ymd), sow);
        if (seen[i].monthOffset != offset) {
            return which + "MonthOffset " + both(seen[i].monthOffset, offset);
        }
        if (!(seen[i].cell == ExpectedCell(ymd, sow))) {
            return which + "current cell " + CellName(seen[i].cell) + " instead of " +
                   CellName(ExpectedCell(ymd, sow));
        }
    }
    // Catches refreshes that no event shows, such as one after the last OnChange or one caused by
    // a refused value.
    if (calendar.refreshCount != expected.refreshes) {
        return "RefreshMonth ran " + both(calendar.refreshCount, expected.refreshes) + " times";
    }
    // From here on the settled state is checked after every step, including refused and failed
    // ones that fired no event and must have left everything in place.
    const int ymd = model.ymd;
    const int y = YearOf(ymd);
    const int m = MonthOf(ymd);
    if (calendar.SelectedDate() != DateOf(ymd)) {
        return "SelectedDate " + std::to_string(calendar.SelectedDate()) + " instead of " +
               DateText(ymd);
    }
    if (calendar.Year() != y || calendar.Month() != m || calendar.Day() != DayOf(ymd)) {
        return "parts " + DateText(Ymd(calendar.Year(), calendar.Month(), calendar.Day()));
    }
    if (calendar.DaysThisMonth() != MonthLengthOf(y, m)) {
        return "DaysThisMonth " + both(calendar.DaysThisMonth(), MonthLengthOf(y, m));
    }
    if (calendar.UseCurrentDate() != model.useCurrentDate) {
        return "UseCurrentDate " + both(calendar.UseCurrentDate(), model.useCurrentDate);
    }
    if (calendar.StartOfWeek() != sow) {
        return "StartOfWeek " + both(int(calendar.StartOfWeek()), sow);
    }
    if (calendar.MonthOffset() != ExpectedMonthOffset(y, m, sow)) {
        return "MonthOffset " + both(calendar.MonthOffset(), ExpectedMonthOffset(y, m, sow));
    }
    const TGridCoord cell{calendar.Col(), calendar.Row()};
    if (!(cell == ExpectedCell(ymd, sow))) {
        return "current cell " + CellName(cell) + " instead of " + CellName(ExpectedCell(ymd, sow));
    }
    const auto& names = GlobalLocaleTexts().ShortDayNames;
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            const std::string wanted = ExpectedCellText(ymd, sow, column, row, names);
            if (calendar.CellText(column, row) != wanted) {
                return "cell " + CellName({column, row}) + " reads \"" +
                       calendar.CellText(column, row) + "\" instead of \"" + wanted + "\"";
            }
        }
    }
    return {};
}

// Base 0 accepts decimal, 0x hexadecimal and, with a leading 0, octal, so the decimal seed from a
// failure message can be pasted in as it is. Text that does not start with a number gives seed 0.
std::uint64_t Seed() {
    if (const char* text = std::getenv("DATORA_RANDOM_SEED")) {
        return std::strtoull(text, nullptr, 0);
    }
    return kDefaultSeed;
}

} // namespace

class TestCalendarRandom : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test function, so the pin lasts for exactly
    // one test.
    void init() { pin_.emplace(); }
    void cleanup() { pin_.reset(); }

    void dateModelAgreesWithChrono();

private:
    std::optional<LocaleTextsPin> pin_;
};

void TestCalendarRandom::dateModelAgreesWithChrono() {
    const std::uint64_t seed = Seed();
    Walk walk(seed);
    ProbeCalendar calendar;
    std::vector<ChangeSeen> seen;
    // Captures by reference, so the calendar and the vector must both stay alive while events can
    // fire.
    calendar.SetOnChange([&calendar, &seen](TObject* sender) {
        seen.push_back({YmdOf(calendar.SelectedDate()),
                        calendar.MonthOffset(),
                        {calendar.Col(), calendar.Row()},
                        calendar.refreshCount,
                        sender == &calendar});
    });

    // What the walk went through, so that a walk that misses the rules' edges fails too.
    int topFailures = 0;    // stepping beyond December 9999
    int bottomFailures = 0; // stepping before January of year 1
    int leapDayYearSteps = 0;
    // Steps with neither failure nor refresh, such as SetMonth(13) or writing the value already
    // set.
    int refusals = 0;
    // Failures away from the two ends of the range, for example SetYear(10000) or a month that
    // lacks the current day.
    int otherFailures = 0;

    Model model;
    // Declared outside the loop because the closing message reports it.
    int step = 0;
    for (; step < kSteps; ++step) {
        // The first step leaves today's date the calendar starts on.
        const Step next =
            step == 0 ? Step{Kind::SetSelectedDate, 0, walk.AnyDate()} : walk.Next(model.ymd);
        // Saved before Expect overwrites the model; the failure message and the edge counters need
        // the date the step started from.
        const int before = model.ymd;
        const int startOfWeekBefore = model.startOfWeek;
        const Outcome expected = Expect(model, next);
        // Both records are per step and must be cleared right before Apply. On the first pass this
        // also drops any refreshes counted since the calendar was built.
        seen.clear();
        calendar.refreshCount = 0;
        const std::optional<std::string> failure = Apply(calendar, next);

        const std::string difference = Difference(calendar, model, expected, failure, seen);
        if (!difference.empty()) {
            // QFAIL returns from the function, so the walk stops at the first difference; later
            // steps would only repeat its consequences.
            QFAIL(qPrintable(QStringLiteral("seed %1, step %2: %3 on %4 (first day of week %5): "
                                            "%6")
                                 .arg(seed)
                                 .arg(step)
                                 .arg(QString::fromStdString(Describe(next)))
                                 .arg(QString::fromStdString(DateText(before)))
                                 .arg(startOfWeekBefore)
                                 .arg(QString::fromStdString(difference))));
        }
        const bool forward = next.kind == Kind::NextMonth || next.kind == Kind::NextYear;
        const bool backward = next.kind == Kind::PrevMonth || next.kind == Kind::PrevYear;
        // Failures are sorted out first, so the two branches after them count successful steps
        // only.
        if (expected.fails && forward && YearOf(before) == 9999) {
            ++topFailures;
        } else if (expected.fails && backward && YearOf(before) == 1) {
            ++bottomFailures;
        } else if (expected.fails) {
            ++otherFailures;
        } else if (expected.changes.size() == 2) {
            ++leapDayYearSteps;
        } else if (expected.refreshes == 0) {
            ++refusals;
        }
    }
    // A seed of one's own choosing can fail here although the calendar agreed at every step; that
    // says the walk was too narrow.
    QVERIFY2(topFailures > 0 && bottomFailures > 0 && otherFailures > 0 && leapDayYearSteps > 0 &&
                 refusals > 0,
             qPrintable(QStringLiteral("seed %1 missed an edge of the rules in %2 steps: failures "
                                       "beyond 9999 %3, before year 1 %4, others %5; year steps "
                                       "from 29 February %6; refusals %7")
                            .arg(seed)
                            .arg(step)
                            .arg(topFailures)
                            .arg(bottomFailures)
                            .arg(otherFailures)
                            .arg(leapDayYearSteps)
                            .arg(refusals)));
}

QTEST_MAIN(TestCalendarRandom)
#include "tst_calendarrandom.moc"
