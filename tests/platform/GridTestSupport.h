#pragma once

#include "platform/grid/CustomGrid.h"
#include "tests/support/ExceptionCapture.h"
#include "tests/support/GridCoordText.h"

#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>
#include <functional>
#include <set>
#include <utility>
#include <vector>

// A grid that records what the base does to it: painted cells (with the canvas colours the
// base chose), clicks, double clicks, veto questions and size notifications. Cells in
// `vetoed` are refused; `onAsk` runs on every veto question (it may throw).
class TestGrid : public datora::TCustomGrid {
    Q_OBJECT

public:
    struct PaintCall {
        int col;
        int row;
        QRect rect;
        datora::TGridDrawState state;
        QColor brush;
        QColor fontColor;
    };

    explicit TestGrid(QWidget* parent = nullptr);

    // The calendar's layout: 7 x 7, one fixed row, no fixed column, cells 30 x 14 with
    // 1-pixel lines in a 221 x 109 client area (a 225 x 113 widget).
    void ConfigureLikeCalendar(int lineWidth = 1);

    QPoint CellCentre(int col, int row) const; // widget coordinates
    const PaintCall* Painted(int col, int row) const;
    void ClearRecords();

    std::vector<PaintCall> paints;
    std::vector<std::pair<int, int>> asked;
    std::set<std::pair<int, int>> vetoed;
    std::function<void(int, int)> onAsk;
    int clicks = 0;
    int dblClicks = 0;
    std::vector<QSize> resizes;

    void NotifyClick() override;
    using TCustomGrid::Canvas;

protected:
    void PaintCell(int col, int row, const QRect& rect, datora::TGridDrawState state) override;
    bool CanSelectCell(int col, int row) override;
    void ClientResized(int clientWidth, int clientHeight) override;
};

// The key that moves the current cell on this grid as key moves it on a left-to-right one:
// on a mirrored grid, Left and Right change places.
Qt::Key OnScreen(const QWidget& grid, int key);

// A top-level window holding a grid and a line edit (somewhere for the focus to go).
struct GridWindow {
    GridWindow();
    ~GridWindow();
    // Shows the window, waits until it is active and gives the grid the focus.
    bool ShowAndFocus();
    // The centre of a cell in window coordinates, for events that Qt routes through the window
    // (and so through its implicit mouse grab) as it does a real pointer's.
    QPoint InWindow(int col, int row) const;

    QWidget window;
    TestGrid* grid;
    QLineEdit* edit;
};

// Distinct colours for every palette role the platform resolves system colours from.
struct KnownPalette {
    static constexpr QRgb Base = 0xFFF0F8FF;
    static constexpr QRgb Text = 0xFF102030;
    static constexpr QRgb Button = 0xFFD4D0C8;
    static constexpr QRgb Highlight = 0xFF0A246A;
    static constexpr QRgb HighlightedText = 0xFFFFFFFE;
    static constexpr QRgb Dark = 0xFF808081;
    static constexpr QRgb Light = 0xFFFEFEFD;
    static constexpr QRgb Shadow = 0xFF040404;
    static constexpr QRgb Midlight = 0xFFE0E0E1;
    static QPalette Make();
};

using datora::test::ExceptionCapture;

QRgb PixelAt(const QImage& image, QPoint p);

// The current cell and the view's top-left cell, for comparisons.
inline datora::TGridCoord Current(const datora::TCustomGrid& grid) {
    return {grid.Col(), grid.Row()};
}
inline datora::TGridCoord View(const datora::TCustomGrid& grid) {
    return {grid.LeftCol(), grid.TopRow()};
}
inline datora::TGridCoord Cell(int col, int row) {
    return {col, row};
}
