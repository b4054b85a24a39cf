#pragma once

#include "DateValue.h"
#include "LocaleTexts.h"

#include <string>

namespace datora {

// Formats a date (its time of day is midnight) with the pattern language of the program's
// locale texts. The result holds at most 256 code points.
std::string FormatDate(const std::string& pattern, DateValue value, const LocaleTexts& texts);

// The same with the process-wide texts.
std::string FormatDate(const std::string& pattern, DateValue value);

} // namespace datora
