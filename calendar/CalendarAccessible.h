#pragma once

#include "calendar/Calendar.h"

class QAccessibleEvent;

namespace datora {

// Screen readers see a calendar as a table of 7 columns and 7 rows: the table is named by the
// month and year and describes the selected date in the long date pattern; row 0 holds column
// headers named by the long day names, the other rows cells named by their date in the long
// date pattern (empty cells have no name). Installed once, when the first calendar is made.
void InstallCalendarAccessibility();

// Where the calendar's accessibility events go: QAccessible::updateAccessibility, or a sink a
// test records them with (Qt passes nothing on while its platform has no client). nullptr puts
// Qt back. Returns the sink that was in place. Events are made only while a client listens, as
// Qt reports through QAccessible::setActive; after a change of the date or of the first weekday,
// and after the calendar took the keyboard focus (from the event loop, after Qt's own focus event
// for the calendar).
using CalendarEventSink = void (*)(QAccessibleEvent* event);
CalendarEventSink SetCalendarEventSink(CalendarEventSink sink);

} // namespace datora
