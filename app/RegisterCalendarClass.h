#pragma once

namespace datora {

// Makes the calendar known to the layout loader, so that a layout can name "TCalendar".
void RegisterCalendarClass();

} // namespace datora
