#pragma once

#include "platform/grid/CustomGrid.h"
#include "runtime/DateValue.h"

#include <cstdint>
#include <string>

namespace datora {

using TDayOfWeek = std::uint8_t; // 0 = Sunday ... 6 = Saturday

enum TDatePart { dpYear = 1, dpMonth = 2, dpDay = 3 };

// The month calendar: one selected date, laid out as a 7 x 7 grid whose first row names
// the weekdays and whose other rows hold the days of the selected month.
class TCalendar : public TCustomGrid {
    Q_OBJECT

public:
    explicit TCalendar(QWidget* parent = nullptr);

    // Date model.
    DateValue SelectedDate() const { return selectedDate_; }
    void SetSelectedDate(DateValue value);
    int GetDatePart(int part) const;
    void SetDatePart(int part, int value);
    int Year() const { return GetDatePart(dpYear); }
    void SetYear(int value) { SetDatePart(dpYear, value); }
    int Month() const { return GetDatePart(dpMonth); }
    void SetMonth(int value) { SetDatePart(dpMonth, value); }
    int Day() const { return GetDatePart(dpDay); }
    void SetDay(int value) { SetDatePart(dpDay, value); }

    bool UseCurrentDate() const { return useCurrentDate_; }
    void SetUseCurrentDate(bool value);

    virtual bool IsLeapYear(int year) const;
    virtual int DaysPerMonth(int year, int month) const;
    virtual int DaysThisMonth() const;

    void NextMonth();
    void PrevMonth();
    void NextYear();
    void PrevYear();

    virtual void NotifyChange();
    const TNotifyEvent& OnChange() const { return onChange_; }
    void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

    // Grid view.
    static constexpr int kGridSize = 7; // columns, and rows including the header row
    std::int32_t MonthOffset() const { return monthOffset_; }
    TDayOfWeek StartOfWeek() const { return startOfWeek_; }
    void SetStartOfWeek(TDayOfWeek value);
    bool Updating() const { return updating_; }
    virtual void RefreshMonth();
    // The one map between the grid's cells and the selected month's days, used by painting,
    // mouse, keyboard and accessibility alike: the day of the month a cell holds (0 for a header
    // cell, a cell before the first or after the last day, or one outside the grid), and the
    // cell that holds a day of the month (-1, -1 for a day the month does not have).
    int DayOfCell(int column, int row) const;
    TGridCoord CellOfDay(int day) const;
    // What a cell shows: the short day name in the header row, the day's number, or nothing.
    std::string CellText(int column, int row) const;
    void ResizeCells(std::uint16_t clientWidth, std::uint16_t clientHeight);
    void NotifyClick() override;

    // Read and written directly: stops the user (not code) from choosing cells.
    bool ReadOnly = false;

protected:
    void PaintCell(int column, int row, const QRect& rect, TGridDrawState state) override;
    bool CanSelectCell(int column, int row) override;
    void RestoreCurrentCell(TGridCoord origin) override;
    void ClientResized(int clientWidth, int clientHeight) override;
    void FocusChanged(bool gained) override;

private:
    void StepMonth(int delta);
    void StepYear(int delta);
    // Tells screen readers what changed since they were last told (CalendarAccessible.h);
    // called at the end of every refresh, and nothing while an announcement is held back.
    void AnnounceChanges();

    DateValue selectedDate_ = 0;
    std::int32_t monthOffset_ = 0;
    TNotifyEvent onChange_;
    TDayOfWeek startOfWeek_ = 0;
    bool updating_ = false;
    bool useCurrentDate_ = true;
    // What screen readers were last told, and how many steps hold the next announcement back.
    DateValue announcedDate_ = 0;
    TDayOfWeek announcedStartOfWeek_ = 0;
    int announceHeld_ = 0;
};

} // namespace datora
