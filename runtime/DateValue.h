#pragma once

#include <cstdint>
#include <ctime>

namespace datora {

// Days since 30 December 1899 (day 0); 1 January 1900 is 2. Whole days only in this program.
using DateValue = double;

struct DateParts {
    std::uint16_t Year = 0;
    std::uint16_t Month = 0;
    std::uint16_t Day = 0;
    bool operator==(const DateParts&) const = default;
};

// The last year EncodeDate takes.
inline constexpr int kLastEncodableYear = 9999;

inline constexpr const char* kInvalidDateEncode = "Invalid argument to date encode";
inline constexpr const char* kNoLocalDate = "The clock's time has no local date";

// Proleptic Gregorian leap rule.
bool IsLeapYearValue(int year);

// Length of a month 1..12 in a common or a leap year; 0 for a month outside 1..12.
int DaysInMonth(int month, bool leapYear);

// Length of a month 1..12 of a year; 0 for a month outside 1..12.
int MonthLength(int year, int month);

// Valid for 1 <= year <= 9999 and real month lengths; otherwise throws EConvertError
// with kInvalidDateEncode.
DateValue EncodeDate(std::uint16_t year, std::uint16_t month, std::uint16_t day);

// Inverse of EncodeDate. Before 1 January of year 1 (or not a finite number): 0, 0, 0.
// After 31 December 9999: year 10000 or later without complaint.
DateParts DecodeDate(DateValue value);

// 1..7, 1 = Sunday.
int DayOfWeek(DateValue value);

// The local date of a time of the system clock, as a whole day. Throws EConvertError with
// kNoLocalDate when the C library cannot convert the time, with kInvalidDateEncode when its
// year lies outside 1..9999 (the cause naming the clock's year).
DateValue LocalDate(std::time_t time);

// The local clock's date as a whole day.
DateValue Today();

} // namespace datora
