#pragma once

#include "platform/controls/CustomControl.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/grid/GridErrors.h"

#include <QBasicTimer>
#include <cstdint>
#include <optional>
#include <vector>

namespace datora {

enum TGridOption : std::uint32_t {
    goFixedVertLine = 1u << 0,
    goFixedHorzLine = 1u << 1,
    goVertLine = 1u << 2,
    goHorzLine = 1u << 3,
    goRangeSelect = 1u << 4,
    goDrawFocusSelected = 1u << 5,
    goRowSizing = 1u << 6,
    goColSizing = 1u << 7,
    goRowMoving = 1u << 8,
    goColMoving = 1u << 9,
    goEditing = 1u << 10,
    goTabs = 1u << 11,
    goRowSelect = 1u << 12,
    goAlwaysShowEditor = 1u << 13,
};
using TGridOptions = std::uint32_t;

inline constexpr TGridOptions kDefaultGridOptions =
    goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;

enum class TScrollStyle { None, Horizontal, Vertical, Both };

struct TGridDrawState {
    bool Fixed = false;
    bool Selected = false;
    bool Focused = false;
};

struct TGridCoord {
    int X = -1; // column
    int Y = -1; // row
    bool operator==(const TGridCoord&) const = default;
};

// A grid of equal cells painted with QPainter: current cell with a veto, keyboard navigation,
// mouse selection with a repeating timer during a drag, and a painting loop that calls
// PaintCell for every cell in the repainted area.
class TCustomGrid : public TCustomControl, public TCaptureHolder {
    Q_OBJECT

public:
    explicit TCustomGrid(QWidget* parent = nullptr);
    ~TCustomGrid() override;

    int ColCount() const { return colCount_; }
    void SetColCount(int value);
    int RowCount() const { return rowCount_; }
    void SetRowCount(int value);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int value);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int value);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle value);
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions value);
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int value);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int value);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int value);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor value);

    // The current cell.
    int Col() const { return col_; }
    int Row() const { return row_; }
    // The view's top-left non-fixed cell.
    int LeftCol() const { return leftCol_; }
    int TopRow() const { return topRow_; }

    // Range check, veto, move, scroll into view when show is set, repaint old and new cell.
    void MoveCurrentCell(int col, int row, bool moveAnchor, bool show);

    // A cell's rectangle in client coordinates (empty when it is not in view).
    QRect CellRect(int col, int row) const;
    // The cell a client point belongs to (a cell owns its trailing line); -1, -1 for none.
    TGridCoord MouseCoord(QPoint client) const;

    // Invalidates the whole control.
    void Repaint();

    // Ends a drag selection without its release: the capture and the timer stop, no click
    // follows, and RestoreCurrentCell puts the current cell back. Nothing when no drag is on.
    void CancelMode() override;
    // True from a left press on a non-fixed cell until the next release of any button reaches the
    // grid, or until the drag is cancelled. The grid is the capture holder exactly that long.
    bool IsSelecting() const { return selecting_; }
    bool IsSelectTimerActive() const { return timer_.isActive(); }

protected:
    // Paints one cell over its filled rectangle with the canvas (font, brush and font colour
    // set for the cell's state); what it draws may be clipped to the cell. The grid goes on
    // painting with the same painter without saving its state for each cell: the cell leaves
    // the painter's clip, transform, brush and composition as it found them (its font, pen and
    // text direction, which the grid does not use, may change).
    virtual void PaintCell(int col, int row, const QRect& rect, TGridDrawState state);
    virtual bool CanSelectCell(int col, int row);
    // Called when a drag selection ends without its release (CancelMode: the error box, the grid
    // hidden, its window blocked by a modal one, the release gone to another control). origin is
    // the cell the drag started from, or the one code moved the current cell to during the drag;
    // the base moves the current cell back there through MoveCurrentCell, with the veto.
    virtual void RestoreCurrentCell(TGridCoord origin);

    void Paint(TCanvas& canvas) override;
    void KeyDown(int& key, TShiftState shift) override;
    void DoubleClicked() override;
    void MouseDown(Qt::MouseButton button, TShiftState shift, QPoint client) override;
    void MouseMove(TShiftState shift, QPoint client) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, QPoint client) override;
    void FocusChanged(bool gained) override;
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Geometry in client coordinates. Negative sizes and line widths count as 0, so no
    // arithmetic here divides by zero or runs backwards.
    struct Axis {
        std::int64_t cell;   // cell extent
        std::int64_t pitch;  // cell extent plus line width
        std::int64_t fixed;  // number of fixed cells
        std::int64_t first;  // first non-fixed cell in view (LeftCol or TopRow)
        std::int64_t count;  // number of cells
        std::int64_t client; // client extent
    };
    Axis ColAxis() const;
    Axis RowAxis() const;
    int LineWidth() const;
    static std::int64_t CellStart(const Axis& a, int index); // -1 when scrolled out of view
    static int CellAt(const Axis& a, int pos);               // -1 for none
    static int LastFullyVisible(const Axis& a);              // first - 1 when none
    static int LastFirst(const Axis& a); // the first cell that shows the last cell fully
    static int FirstShowing(const Axis& a, int index); // the first cell that shows index fully

    struct KeyTarget {
        int col;
        int row;
        int left;
        int top;
    };
    std::optional<KeyTarget> KeyTargetOf(int key, bool ctrl) const;

    void SetFixedCount(int value, bool cols);
    void SetCount(int value, bool cols);
    bool ScrollIntoView(int col, int row);
    bool ClampView();
    void InvalidateCell(int col, int row);
    // A cell in view on one axis: its index and its client position.
    struct Slot {
        int index;
        int start;
    };
    // The cells one paint covers, in painting order, and their extent.
    struct CellsInView {
        std::vector<Slot> cols;
        std::vector<Slot> rows;
        int width;
        int height;
    };
    static std::vector<Slot> SlotsInView(const Axis& a);
    void FillCellsAtOnce(QPainter& painter, const CellsInView& cells, int right, int bottom);
    void PaintLines(QPainter& painter, const CellsInView& cells, const QColor& background);
    void PaintCells(TCanvas& canvas, const CellsInView& cells, bool filledAtOnce);
    void PaintFocusRect(QPainter& painter, const QRect& rect, const QColor& color);
    void StartGesture(TGridCoord cell, QPoint client);
    // A move of the gesture itself: it leaves origin_ alone, and is void once the gesture ended.
    void GestureMove(int col, int row, bool moveAnchor, bool show);
    void SelectAt(QPoint client);
    void SelectTick();
    void EndGesture();

    int colCount_ = 5;
    int rowCount_ = 5;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    TScrollStyle scrollBars_ = TScrollStyle::Both;
    TGridOptions options_ = kDefaultGridOptions;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int gridLineWidth_ = 1;
    TColor fixedColor_ = clBtnFace;
    int col_ = 1;
    int row_ = 1;
    int leftCol_ = 1;
    int topRow_ = 1;
    bool selecting_ = false;
    bool gestureMove_ = false;
    bool blocked_ = false;         // a modal window blocks ours: no pointer input is ours
    TGridCoord origin_{1, 1};      // where a cancelled gesture puts the current cell back
    Qt::MouseButtons heldButtons_; // pressed on the grid during the gesture, not released here
    QPoint lastPointer_;
    QBasicTimer timer_;
};

} // namespace datora
