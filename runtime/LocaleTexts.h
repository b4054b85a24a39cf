#pragma once

#include <array>
#include <optional>
#include <string>

namespace datora {

// The locale items the program asks for. Day numbers follow the system's numbering:
// 1 = Monday ... 7 = Sunday.
enum class LocaleItem {
    AbbrevDayName,   // index 1..7
    DayName,         // index 1..7
    AbbrevMonthName, // index 1..12
    MonthName,       // index 1..12
    DateSeparator,
    ShortDate,
    LongDate,
    TimeSeparator,
    TimeAM,
    TimePM,
    ShortTime,
    LongTime,
};

// Where locale texts come from; tests inject their own answers.
class LocaleSource {
public:
    virtual ~LocaleSource() = default;
    // The text, or nullopt when the query fails. index is used by the name items only.
    virtual std::optional<std::string> Query(LocaleItem item, int index) = 0;
};

// The texts the calendar and the date formatter read. Strings are UTF-8.
// Day arrays: entry 0 = Sunday ... 6 = Saturday. Month arrays: entry 0 = January.
struct LocaleTexts {
    std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> LongMonthNames{"January",   "February", "March",    "April",
                                               "May",       "June",     "July",     "August",
                                               "September", "October",  "November", "December"};
    std::string DateSeparator = "/";
    std::string ShortDateFormat = "m/d/yy";
    std::string LongDateFormat = "mmmm d, yyyy";
    std::string TimeSeparator = ":";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::string ShortTimeFormat = "h:nn";
    std::string LongTimeFormat = "h:nn:ss";

    // Reads everything: names first, then separators and patterns.
    void Load(LocaleSource& source);
    // A settings change: patterns, separators and time texts again; names stay.
    void ReloadFormats(LocaleSource& source);
};

// The process-wide texts, defaults until the platform loads them at start-up.
LocaleTexts& GlobalLocaleTexts();

} // namespace datora
