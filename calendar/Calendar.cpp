#include "calendar/Calendar.h"

#include "calendar/CalendarAccessible.h"
#include "platform/core/ExceptionGuard.h"

#include <QMetaObject>
#include <utility>

namespace datora {

TCalendar::TCalendar(QWidget* parent) : TCustomGrid(parent) {
    InstallCalendarAccessibility();
    useCurrentDate_ = true;
    SetFixedCols(0);
    SetFixedRows(1);
    SetColCount(kGridSize);
    SetRowCount(kGridSize);
    SetScrollBars(TScrollStyle::None);
    SetOptions((Options() & ~TGridOptions{goRangeSelect}) | goDrawFocusSelected);
    selectedDate_ = Today();
    announcedDate_ = selectedDate_; // a calendar being made is no change to announce
    TCalendar::RefreshMonth();      // no derived class exists yet while constructing
}

void TCalendar::AnnounceChanges() {
    if (announceHeld_ > 0) {
        return;
    }
    const DateValue oldDate = std::exchange(announcedDate_, selectedDate_);
    const TDayOfWeek oldStartOfWeek = std::exchange(announcedStartOfWeek_, startOfWeek_);
    if (oldDate == selectedDate_ && oldStartOfWeek == startOfWeek_) {
        return;
    }
    // Without a listening client nothing is built or sent.
    if (CalendarAccessibilityActive()) {
        AnnounceCalendarChange(*this, oldDate, oldStartOfWeek);
    }
}

void TCalendar::FocusChanged(bool gained) {
    TCustomGrid::FocusChanged(gained);
    if (!gained || !CalendarAccessibilityActive()) {
        return;
    }
    // Qt announces the focus on the calendar itself after this focus-in event; the cell's
    // focus follows from the event loop, so that the selected day is where screen readers end.
    QMetaObject::invokeMethod(
        this,
        [this] {
            Guarded([this] {
                if (hasFocus() && CalendarAccessibilityActive()) {
                    AnnounceCalendarFocus(*this);
                }
            });
        },
        Qt::QueuedConnection);
}

} // namespace datora
