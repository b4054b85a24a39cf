#include "platform/grid/CustomGrid.h"

#include <algorithm>
#include <optional>

namespace datora {

// Where a navigation key aims: the cell it moves to (before clamping to the grid) and the view's
// new top-left cell. Nothing for a key that is not the grid's.
std::optional<TCustomGrid::KeyTarget> TCustomGrid::KeyTargetOf(int key, bool ctrl) const {
    const Axis ca = ColAxis();
    const Axis ra = RowAxis();
    const int lastCol = LastFullyVisible(ca);
    const int lastRow = LastFullyVisible(ra);
    const int pageWidth = std::max(1, lastCol - leftCol_);
    const int pageHeight = std::max(1, lastRow - topRow_);
    const int maxLeft = std::max(fixedCols_, LastFirst(ca));
    const int maxTop = std::max(fixedRows_, LastFirst(ra));

    int col = col_;
    int row = row_;
    int left = leftCol_;
    int top = topRow_;
    // Mirrored, the columns run from right to left: each arrow moves the way it points.
    switch (Mirrored() && (key == Qt::Key_Left || key == Qt::Key_Right)
                ? Qt::Key_Left + Qt::Key_Right - key
                : key) {
    case Qt::Key_Left:
        if (ctrl) {
            col -= pageWidth;
            left = std::max(fixedCols_, left - pageWidth);
        } else {
            --col;
        }
        break;
    case Qt::Key_Right:
        if (ctrl) {
            col += pageWidth;
            left = std::min(maxLeft, left + pageWidth);
        } else {
            ++col;
        }
        break;
    case Qt::Key_Up:
        if (ctrl) {
            top = std::max(fixedRows_, top - 1);
        } else {
            --row;
        }
        break;
    case Qt::Key_Down:
        if (ctrl) {
            top = std::min(maxTop, top + 1);
        } else {
            ++row;
        }
        break;
    case Qt::Key_Home:
        col = fixedCols_;
        if (ctrl) {
            row = fixedRows_;
        }
        break;
    case Qt::Key_End:
        col = colCount_ - 1;
        if (ctrl) {
            row = rowCount_ - 1;
        }
        break;
    case Qt::Key_PageUp:
        if (ctrl) {
            row = topRow_;
        } else {
            row -= pageHeight;
            top = std::max(fixedRows_, top - pageHeight);
        }
        break;
    case Qt::Key_PageDown:
        if (ctrl) {
            row = lastRow;
        } else {
            row += pageHeight;
            top = std::min(maxTop, top + pageHeight);
        }
        break;
    default:
        return std::nullopt;
    }
    return KeyTarget{col, row, left, top};
}

void TCustomGrid::KeyDown(int& key, TShiftState shift) {
    const std::optional<KeyTarget> target = KeyTargetOf(key, HasShift(shift, TShift::Ctrl));
    if (!target) {
        return; // Enter, F2, Tab and the rest are not the grid's
    }
    MarkKeyHandled();

    if (target->left != leftCol_ || target->top != topRow_) {
        leftCol_ = target->left;
        topRow_ = target->top;
        Repaint();
    }
    const int col = std::clamp(target->col, fixedCols_, colCount_ - 1);
    const int row = std::clamp(target->row, fixedRows_, rowCount_ - 1);
    if (col == col_ && row == row_) {
        return;
    }
    MoveCurrentCell(col, row, !HasShift(shift, TShift::Shift), true);
    // The click follows every key aimed at another cell, whether the veto let it move or not.
    NotifyClick();
}

} // namespace datora
