#include "CustomGrid.h"

#include <QTimerEvent>
#include <algorithm>

namespace datora {

namespace {

constexpr int kSelectInterval = 60; // ms between steps while the pointer is outside the cells

} // namespace

void TCustomGrid::MouseDown(Qt::MouseButton button, TShiftState /*shift*/, QPoint client) {
    if ((focusPolicy() & Qt::ClickFocus) != 0 && isEnabled()) {
        setFocus(Qt::MouseFocusReason);
        // Focus refused (a handler moved it on): the press is not ours.
        if (!IsActiveControl()) {
            return;
        }
    }
    if (button != Qt::LeftButton || selecting_) {
        return;
    }
    const TGridCoord cell = MouseCoord(client);
    if (cell.X < fixedCols_ || cell.Y < fixedRows_) {
        return; // header, remainder strip or no cell: the focus was all
    }
    // The gesture starts before the first move so that a failing veto still ends it cleanly.
    selecting_ = true;
    lastPointer_ = client;
    SetCaptureHolder(this);
    timer_.start(kSelectInterval, this);
    MoveCurrentCell(cell.X, cell.Y, true, true);
}

void TCustomGrid::MouseMove(TShiftState /*shift*/, QPoint client) {
    if (selecting_) {
        SelectAt(client);
    }
}

void TCustomGrid::MouseUp(Qt::MouseButton /*button*/, TShiftState /*shift*/, QPoint client) {
    if (!selecting_) {
        return;
    }
    SelectAt(client);
    EndGesture();
    NotifyClick();
}

void TCustomGrid::DoubleClicked() {
    TCustomControl::DoubleClicked();
}

void TCustomGrid::CancelMode() {
    EndGesture();
}

void TCustomGrid::SelectAt(QPoint client) {
    lastPointer_ = client;
    const TGridCoord cell = MouseCoord(client);
    if (cell.X < fixedCols_ || cell.Y < fixedRows_) {
        return;
    }
    if (cell.X != col_ || cell.Y != row_) {
        MoveCurrentCell(cell.X, cell.Y, false, false);
    }
}

void TCustomGrid::SelectTick() {
    if (!selecting_) {
        timer_.stop();
        return;
    }
    // Outside the fully visible cells the current cell walks one step toward the pointer.
    const auto step = [](const Axis& a, int pos) {
        const std::int64_t low = a.fixed * a.pitch;
        const std::int64_t high = low + (LastFullyVisible(a) - a.first + 1) * a.pitch;
        if (pos < low) {
            return -1;
        }
        return pos > high ? 1 : 0;
    };
    const int col = std::clamp(col_ + step(ColAxis(), lastPointer_.x()), fixedCols_, colCount_ - 1);
    const int row = std::clamp(row_ + step(RowAxis(), lastPointer_.y()), fixedRows_, rowCount_ - 1);
    if (col != col_ || row != row_) {
        MoveCurrentCell(col, row, false, true);
    }
}

void TCustomGrid::EndGesture() {
    selecting_ = false;
    timer_.stop();
    ReleaseCaptureHolder(this);
}

void TCustomGrid::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_.timerId()) {
        TCustomControl::timerEvent(event);
        return;
    }
    Guarded([this] { SelectTick(); });
}

} // namespace datora
