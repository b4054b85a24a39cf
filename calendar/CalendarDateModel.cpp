#include "calendar/Calendar.h"
#include "runtime/Exceptions.h"

#include <QScopeGuard>
#include <algorithm>

namespace datora {

int TCalendar::GetDatePart(int part) const {
    const DateParts parts = DecodeDate(selectedDate_);
    switch (part) {
    case dpYear:
        return parts.Year;
    case dpMonth:
        return parts.Month;
    case dpDay:
        return parts.Day;
    default:
        return -1;
    }
}

void TCalendar::SetDatePart(int part, int value) {
    if (value < 1) {
        return;
    }
    DateParts parts = DecodeDate(selectedDate_);
    // Every comparison is made on the full int: a value is never narrowed to 16 bits before
    // it has been judged, so it cannot wrap around into another valid part.
    switch (part) {
    case dpYear:
        if (value == parts.Year) {
            return;
        }
        if (value > kLastEncodableYear) {
            throw EConvertError(kInvalidDateEncode);
        }
        parts.Year = static_cast<std::uint16_t>(value);
        break;
    case dpMonth:
        if (value > 12 || value == parts.Month) {
            return;
        }
        parts.Month = static_cast<std::uint16_t>(value);
        break;
    case dpDay:
        if (value > DaysThisMonth() || value == parts.Day) {
            return;
        }
        parts.Day = static_cast<std::uint16_t>(value);
        break;
    default:
        return;
    }
    selectedDate_ = EncodeDate(parts.Year, parts.Month, parts.Day);
    useCurrentDate_ = false;
    RefreshMonth();
    NotifyChange();
}

void TCalendar::SetSelectedDate(DateValue value) {
    // A date whose month cannot be laid out (before year 1, after 9999) is refused before it is
    // stored, so the calendar keeps the date and the layout it had.
    const DateParts parts = DecodeDate(value);
    EncodeDate(parts.Year, parts.Month, 1);
    selectedDate_ = value;
    RefreshMonth();
    NotifyChange();
}

void TCalendar::SetUseCurrentDate(bool value) {
    if (value == useCurrentDate_) {
        return;
    }
    useCurrentDate_ = value;
    if (value) {
        selectedDate_ = Today();
        RefreshMonth();
    }
}

bool TCalendar::IsLeapYear(int year) const {
    return IsLeapYearValue(year);
}

int TCalendar::DaysPerMonth(int year, int month) const {
    // Only the road to the encode failure below year 1 asks for month 0; it gets no days.
    return DaysInMonth(month, month == 2 && IsLeapYear(year));
}

int TCalendar::DaysThisMonth() const {
    const DateParts parts = DecodeDate(selectedDate_);
    return DaysPerMonth(parts.Year, parts.Month);
}

void TCalendar::StepMonth(int delta) {
    DateParts parts = DecodeDate(selectedDate_);
    const int wantedDay = parts.Day;
    parts.Day = delta > 0 ? static_cast<std::uint16_t>(DaysPerMonth(parts.Year, parts.Month)) : 1;
    // The last day of this month plus one, or the first day minus one: a day of the
    // neighbouring month.
    const DateValue neighbour = EncodeDate(parts.Year, parts.Month, parts.Day) + delta;
    parts = DecodeDate(neighbour);
    const int day = std::min(wantedDay, DaysPerMonth(parts.Year, parts.Month));
    SetSelectedDate(EncodeDate(parts.Year, parts.Month, static_cast<std::uint16_t>(day)));
}

void TCalendar::NextMonth() {
    StepMonth(+1);
}

void TCalendar::PrevMonth() {
    StepMonth(-1);
}

void TCalendar::StepYear(int delta) {
    // Leaving 29 February takes two steps; screen readers are told of the outcome once.
    ++announceHeld_;
    // Also on the way out of an exception.
    const auto release = qScopeGuard([this] {
        --announceHeld_;
        AnnounceChanges();
    });
    if (IsLeapYear(Year()) && Month() == 2 && Day() == 29) {
        SetDatePart(dpDay, 28);
    }
    SetDatePart(dpYear, Year() + delta);
}

void TCalendar::NextYear() {
    StepYear(+1);
}

void TCalendar::PrevYear() {
    StepYear(-1);
}

void TCalendar::NotifyChange() {
    if (onChange_) {
        onChange_(this);
    }
}

} // namespace datora
