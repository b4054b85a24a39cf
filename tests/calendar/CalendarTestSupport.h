#pragma once

// Shared helpers of the calendar tests: what a cell should show, a calendar that counts its
// refreshes and the cells it is asked about, and a shown window that hosts the calendar;
// with the helpers of every test folder (dates from std::chrono, pinned locale texts, the
// exception recorder).

#include "calendar/Calendar.h"
#include "tests/support/Dates.h"
#include "tests/support/ExceptionCapture.h"
#include "tests/support/GridCoordText.h"
#include "tests/support/LocaleTextsPin.h"

#include <QLineEdit>
#include <QPoint>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace datora::test {

// What a cell should show, from the independent calendar and the given day names.
std::string ExpectedCellText(int ymd, int startOfWeek, int column, int row,
                             const std::array<std::string, 7>& dayNames);

// A calendar that counts RefreshMonth calls and records every cell the veto is asked about.
class ProbeCalendar : public TCalendar {
public:
    using TCalendar::TCalendar;

    struct VetoAsk {
        TGridCoord cell;
        bool accepted;
    };

    void RefreshMonth() override;
    // The veto as the grid base asks it.
    bool AskVeto(int column, int row) { return CanSelectCell(column, row); }

    int refreshCount = 0;
    std::vector<VetoAsk> asks;

protected:
    bool CanSelectCell(int column, int row) override;
};

// Records "click:<day>", "change:<day>" and "dblclick" with the Day() read at that moment.
void RecordEvents(TCalendar& calendar, QStringList& events);

// A shown, active top-level window with the calendar (client area clientWidth x clientHeight)
// and a line edit that can take the focus from it.
struct CalendarHost {
    CalendarHost(int clientWidth = 221, int clientHeight = 109);
    std::unique_ptr<QWidget> window;
    ProbeCalendar* calendar = nullptr;
    QLineEdit* edit = nullptr;
};

// Widget coordinates of the centre of a cell, from the cell size the calendar holds.
QPoint CellCentre(const TCalendar& calendar, int column, int row);

} // namespace datora::test
