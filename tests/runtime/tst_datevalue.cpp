#include "runtime/DateValue.h"
#include "runtime/Exceptions.h"

#include <QDate>
#include <QTest>
#include <cmath>
#include <limits>

using namespace datora;

namespace {

// QDate is an independent proleptic Gregorian calendar; day 0 is 30 December 1899.
double QtDayNumber(const QDate& date) {
    // The difference of two Julian day numbers is a whole count of days, so the result can be
    // compared exactly; 1 January 1900 gives 2.
    return static_cast<double>(date.toJulianDay() - QDate(1899, 12, 30).toJulianDay());
}

// Weekday (1 = Sunday) of a whole-day value of any size, from its binary digits: the value is
// m * 2^k with an integer m of at most 53 bits, and 2^k mod 7 cycles through 1, 2, 4.
int WeekdayFromBinaryDigits(double value) {
    // Precondition: value is finite and whole. Callers with a possible fraction apply std::floor
    // first.
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);
    // frexp leaves a fraction of magnitude 0.5 up to 1, and scaling by 2^53 turns it into an
    // integer without rounding, because a double has 53 significant bits. For 2^53 the fraction is
    // 0.5 and the exponent 54, giving mantissa 2^52 and shift 1.
    const auto mantissa = static_cast<long long>(std::ldexp(fraction, 53));
    const int shift = exponent - 53;
    long long remainder = 0;
    if (shift >= 0) {
        constexpr int kPowersOfTwo[3] = {1, 2, 4};
        // Reducing the mantissa first keeps the product at 24 or below in magnitude, where the
        // full value could not fit an integer type. For 2^53, 2^52 mod 7 is 2, times 2 is 4.
        remainder = mantissa % 7 * kPowersOfTwo[shift % 3] % 7;
    } else {
        // A negative shift means a magnitude below 2^53, which long long holds exactly. Zero also
        // comes here, with shift -53.
        remainder = static_cast<long long>(value) % 7;
    }
    // The C++ remainder takes the sign of the dividend, so -1 must be lifted to 6 before it can
    // stand for a weekday.
    remainder = (remainder + 7) % 7; // day 0 is a Saturday
    // Rotates the count so that Saturday, remainder 0, becomes 7 and Sunday, remainder 1, becomes
    // 1. For 2^53 the remainder 4 gives (4 + 6) % 7 + 1 = 4, a Wednesday.
    return static_cast<int>((remainder + 6) % 7) + 1;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in declaration order. A
// _data slot must keep the name of its test plus that suffix, or the test runs without its rows.
class TestDateValue : public QObject {
    Q_OBJECT

private slots:
    void knownDates_data();
    void knownDates();
    void everyDayMatchesIndependentCalendar();
    void invalidEncode_data();
    void invalidEncode();
    void decodeOutOfRange_data();
    void decodeOutOfRange();
    void decodeFractions_data();
    void decodeFractions();
    void dayOfWeek_data();
    void dayOfWeek();
    void dayOfWeekFarFromDayZero_data();
    void dayOfWeekFarFromDayZero();
    void dayOfWeekOfEveryMagnitude();
    void leapYears_data();
    void leapYears();
    void monthLength_data();
    void monthLength();
    void todayIsLocalDate();
    void localDateOfClockTimes_data();
    void localDateOfClockTimes();
};

void TestDateValue::knownDates_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<double>("value");
    QTest::newRow("day 0") << 1899 << 12 << 30 << 0.0;
    QTest::newRow("1 Jan 1900") << 1900 << 1 << 1 << 2.0;
    QTest::newRow("1 Mar 1900 (1900 is common)") << 1900 << 3 << 1 << 61.0;
    // The first and last supported dates for encoding; everyDayMatchesIndependentCalendar walks
    // the whole span between them.
    QTest::newRow("1 Jan 0001") << 1 << 1 << 1 << -693593.0;
    QTest::newRow("31 Dec 9999") << 9999 << 12 << 31 << 2958465.0;
    QTest::newRow("1 Jan 1970") << 1970 << 1 << 1 << 25569.0;
    QTest::newRow("5 Jan 1997") << 1997 << 1 << 5 << 35435.0;
    QTest::newRow("29 Feb 2000") << 2000 << 2 << 29 << 36585.0;
    QTest::newRow("1 Jan 2000") << 2000 << 1 << 1 << 36526.0;
    QTest::newRow("29 Feb 2024") << 2024 << 2 << 29 << 45351.0;
    QTest::newRow("31 Dec 1899") << 1899 << 12 << 31 << 1.0;
    QTest::newRow("29 Dec 1899") << 1899 << 12 << 29 << -1.0;
}

void TestDateValue::knownDates() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(double, value);
    // Each row is checked in both directions, so a row here must be a valid date whose value is a
    // whole number.
    QCOMPARE(EncodeDate(year, month, day), value);
    const DateParts expected{static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                             static_cast<std::uint16_t>(day)};
    QCOMPARE(DecodeDate(value), expected);
}

void TestDateValue::everyDayMatchesIndependentCalendar() {
    const QDate last(9999, 12, 31);
    // The day number of 1 January 0001. It grows by one per step, so a skipped or repeated day
    // number shows up even apart from the comparison with QDate. Whole numbers of this size are
    // exact in a double, so adding 1.0 gathers no error.
    double expected = -693593.0;
    for (QDate date(1, 1, 1); date <= last; date = date.addDays(1), expected += 1.0) {
        const auto y = static_cast<std::uint16_t>(date.year());
        const auto m = static_cast<std::uint16_t>(date.month());
        const auto d = static_cast<std::uint16_t>(date.day());
        const double value = EncodeDate(y, m, d);
        // Plain comparisons keep the loop over about 3.65 million days from building any text
        // until a mismatch; QFAIL then returns, so the first wrong day ends the test.
        if (value != expected || value != QtDayNumber(date))
            QFAIL(qPrintable(
                QStringLiteral("encode %1 gave %2").arg(date.toString(Qt::ISODate)).arg(value)));
        if (!(DecodeDate(value) == DateParts{y, m, d}))
            QFAIL(qPrintable(
                QStringLiteral("decode of %1 is wrong").arg(date.toString(Qt::ISODate))));
    }
}

void TestDateValue::invalidEncode_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::newRow("year 0") << 0 << 1 << 1;
    // Encoding stops at year 9999, while decoding goes on to name years up to 65535, as
    // decodeOutOfRange_data shows. The two limits are separate rules.
    QTest::newRow("year 10000") << 10000 << 1 << 1;
    QTest::newRow("year 65535") << 65535 << 1 << 1;
    QTest::newRow("month 0") << 2024 << 0 << 1;
    QTest::newRow("month 13") << 2024 << 13 << 1;
    QTest::newRow("day 0") << 2024 << 1 << 0;
    QTest::newRow("32 Jan") << 2024 << 1 << 32;
    QTest::newRow("31 Apr") << 2024 << 4 << 31;
    QTest::newRow("29 Feb 2023") << 2023 << 2 << 29;
    // 1900 is divisible by 100 but not by 400, so its February ends on the 28th.
    QTest::newRow("29 Feb 1900") << 1900 << 2 << 29;
    QTest::newRow("30 Feb 2024") << 2024 << 2 << 30;
}

void TestDateValue::invalidEncode() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    try {
        EncodeDate(year, month, day);
        // Reached only when EncodeDate returns normally, which is the failure here. The message is
        // part of the contract as well as the exception type.
        QFAIL("no exception");
    } catch (const EConvertError& e) {
        QCOMPARE(e.Message(), std::string("Invalid argument to date encode"));
    }
}

void TestDateValue::decodeOutOfRange_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    const double inf = std::numeric_limits<double>::infinity();
    // Taken from QDate because this day lies outside the range EncodeDate accepts.
    const double lastHeld = QtDayNumber(QDate(65535, 12, 31));
    // One less than the value of 1 January 0001. Values before the first day decode to the
    // all-zero date instead of throwing.
    QTest::newRow("day before 1 Jan 0001") << -693594.0 << 0 << 0 << 0;
    QTest::newRow("far before") << -1e12 << 0 << 0 << 0;
    QTest::newRow("lowest double") << std::numeric_limits<double>::lowest() << 0 << 0 << 0;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0 << 0 << 0;
    // Positive infinity gives zeros like NaN does, although the largest finite double saturates at
    // 31 December 65535. A single upper bound check would treat the two alike.
    QTest::newRow("+inf") << inf << 0 << 0 << 0;
    QTest::newRow("-inf") << -inf << 0 << 0 << 0;
    QTest::newRow("1 Jan 10000") << 2958466.0 << 10000 << 1 << 1;
    QTest::newRow("29 Feb 10000") << QtDayNumber(QDate(10000, 2, 29)) << 10000 << 2 << 29;
    QTest::newRow("31 Dec 65535") << lastHeld << 65535 << 12 << 31;
    // Beyond what 16-bit parts hold the decode saturates at the last day it can name.
    QTest::newRow("1 Jan 65536") << lastHeld + 1 << 65535 << 12 << 31;
    QTest::newRow("max double") << std::numeric_limits<double>::max() << 65535 << 12 << 31;
}

void TestDateValue::decodeOutOfRange() {
    QFETCH(double, value);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    const DateParts parts = DecodeDate(value);
    QCOMPARE(int(parts.Year), year);
    QCOMPARE(int(parts.Month), month);
    QCOMPARE(int(parts.Day), day);
}

void TestDateValue::decodeFractions_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::newRow("0.75") << 0.75 << 12 << 30;
    QTest::newRow("1.999") << 1.999 << 12 << 31;
    // The day is the floor of the value, not its truncation: -0.25 floors to -1, which is 29
    // December, while truncation would give 0 and 30 December.
    QTest::newRow("-0.25 is the day before") << -0.25 << 12 << 29;
    QTest::newRow("-1.0") << -1.0 << 12 << 29;
}

void TestDateValue::decodeFractions() {
    QFETCH(double, value);
    QFETCH(int, month);
    QFETCH(int, day);
    const DateParts parts = DecodeDate(value);
    // The year is fixed here and has no column, so each row must fall within 1899.
    QCOMPARE(int(parts.Year), 1899);
    QCOMPARE(int(parts.Month), month);
    QCOMPARE(int(parts.Day), day);
}

void TestDateValue::dayOfWeek_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("weekday"); // 1 = Sunday
    QTest::newRow("30 Dec 1899, Saturday") << 0.0 << 7;
    QTest::newRow("31 Dec 1899, Sunday") << 1.0 << 1;
    QTest::newRow("1 Jan 1900, Monday") << 2.0 << 2;
    QTest::newRow("29 Dec 1899, Friday") << -1.0 << 6;
    QTest::newRow("24 Dec 1899, Sunday") << -6.0 << 1;
    QTest::newRow("23 Dec 1899, Saturday") << -7.0 << 7;
    QTest::newRow("1 Jan 1970, Thursday") << 25569.0 << 5;
    QTest::newRow("5 Jan 1997, Sunday") << 35435.0 << 1;
    QTest::newRow("1 Jan 0001, Monday") << -693593.0 << 2;
    QTest::newRow("31 Dec 9999, Friday") << 2958465.0 << 6;
    // Floors to -1, hence Friday. This row skips the QDate comparison in dayOfWeek, since it is
    // not a whole day.
    QTest::newRow("fraction -0.5 lies in Friday") << -0.5 << 6;
}

void TestDateValue::dayOfWeek() {
    QFETCH(double, value);
    QFETCH(int, weekday);
    QCOMPARE(DayOfWeek(value), weekday);
    // Cross-check against QDate wherever it is a whole day (Qt: 1 = Monday ... 7 = Sunday).
    if (value == std::floor(value)) {
        const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(value));
        // Qt numbers Sunday 7, which becomes 7 % 7 + 1 = 1, and Saturday 6, which becomes 7.
        QCOMPARE(DayOfWeek(value), date.dayOfWeek() % 7 + 1);
    }
}

// Weekdays from exact integer arithmetic on the values' decimal expansions.
void TestDateValue::dayOfWeekFarFromDayZero_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("weekday"); // 1 = Sunday
    const double max = std::numeric_limits<double>::max();
    QTest::newRow("2^53") << std::ldexp(1.0, 53) << 4;
    // From 2^53 on, neighbouring doubles are 2 apart, and from 2^54 on they are 4 apart, so these
    // rows step to the next value that exists.
    QTest::newRow("2^53 + 2") << std::ldexp(1.0, 53) + 2 << 6;
    QTest::newRow("2^54") << std::ldexp(1.0, 54) << 1;
    QTest::newRow("2^54 + 4") << std::ldexp(1.0, 54) + 4 << 5;
    QTest::newRow("2^60") << std::ldexp(1.0, 60) << 1;
    QTest::newRow("-2^60") << -std::ldexp(1.0, 60) << 6;
    QTest::newRow("2^64") << std::ldexp(1.0, 64) << 2;
    QTest::newRow("1e20") << 1e20 << 2;
    QTest::newRow("1e300") << 1e300 << 1;
    QTest::newRow("-1e300") << -1e300 << 6;
    QTest::newRow("2^1000") << std::ldexp(1.0, 1000) << 2;
    // The largest double is (2^53 - 1) * 2^971. The remainders modulo 7 are 3 and 4, their product
    // 12 leaves 5, and day remainder 5 is weekday 5.
    QTest::newRow("DBL_MAX") << max << 5;
    QTest::newRow("-DBL_MAX") << -max << 2;
    // Tiny as it is, this value floors to -1 and so belongs to the Friday before day 0.
    QTest::newRow("smallest negative") << -std::numeric_limits<double>::denorm_min() << 6;
}

void TestDateValue::dayOfWeekFarFromDayZero() {
    QFETCH(double, value);
    QFETCH(int, weekday);
    QCOMPARE(DayOfWeek(value), weekday);
    // Holds the helper to the same fixed answers, which matters because dayOfWeekOfEveryMagnitude
    // has only the helper to compare with.
    QCOMPARE(WeekdayFromBinaryDigits(std::floor(value)), weekday);
}

void TestDateValue::dayOfWeekOfEveryMagnitude() {
    // Mantissas with every remainder modulo 7, at every binary exponent a double can hold.
    const long long top = (1LL << 53) - 1;
    // Seven consecutive integers, top down to top - 6, cover the seven remainders modulo 7.
    for (const long long mantissa : {1LL, 3LL, 5LL, 1LL << 52, top, top - 1, top - 2, top - 3,
                                     top - 4, top - 5, top - 6, 4503599627370501LL}) {
        // 971 is the last shift that keeps the largest mantissa finite; one more would make it
        // infinite, which the helper cannot take.
        for (int shift = 0; shift <= 971; ++shift) {
            for (const double sign : {1.0, -1.0}) {
                const double value = sign * std::ldexp(static_cast<double>(mantissa), shift);
                if (DayOfWeek(value) != WeekdayFromBinaryDigits(value)) {
                    QFAIL(qPrintable(QStringLiteral("%1 * 2^%2: %3, not %4")
                                         .arg(sign * static_cast<double>(mantissa), 0, 'g', 17)
                                         .arg(shift)
                                         .arg(DayOfWeek(value))
                                         .arg(WeekdayFromBinaryDigits(value))));
                }
            }
        }
    }
}

void TestDateValue::leapYears_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("leap");
    // Century years are leap years only when divisible by 400: 1900 and 2100 are common, 2000 and
    // 2400 are leap.
    QTest::newRow("1900") << 1900 << false;
    QTest::newRow("2000") << 2000 << true;
    QTest::newRow("2023") << 2023 << false;
    QTest::newRow("2024") << 2024 << true;
    QTest::newRow("2100") << 2100 << false;
    QTest::newRow("2400") << 2400 << true;
    QTest::newRow("4") << 4 << true;
    QTest::newRow("1") << 1 << false;
}

void TestDateValue::leapYears() {
    QFETCH(int, year);
    QFETCH(bool, leap);
    QCOMPARE(IsLeapYearValue(year), leap);
}

void TestDateValue::monthLength_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("length");
    QTest::newRow("Feb 2024") << 2024 << 2 << 29;
    QTest::newRow("Feb 2023") << 2023 << 2 << 28;
    QTest::newRow("Feb 1900") << 1900 << 2 << 28;
    QTest::newRow("Apr") << 2023 << 4 << 30;
    QTest::newRow("Dec") << 2023 << 12 << 31;
    // A month outside 1 to 12 has length 0; it does not throw, unlike an invalid month given to
    // EncodeDate.
    QTest::newRow("month 0") << 2023 << 0 << 0;
    QTest::newRow("month 13") << 2023 << 13 << 0;
}

void TestDateValue::monthLength() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, length);
    QCOMPARE(MonthLength(year, month), length);
}

void TestDateValue::todayIsLocalDate() {
    // Around midnight the two clock readings may straddle a day; either day is right.
    const double before = QtDayNumber(QDate::currentDate());
    const DateValue today = Today();
    const double after = QtDayNumber(QDate::currentDate());
    // Exact equality also requires that Today carries no time of day, since both QDate readings
    // are whole numbers.
    QVERIFY2(today == before || today == after, qPrintable(QString::number(today)));
}

void TestDateValue::localDateOfClockTimes_data() {
    QTest::addColumn<qint64>("time"); // seconds since 1970, UTC
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<QString>("failure"); // the message when there is no date
    QTest::addColumn<QString>("cause");   // and the cause it names
    const QString noEncode = QString::fromUtf8(kInvalidDateEncode);
    const QString none;
    QTest::newRow("1970") << qint64{0} << QDate(1970, 1, 1) << none << none;
    QTest::newRow("before 1970") << qint64{-86400} << QDate(1969, 12, 31) << none << none;
    QTest::newRow("first second of year 1")
        << qint64{-62135596800} << QDate(1, 1, 1) << none << none;
    QTest::newRow("last second of year 0")
        << qint64{-62135596801} << QDate() << noEncode
        << "the clock's date is in year 0, outside years 1 to 9999";
    QTest::newRow("last second of 9999")
        << qint64{253402300799} << QDate(9999, 12, 31) << none << none;
    QTest::newRow("year 10000") << qint64{253402300800} << QDate() << noEncode
                                << "the clock's date is in year 10000, outside years 1 to 9999";
    // Year 67562, which 16 bits would have made 2026.
    QTest::newRow("year 67562") << qint64{2069901335660} << QDate() << noEncode
                                << "the clock's date is in year 67562, outside years 1 to 9999";
    QTest::newRow("beyond the C library's years")
        << qint64{std::numeric_limits<std::time_t>::max()} << QDate()
        << QString::fromUtf8(kNoLocalDate) << none;
}

void TestDateValue::localDateOfClockTimes() {
    QFETCH(qint64, time);
    QFETCH(QDate, expected);
    QFETCH(QString, failure);
    QFETCH(QString, cause);
    qputenv("TZ", "UTC");
    tzset();
    try {
        const DateValue date = LocalDate(static_cast<std::time_t>(time));
        QVERIFY2(failure.isEmpty(), qPrintable(QString::number(date)));
        QCOMPARE(date, QtDayNumber(expected));
    } catch (const EConvertError& e) {
        QCOMPARE(QString::fromStdString(e.Message()), failure);
        QCOMPARE(QString::fromStdString(e.Cause()), cause);
    }
}

// Supplies main without creating an application object. The moc output is included below because a
// class with Q_OBJECT is defined in this source file.
QTEST_APPLESS_MAIN(TestDateValue)
#include "tst_datevalue.moc"
