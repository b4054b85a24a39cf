#pragma once

#include "calendar/Calendar.h"

class QAccessibleEvent;

namespace datora {

// Screen readers see a calendar as a table of 7 columns and 6 rows, the weeks: the table is named
// by the month and year (in the order of the long date pattern) and describes the selected date in
// the long date pattern; its first 7 children are the column headers, named by the long day names,
// the others its cells, named by their date in the long date pattern (empty cells have no name). A
// change of month or first weekday makes new cell objects; a date change while the keyboard focus
// is elsewhere in the active window shows a notification named by the new date. Installed once,
// when the first calendar is made.
void InstallCalendarAccessibility();

// Where the calendar's accessibility events go: QAccessible::updateAccessibility, or a sink a
// test records them with (Qt passes nothing on while its platform has no client). nullptr puts
// Qt back. Returns the sink that was in place. Events are made only while a client listens, as
// Qt reports through QAccessible::setActive; after a change of the date or of the first weekday,
// and after the calendar took the keyboard focus (from the event loop, after Qt's own focus event
// for the calendar). The notification's events carry no object, only its interface.
using CalendarEventSink = void (*)(QAccessibleEvent* event);
CalendarEventSink SetCalendarEventSink(CalendarEventSink sink);

// Whether an accessibility client listens: Qt's own answer, or the last activation reported
// through QAccessible::setActive.
bool CalendarAccessibilityActive();

// What screen readers are told after the calendar changed: the table's layout when the first
// weekday changed, its name when the month or year changed (with new cell objects for both),
// its description when the date changed, and then the selection and, with the keyboard focus on
// the calendar, the focus on the selected day's cell. With the focus elsewhere in the active
// window (on a button that steps the calendar), a notification tells the new date.
void AnnounceCalendarChange(TCalendar& calendar, DateValue oldDate, TDayOfWeek oldStartOfWeek);

// The focus on the selected day's cell, for a calendar that holds the keyboard focus.
void AnnounceCalendarFocus(TCalendar& calendar);

} // namespace datora
