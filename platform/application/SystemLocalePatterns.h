#pragma once

#include <QString>
#include <optional>
#include <string>

namespace datora {

// Qt's date and time patterns in the program's own pattern language.

// A Qt date or time pattern in the program's pattern language. Fields the program has no
// token for (the time zone, the milliseconds) are left out.
std::string ConvertQtPattern(const QString& qtPattern);

// The literal text between the first two fields of a Qt pattern made of the given pattern
// letters (e.g. "dMy"), or nullopt when the pattern has fewer than two of them.
std::optional<std::string> QtPatternSeparator(const QString& qtPattern,
                                              const QString& fieldLetters);

} // namespace datora
