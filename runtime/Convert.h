#pragma once

#include <string>

namespace datora {

// Decimal text of an integer, with "-" for negatives and no leading zeros.
std::string IntToStr(long long value);

// Parses optional blanks, an optional sign and decimal digits; throws EConvertError
// "'<text>' is not a valid integer value" for anything else or a value outside int.
int StrToInt(const std::string& text);

} // namespace datora
