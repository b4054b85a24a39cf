/*
 * Lets calendar tests compare a real TCalendar in a live window with values worked out apart from
 * it. CalendarHost builds and activates the window; the ProbeCalendar inside it logs calls and
 * still passes them on to the base class. RecordEvents turns the calendar's handlers into one
 * ordered list of strings, and CellCentre gives the point to click for a cell.
 */
#include "tests/calendar/CalendarTestSupport.h"

#include "tests/support/Windows.h"

#include <QTest>
#include <QVBoxLayout>
#include <algorithm>

namespace datora::test {

// Day names count from Sunday as 0: with startOfWeek 6, column 1 reads dayNames[(1 + 6) % 7],
// Sunday. A 0 from ExpectedDayAt means a blank cell.
std::string ExpectedCellText(int ymd, int startOfWeek, int column, int row,
                             const std::array<std::string, 7>& dayNames) {
    if (row == 0) {
        return dayNames[static_cast<std::size_t>((column + startOfWeek) % 7)];
    }
    const int day = ExpectedDayAt(YearOf(ymd), MonthOf(ymd), startOfWeek, column, row);
    return day != 0 ? std::to_string(day) : std::string();
}

void ProbeCalendar::RefreshMonth() {
    ++refreshCount;
    TCalendar::RefreshMonth();
}

bool ProbeCalendar::CanSelectCell(int column, int row) {
    const bool accepted = TCalendar::CanSelectCell(column, row);
    asks.push_back({{column, row}, accepted});
    return accepted;
}

// The handlers keep references, so events must outlive any click or change the calendar can still
// report.
void RecordEvents(TCalendar& calendar, QStringList& events) {
    calendar.SetOnClick([&calendar, &events](TObject* sender) {
        QCOMPARE_EQ(sender, &calendar);
        events.append(QStringLiteral("click:%1").arg(calendar.Day()));
    });
    calendar.SetOnChange([&calendar, &events](TObject* sender) {
        QCOMPARE_EQ(sender, &calendar);
        events.append(QStringLiteral("change:%1").arg(calendar.Day()));
    });
    calendar.SetOnDblClick([&events](TObject*) { events.append(QStringLiteral("dblclick")); });
}

CalendarHost::CalendarHost(int clientWidth, int clientHeight) : window(new QWidget) {
    window->setObjectName(QStringLiteral("CalendarHostWindow"));
    calendar = new ProbeCalendar(window.get());
    calendar->setObjectName(QStringLiteral("Calendar1"));
    // The frame takes room on both sides; adding it twice keeps the client area at clientWidth x
    // clientHeight.
    const int border = 2 * calendar->BorderWidth();
    calendar->setGeometry(8, 8, clientWidth + border, clientHeight + border);
    edit = new QLineEdit(window.get());
    edit->setGeometry(8, clientHeight + border + 16, 120, 24);
    window->resize(std::max(clientWidth + border + 16, 140), clientHeight + border + 48);
    if (!ActivateAndWait(*window)) {
        qWarning("calendar host window did not become active");
    }
    calendar->setFocus();
}

QPoint CellCentre(const TCalendar& calendar, int column, int row) {
    const int line = calendar.GridLineWidth();
    const QPoint client(
        column * (calendar.DefaultColWidth() + line) + calendar.DefaultColWidth() / 2,
        row * (calendar.DefaultRowHeight() + line) + calendar.DefaultRowHeight() / 2);
    return calendar.ClientToWidget(client);
}

} // namespace datora::test
