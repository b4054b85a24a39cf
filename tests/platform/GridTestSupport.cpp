/*
 * Backs grid tests with a grid that logs the calls its base makes, a window to host it, a palette
 * of fixed colours and a pixel reader. The base drives the overrides, which add to public lists
 * and counters; a test sends events and reads those back. Records pile up until ClearRecords, so a
 * test clears them to see its next step alone.
 */
#include "tests/platform/GridTestSupport.h"

#include "tests/support/Windows.h"

#include <QApplication>
#include <QTest>

TestGrid::TestGrid(QWidget* parent) : datora::TCustomGrid(parent) {}

void TestGrid::ConfigureLikeCalendar(int lineWidth) {
    SetFixedCols(0);
    SetColCount(7);
    SetRowCount(7);
    SetOptions((Options() & ~datora::goRangeSelect) | datora::goDrawFocusSelected);
    // The line width also enters the size below: 3 gives 210 + 18 + 9 = 237 by 98 + 18 + 9 = 125.
    SetGridLineWidth(lineWidth);
    SetDefaultColWidth(30);
    SetDefaultRowHeight(14);
    // Room for the lines between the cells and a 5-pixel strip, plus the 2-pixel border.
    resize(7 * 30 + 6 * lineWidth + 5 + 4, 7 * 14 + 6 * lineWidth + 5 + 4);
}

QPoint TestGrid::CellCentre(int col, int row) const {
    return ClientToWidget(CellRect(col, row).center());
}

const TestGrid::PaintCall* TestGrid::Painted(int col, int row) const {
    // Searched from the back, so the latest paint of a cell wins. The pointer leads into paints:
    // another paint or ClearRecords can invalidate it.
    for (auto it = paints.rbegin(); it != paints.rend(); ++it) {
        if (it->col == col && it->row == row) {
            return &*it;
        }
    }
    return nullptr;
}

// Leaves resizes, vetoed and onAsk as they are.
void TestGrid::ClearRecords() {
    paints.clear();
    asked.clear();
    clicks = 0;
    dblClicks = 0;
}

void TestGrid::NotifyClick() {
    ++clicks;
    TCustomGrid::NotifyClick();
}

void TestGrid::PaintCell(int col, int row, const QRect& rect, datora::TGridDrawState state) {
    paints.push_back({col, row, rect, state, Canvas().BrushColor(), Canvas().FontColor()});
}

bool TestGrid::CanSelectCell(int col, int row) {
    // Recorded before onAsk runs, so the question stays on record even if the hook throws. The
    // hook may also change vetoed before the lookup.
    asked.emplace_back(col, row);
    if (onAsk) {
        onAsk(col, row);
    }
    return vetoed.count({col, row}) == 0;
}

void TestGrid::ClientResized(int clientWidth, int clientHeight) {
    resizes.emplace_back(clientWidth, clientHeight);
}

Qt::Key OnScreen(const QWidget& grid, int key) {
    if (grid.layoutDirection() == Qt::RightToLeft &&
        (key == Qt::Key_Left || key == Qt::Key_Right)) {
        // The sum of both codes less one of them is the other, so Left gives Right and Right gives
        // Left.
        return Qt::Key(Qt::Key_Left + Qt::Key_Right - key);
    }
    return Qt::Key(key);
}

GridWindow::GridWindow() {
    // No layout: the tests size the grid themselves.
    window.resize(600, 400);
    // The same tests, in client coordinates, hold for a mirrored grid (see CMakeLists.txt).
    if (qEnvironmentVariableIsSet("DATORA_TEST_MIRRORED")) {
        window.setLayoutDirection(Qt::RightToLeft);
    }
    // The window owns both children and deletes them with itself; the pointers must not be deleted
    // separately.
    grid = new TestGrid(&window);
    grid->move(10, 10);
    edit = new QLineEdit(&window);
    edit->setGeometry(10, 360, 200, 24);
    grid->SetOnDblClick([this](QObject*) { ++grid->dblClicks; });
}

GridWindow::~GridWindow() = default;

bool GridWindow::ShowAndFocus() {
    // The focus is requested only once the window is active, as an inactive window's widget gets
    // no keyboard focus.
    return datora::test::ActivateAndWait(window) && datora::test::FocusAndWait(*grid);
}

QPoint GridWindow::InWindow(int col, int row) const {
    return grid->mapTo(&window, grid->CellCentre(col, row));
}

QPalette KnownPalette::Make() {
    QPalette palette;
    // Without a colour group, setColor covers active, inactive and disabled alike, so window
    // activation does not change the expected colours.
    palette.setColor(QPalette::Base, QColor::fromRgb(Base));
    palette.setColor(QPalette::Text, QColor::fromRgb(Text));
    palette.setColor(QPalette::Button, QColor::fromRgb(Button));
    palette.setColor(QPalette::Highlight, QColor::fromRgb(Highlight));
    palette.setColor(QPalette::HighlightedText, QColor::fromRgb(HighlightedText));
    palette.setColor(QPalette::Dark, QColor::fromRgb(Dark));
    palette.setColor(QPalette::Light, QColor::fromRgb(Light));
    palette.setColor(QPalette::Shadow, QColor::fromRgb(Shadow));
    palette.setColor(QPalette::Midlight, QColor::fromRgb(Midlight));
    return palette;
}

QRgb PixelAt(const QImage& image, QPoint p) {
    // Forces the alpha to opaque so that a pixel compares equal to the 0xFF constants: 0x00D4D0C8
    // becomes 0xFFD4D0C8.
    return image.pixel(p) | 0xFF000000u;
}
