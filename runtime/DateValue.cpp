#include "runtime/DateValue.h"

#include "runtime/Exceptions.h"

#include <cmath>
#include <ctime>
#include <string>

namespace datora {

namespace {

// Days from 1 January of year 1 to 30 December 1899 (day 0 of DateValue), i.e. 1 January
// of year 1 is day -693593.
constexpr long long kDaysBeforeEpoch = 693594;

// The largest date DecodeDate can report in 16-bit parts: 31 December 65535.
constexpr long long kLastDecodedYear = 65535;

long long DaysBeforeYear(long long year) {
    const long long y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

} // namespace

bool IsLeapYearValue(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int month, bool leapYear) {
    constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return kMonthDays[month - 1] + (month == 2 && leapYear ? 1 : 0);
}

int MonthLength(int year, int month) {
    return DaysInMonth(month, month == 2 && IsLeapYearValue(year));
}

DateValue EncodeDate(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
    if (year < 1 || year > kLastEncodableYear || month < 1 || month > 12 || day < 1 ||
        day > MonthLength(year, month)) {
        throw EConvertError(kInvalidDateEncode);
    }
    long long dayOfYear = day;
    for (int m = 1; m < month; ++m) {
        dayOfYear += MonthLength(year, m);
    }
    return static_cast<DateValue>(DaysBeforeYear(year) + dayOfYear - kDaysBeforeEpoch);
}

// Whole days only: a fraction is cut off towards the earlier day (floor), so -0.5 lies in
// 29 December 1899, just as 0.5 lies in 30 December 1899. Not a number or an infinity
// decodes to 0, 0, 0 like a value before year 1. Values after 31 December 65535, which
// 16-bit parts cannot hold, saturate to 65535, 12, 31 (still "year 10000 or later").
DateParts DecodeDate(DateValue value) {
    if (!std::isfinite(value)) {
        return {};
    }
    const double day = std::floor(value);
    if (day < static_cast<double>(1 - kDaysBeforeEpoch)) {
        return {};
    }
    if (day > static_cast<double>(DaysBeforeYear(kLastDecodedYear + 1) - kDaysBeforeEpoch)) {
        return {static_cast<std::uint16_t>(kLastDecodedYear), 12, 31};
    }

    // Zero-based day count from 1 January of year 1, split into 400-, 100-, 4- and 1-year
    // cycles of the proleptic Gregorian calendar.
    long long n = static_cast<long long>(day) + kDaysBeforeEpoch - 1;
    const long long n400 = n / 146097;
    n %= 146097;
    long long n100 = n / 36524;
    if (n100 == 4) { // the last day of a 400-year cycle
        n100 = 3;
    }
    n -= n100 * 36524;
    const long long n4 = n / 1461;
    n %= 1461;
    long long n1 = n / 365;
    if (n1 == 4) { // the last day of a 4-year cycle
        n1 = 3;
    }
    n -= n1 * 365;

    const int year = static_cast<int>(n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1);
    int month = 1;
    for (int length = MonthLength(year, month); n >= length; length = MonthLength(year, month)) {
        n -= length;
        ++month;
    }
    return {static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
            static_cast<std::uint16_t>(n + 1)};
}

// Day 0 (30 December 1899) was a Saturday. Both floor and fmod are exact for every finite
// double, so the remainder is taken of the floored value itself and only the small result is
// shifted to Saturday: adding the shift first would round away the low digits of a value from
// 2^53 days on. A value that is not a finite number gives 1.
int DayOfWeek(DateValue value) {
    if (!std::isfinite(value)) {
        return 1;
    }
    // A whole number in -6 .. 6 with the sign of the value.
    const int remainder = static_cast<int>(std::fmod(std::floor(value), 7.0));
    return (remainder + 13) % 7 + 1;
}

DateValue LocalDate(std::time_t time) {
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        throw EConvertError(kNoLocalDate);
    }
    // Judged before narrowing, so a far year cannot wrap around into a valid one.
    const int year = local.tm_year + 1900;
    if (year < 1 || year > kLastEncodableYear) {
        throw EConvertError(kInvalidDateEncode, "the clock's date is in year " +
                                                    std::to_string(year) +
                                                    ", outside years 1 to 9999");
    }
    return EncodeDate(static_cast<std::uint16_t>(year),
                      static_cast<std::uint16_t>(local.tm_mon + 1),
                      static_cast<std::uint16_t>(local.tm_mday));
}

DateValue Today() {
    return LocalDate(std::time(nullptr));
}

} // namespace datora
