#include "platform/grid/CustomGrid.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimerEvent>
#include <algorithm>

namespace datora {

namespace {

constexpr int kSelectInterval = 60; // ms between steps while the pointer is outside the cells

// Tab and the character keys, accelerators among them. While the grid holds the mouse capture
// the window's keyboard handling leaves them alone, and the grid has no use for them either.
bool HeldBackDuringDrag(const QKeyEvent& event) {
    const int key = event.key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        return true;
    }
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        return true;
    }
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace

void TCustomGrid::MouseDown(Qt::MouseButton button, TShiftState /*shift*/, QPoint client) {
    // Qt drops the pointer's presses on a window that a modal one blocks; one that arrives all
    // the same is not ours either.
    if (blocked_) {
        return;
    }
    if (selecting_) {
        if (button == Qt::LeftButton) {
            // The left button went up without its release reaching us: that gesture is lost.
            CancelMode();
        } else {
            heldButtons_ |= button;
        }
    }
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
    StartGesture(cell, client);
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
    if (blocked_) {
        return;
    }
    // The second press of a double click during a gesture: the first release never came.
    CancelMode();
    TCustomControl::DoubleClicked();
}

void TCustomGrid::CancelMode() {
    if (!selecting_) {
        return;
    }
    const TGridCoord origin = origin_;
    EndGesture();
    RestoreCurrentCell(origin);
}

void TCustomGrid::RestoreCurrentCell(TGridCoord origin) {
    if (origin.X != col_ || origin.Y != row_) {
        MoveCurrentCell(origin.X, origin.Y, true, true);
    }
}

void TCustomGrid::StartGesture(TGridCoord cell, QPoint client) {
    // The gesture starts before the first move so that a failing veto still ends it cleanly.
    selecting_ = true;
    origin_ = {col_, row_};
    heldButtons_ = Qt::LeftButton;
    lastPointer_ = client;
    SetCaptureHolder(this);
    timer_.start(kSelectInterval, this);
    GestureMove(cell.X, cell.Y, true, true);
}

void TCustomGrid::GestureMove(int col, int row, bool moveAnchor, bool show) {
    gestureMove_ = true; // MoveCurrentCell takes it back at once
    MoveCurrentCell(col, row, moveAnchor, show);
}

void TCustomGrid::SelectAt(QPoint client) {
    lastPointer_ = client;
    const TGridCoord cell = MouseCoord(client);
    if (cell.X < fixedCols_ || cell.Y < fixedRows_) {
        return;
    }
    if (cell.X != col_ || cell.Y != row_) {
        GestureMove(cell.X, cell.Y, false, false);
    }
}

void TCustomGrid::SelectTick() {
    if (!selecting_) {
        timer_.stop();
        return;
    }
    // Qt brings a release to the control that took the press unless something took the pointer
    // away (a popup, another control's grab): a button of the gesture that is up although its
    // release never came here means the gesture has lost its end.
    if ((QGuiApplication::mouseButtons() & heldButtons_) != heldButtons_) {
        CancelMode();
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
        GestureMove(col, row, false, true);
    }
}

void TCustomGrid::EndGesture() {
    selecting_ = false;
    heldButtons_ = {};
    timer_.stop();
    ReleaseCaptureHolder(this);
}

bool TCustomGrid::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride: // accepted, no shortcut fires and the press comes here
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (selecting_ && HeldBackDuringDrag(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::WindowBlocked:
        // Qt drops every pointer event for a blocked window, the release among them.
        blocked_ = true;
        Guarded([this] { CancelMode(); });
        break;
    case QEvent::WindowUnblocked:
        blocked_ = false;
        break;
    default:
        break;
    }
    return TCustomControl::event(event);
}

void TCustomGrid::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_.timerId()) {
        TCustomControl::timerEvent(event);
        return;
    }
    Guarded([this] { SelectTick(); });
}

} // namespace datora
