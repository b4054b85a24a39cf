#include "platform/grid/CustomGrid.h"

#include "platform/grid/GridErrors.h"

#include <QHideEvent>
#include <QResizeEvent>
#include <algorithm>
#include <utility>

namespace datora {

namespace {

// Cells and lines are capped so that index × pitch never overflows; a cell this large can
// never be fully visible anyway.
constexpr std::int64_t kMaxExtent = 1 << 20;

std::int64_t Extent(int value) {
    return std::clamp<std::int64_t>(value, 0, kMaxExtent);
}

} // namespace

TCustomGrid::TCustomGrid(QWidget* parent) : TCustomControl(parent) {
    // Five columns of 64 and five rows of 24 pixels at the defaults.
    resize(colCount_ * defaultColWidth_, rowCount_ * defaultRowHeight_);
}

TCustomGrid::~TCustomGrid() {
    // The derived parts are gone: nothing is restored, but no capture or timer outlives the grid.
    EndGesture();
}

void TCustomGrid::SetColCount(int value) {
    SetCount(value, true);
}

void TCustomGrid::SetRowCount(int value) {
    SetCount(value, false);
}

void TCustomGrid::SetFixedCols(int value) {
    SetFixedCount(value, true);
}

void TCustomGrid::SetFixedRows(int value) {
    SetFixedCount(value, false);
}

void TCustomGrid::SetCount(int value, bool cols) {
    value = std::max(value, 1);
    int& count = cols ? colCount_ : rowCount_;
    if (value == count) {
        return;
    }
    if (value <= (cols ? fixedCols_ : fixedRows_)) {
        SetFixedCount(value - 1, cols);
    }
    count = value;
    int& current = cols ? col_ : row_;
    int& first = cols ? leftCol_ : topRow_;
    current = std::min(current, count - 1);
    first = std::min(first, count - 1);
    int& origin = cols ? origin_.X : origin_.Y;
    origin = std::min(origin, count - 1);
    ClampView();
    Repaint();
}

void TCustomGrid::SetFixedCount(int value, bool cols) {
    int& fixed = cols ? fixedCols_ : fixedRows_;
    if (value == fixed) {
        return;
    }
    if (value < 0) {
        throw EInvalidGridOperation(kGridIndexOutOfRange);
    }
    if (value >= (cols ? colCount_ : rowCount_)) {
        throw EInvalidGridOperation(cols ? kFixedColTooBig : kFixedRowTooBig);
    }
    fixed = value;
    // The view and the current cell start again at the first non-fixed cell; no veto is asked.
    leftCol_ = col_ = fixedCols_;
    topRow_ = row_ = fixedRows_;
    origin_ = {col_, row_};
    Repaint();
}

void TCustomGrid::SetScrollBars(TScrollStyle value) {
    // Stored for the form's sake only: the grid never shows scroll bars.
    if (value == scrollBars_) {
        return;
    }
    scrollBars_ = value;
    Repaint();
}

void TCustomGrid::SetOptions(TGridOptions value) {
    if (value == options_) {
        return;
    }
    options_ = value;
    Repaint();
}

void TCustomGrid::SetDefaultColWidth(int value) {
    defaultColWidth_ = value;
    ClampView();
    Repaint();
}

void TCustomGrid::SetDefaultRowHeight(int value) {
    defaultRowHeight_ = value;
    ClampView();
    Repaint();
}

void TCustomGrid::SetGridLineWidth(int value) {
    if (value == gridLineWidth_) {
        return;
    }
    gridLineWidth_ = value;
    ClampView();
    Repaint();
}

void TCustomGrid::SetFixedColor(TColor value) {
    if (value == fixedColor_) {
        return;
    }
    fixedColor_ = value;
    Repaint();
}

void TCustomGrid::MoveCurrentCell(int col, int row, bool /*moveAnchor*/, bool show) {
    // A move of the drag itself; whatever the veto moves meanwhile is not.
    const bool gestureMove = std::exchange(gestureMove_, false);
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) {
        throw EInvalidGridOperation(kGridIndexOutOfRange);
    }
    if (!CanSelectCell(col, row)) {
        return;
    }
    if (gestureMove && !selecting_) {
        return; // the veto ended the drag (it put up a modal box): the drag's move is void
    }
    // The selection is always the current cell alone, so there is no anchor to keep.
    const int oldCol = col_;
    const int oldRow = row_;
    col_ = col;
    row_ = row;
    if (!gestureMove) {
        // Code (a key, a date change) chose this cell: a cancelled drag comes back to it.
        origin_ = {col, row};
    }
    if (show && ScrollIntoView(col, row)) {
        Repaint();
        return;
    }
    InvalidateCell(oldCol, oldRow);
    InvalidateCell(col, row);
}

void TCustomGrid::Repaint() {
    update();
}

bool TCustomGrid::CanSelectCell(int /*col*/, int /*row*/) {
    return true;
}

void TCustomGrid::PaintCell(int /*col*/, int /*row*/, const QRect& /*rect*/,
                            TGridDrawState /*state*/) {}

// --- geometry -------------------------------------------------------------------------------

int TCustomGrid::LineWidth() const {
    return static_cast<int>(Extent(gridLineWidth_));
}

TCustomGrid::Axis TCustomGrid::ColAxis() const {
    const std::int64_t cell = Extent(defaultColWidth_);
    return Axis{cell, cell + LineWidth(), fixedCols_, leftCol_, colCount_, ClientWidth()};
}

TCustomGrid::Axis TCustomGrid::RowAxis() const {
    const std::int64_t cell = Extent(defaultRowHeight_);
    return Axis{cell, cell + LineWidth(), fixedRows_, topRow_, rowCount_, ClientHeight()};
}

std::int64_t TCustomGrid::CellStart(const Axis& a, int index) {
    if (index < a.fixed) {
        return index * a.pitch;
    }
    if (index < a.first) {
        return -1;
    }
    return a.fixed * a.pitch + (index - a.first) * a.pitch;
}

int TCustomGrid::CellAt(const Axis& a, int pos) {
    if (pos < 0 || pos >= a.client || a.pitch == 0) {
        return -1;
    }
    const std::int64_t slot = pos / a.pitch;
    const std::int64_t index = slot < a.fixed ? slot : a.first + (slot - a.fixed);
    return index < a.count ? static_cast<int>(index) : -1;
}

int TCustomGrid::LastFullyVisible(const Axis& a) {
    const std::int64_t room = a.client - a.cell - a.fixed * a.pitch;
    if (room < 0) {
        return static_cast<int>(a.first - 1);
    }
    if (a.pitch == 0) {
        return static_cast<int>(a.count - 1);
    }
    return static_cast<int>(std::min(a.count - 1, a.first + room / a.pitch));
}

int TCustomGrid::FirstShowing(const Axis& a, int index) {
    const std::int64_t room = a.client - a.cell - a.fixed * a.pitch;
    if (room < 0) {
        return index;
    }
    if (a.pitch == 0) {
        return static_cast<int>(a.fixed);
    }
    return static_cast<int>(std::max<std::int64_t>(a.fixed, index - room / a.pitch));
}

int TCustomGrid::LastFirst(const Axis& a) {
    return FirstShowing(a, static_cast<int>(a.count - 1));
}

QRect TCustomGrid::CellRect(int col, int row) const {
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) {
        return {};
    }
    const Axis ca = ColAxis();
    const Axis ra = RowAxis();
    const std::int64_t x = CellStart(ca, col);
    const std::int64_t y = CellStart(ra, row);
    if (x < 0 || y < 0 || x >= ca.client || y >= ra.client) {
        return {};
    }
    return QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(ca.cell),
                 static_cast<int>(ra.cell));
}

TGridCoord TCustomGrid::MouseCoord(QPoint client) const {
    const int col = CellAt(ColAxis(), client.x());
    const int row = CellAt(RowAxis(), client.y());
    if (col < 0 || row < 0) {
        return {};
    }
    return {col, row};
}

bool TCustomGrid::ScrollIntoView(int col, int row) {
    const auto scroll = [](const Axis& a, int index, int& first) {
        if (index < a.fixed) {
            return false;
        }
        int wanted = first;
        if (index < first) {
            wanted = index;
        } else if (index > LastFullyVisible(a)) {
            wanted = FirstShowing(a, index);
        }
        const bool changed = wanted != first;
        first = wanted;
        return changed;
    };
    const bool cols = scroll(ColAxis(), col, leftCol_);
    const bool rows = scroll(RowAxis(), row, topRow_);
    return cols || rows;
}

bool TCustomGrid::ClampView() {
    // A view scrolled while the cells did not fit scrolls back as far as the last cell stays
    // fully visible: a grid that grows again shows its first cells.
    const auto clamp = [](const Axis& a, int& first) {
        const int wanted = std::clamp(first, static_cast<int>(a.fixed),
                                      std::max(static_cast<int>(a.fixed), LastFirst(a)));
        const bool changed = wanted != first;
        first = wanted;
        return changed;
    };
    const bool cols = clamp(ColAxis(), leftCol_);
    const bool rows = clamp(RowAxis(), topRow_);
    return cols || rows;
}

void TCustomGrid::InvalidateCell(int col, int row) {
    const QRect rect = CellRect(col, row);
    if (!rect.isEmpty()) {
        update(ClientToWidget(rect));
    }
}

void TCustomGrid::resizeEvent(QResizeEvent* event) {
    TCustomControl::resizeEvent(event);
    Guarded([&] {
        if (ClampView()) {
            Repaint();
        }
    });
}

void TCustomGrid::hideEvent(QHideEvent* event) {
    TCustomControl::hideEvent(event);
    // Qt sends a hidden control no release (it forgets the press), and a window that the window
    // manager unmaps loses the pointer's grab.
    Guarded([this] { CancelMode(); });
}

void TCustomGrid::FocusChanged(bool /*gained*/) {
    // A drag goes on across focus changes: Qt still brings its release here.
    InvalidateCell(col_, row_);
}

} // namespace datora
