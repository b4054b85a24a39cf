#include "calendar/Calendar.h"
#include "runtime/Convert.h"
#include "runtime/LocaleTexts.h"

#include <QScopeGuard>
#include <algorithm>
#include <cstdint>

namespace datora {

namespace {

constexpr int kDaysPerWeek = 7;

// (client extent - 6 lines) div 7, computed wide enough that no line width can overflow it;
// the quotient always fits an int again.
int CellExtent(int clientExtent, int lineWidth) {
    const std::int64_t free = std::int64_t{clientExtent} - 6 * std::int64_t{lineWidth};
    return static_cast<int>(free / kDaysPerWeek);
}

std::uint16_t ClampToU16(int value) {
    return static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF));
}

} // namespace

void TCalendar::RefreshMonth() {
    updating_ = true;
    // Cleared on every way out, also when the encode throws.
    const auto clearUpdating = qScopeGuard([this] { updating_ = false; });
    const DateParts parts = DecodeDate(selectedDate_);
    const int firstWeekday = DayOfWeek(EncodeDate(parts.Year, parts.Month, 1)); // 1 = Sunday
    const int a = (firstWeekday - startOfWeek_ + kDaysPerWeek) % kDaysPerWeek;
    monthOffset_ = a == 0 ? -5 : 2 - a;
    // A day the month does not have (a derived class that shortens months) moves nothing.
    if (const TGridCoord cell = CellOfDay(parts.Day); cell.X >= 0) {
        MoveCurrentCell(cell.X, cell.Y, false, false);
    }
    Repaint();
    AnnounceChanges();
}

// Row 1 onwards hold the days week by week; cell (0, 1) holds day MonthOffset, which is 1 or
// less, so that day 1 falls in the column of its weekday.
int TCalendar::DayOfCell(int column, int row) const {
    if (column < 0 || column >= kGridSize || row < 1 || row >= kGridSize) {
        return 0;
    }
    const int day = monthOffset_ + column + kDaysPerWeek * (row - 1);
    return day >= 1 && day <= DaysThisMonth() ? day : 0;
}

TGridCoord TCalendar::CellOfDay(int day) const {
    if (day < 1 || day > DaysThisMonth()) {
        return {};
    }
    const int k = day - monthOffset_; // cells from (0, 1), row by row
    if (k < 0 || k >= kDaysPerWeek * (kGridSize - 1)) {
        return {};
    }
    return {k % kDaysPerWeek, k / kDaysPerWeek + 1};
}

std::string TCalendar::CellText(int column, int row) const {
    if (row == 0 && column >= 0 && column < kGridSize) {
        return GlobalLocaleTexts()
            .ShortDayNames[static_cast<std::size_t>((column + startOfWeek_) % kDaysPerWeek)];
    }
    const int day = DayOfCell(column, row);
    return day == 0 ? std::string() : IntToStr(day);
}

void TCalendar::PaintCell(int column, int row, const QRect& rect, TGridDrawState /*state*/) {
    // A cell squeezed to nothing shows no text; an inverted rectangle must not become a
    // clip region outside the cell.
    if (rect.isEmpty()) {
        return;
    }
    TCanvas& canvas = Canvas();
    const std::string text = CellText(column, row);
    // Integer division truncates toward zero, also for a text wider or taller than its cell.
    const int y = rect.top() + (rect.height() - canvas.TextHeight(text)) / 2;
    const int x = rect.left() + (rect.width() - canvas.TextWidth(text)) / 2;
    // The grid has filled the cell with this brush already: the text goes over it.
    canvas.SetBrushStyle(TBrushStyle::Clear);
    canvas.TextRect(rect, x, y, text);
}

bool TCalendar::CanSelectCell(int column, int row) {
    if (!updating_ && ReadOnly) {
        return false;
    }
    if (DayOfCell(column, row) == 0) {
        return false;
    }
    return TCustomGrid::CanSelectCell(column, row);
}

void TCalendar::RestoreCurrentCell(TGridCoord /*origin*/) {
    // A mouse selection that did not end in a click leaves the date as it was, and the current
    // cell marks the selected day again, whatever the selection met on its way (ReadOnly switched
    // on, the date changed from code).
    RefreshMonth();
}

void TCalendar::NotifyClick() {
    TCustomGrid::NotifyClick();
    const int day = DayOfCell(Col(), Row());
    if (day != 0) {
        SetDatePart(dpDay, day);
    }
}

void TCalendar::ResizeCells(std::uint16_t clientWidth, std::uint16_t clientHeight) {
    SetDefaultColWidth(CellExtent(clientWidth, GridLineWidth()));
    SetDefaultRowHeight(CellExtent(clientHeight, GridLineWidth()));
}

void TCalendar::ClientResized(int clientWidth, int clientHeight) {
    ResizeCells(ClampToU16(clientWidth), ClampToU16(clientHeight));
}

void TCalendar::SetStartOfWeek(TDayOfWeek value) {
    // Only weekdays 0..6 exist; anything else would address cells outside the grid.
    if (value >= kDaysPerWeek || value == startOfWeek_) {
        return;
    }
    startOfWeek_ = value;
    RefreshMonth();
}

} // namespace datora
