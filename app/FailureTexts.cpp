// The failures a user can meet, marked for translation under "Exception", the context the
// error box looks them up in. Each is pinned to the text the code raises, so a change of
// either cannot leave a translation behind unnoticed.
#include "platform/grid/GridErrors.h"
#include "runtime/DateValue.h"

#include <QtGlobal>
#include <string_view>

//: Shown in an error box (caption "Orlen's Datora", one OK button) when a step would leave the
//: calendar's range: past December 9999 or before January of year 1. Say what happened as a
//: user understands it: the date is outside the supported range, years 1 to 9999. The full stop
//: after it is the program's ("%1." below), so the translation ends without one.
static_assert(std::string_view(QT_TRANSLATE_NOOP("Exception", "Invalid argument to date encode")) ==
              datora::kInvalidDateEncode);
//: Shown in an error box (caption "Orlen's Datora", one OK button) when the calendar is asked
//: for a cell it does not have, which a user should never meet. The full stop after it is the
//: program's ("%1." below), so the translation ends without one.
static_assert(std::string_view(QT_TRANSLATE_NOOP("Exception", "Grid index out of range")) ==
              datora::kGridIndexOutOfRange);
//: The error box's text: the message (%1) and the full stop after it, as the language
//: writes one ("%1。" in Japanese and Chinese).
[[maybe_unused]] static constexpr const char* kBoxText = QT_TRANSLATE_NOOP("Exception", "%1.");
