#pragma once

#include "runtime/DateValue.h"
#include "runtime/LocaleTexts.h"

#include <string>
#include <string_view>

namespace datora {

// Formats a date (its time of day is midnight) with the pattern language of the program's
// locale texts. The result holds at most 256 code points; anything beyond is cut between
// characters, so UTF-8 pattern and texts give a UTF-8 result. A malformed byte in them is
// copied as it is and counts as one character.
std::string FormatDate(const std::string& pattern, DateValue value, const LocaleTexts& texts);

// The same with the process-wide texts.
std::string FormatDate(const std::string& pattern, DateValue value);

// A pattern for the month name and the year ("mmmm" and "yyyy") in the order a date pattern
// puts its month and year, with the text between them when that holds no other field:
// "yyyy. mmmm" for "yyyy. mmmm d.", "mmmm yyyy" for "mmmm d, yyyy". A pattern that lacks
// either gives "mmmm yyyy".
std::string YearMonthPattern(std::string_view datePattern);

} // namespace datora
