/*
 * Checks a grid control through TestGrid, which records what the grid does: the cells it paints,
 * the moves it asks permission for, its size notifications and its clicks. Tests of counts, cell
 * rectangles and hit testing can use a bare grid on the stack without showing it. Tests of
 * painting, keys or size notifications show the grid first. Where a repaint is judged, the first
 * paints are flushed and the records cleared, so that what is recorded afterwards comes from the
 * step under test.
 */
#include "runtime/Exceptions.h"
#include "tests/platform/GridTestSupport.h"

#include <QApplication>
#include <QTest>
#include <climits>

using namespace datora;

namespace {

// Lets pending repaints run.
void Flush() {
    // update() only posts a request, and Qt merges several of them into one paint. Delivering the
    // posted events makes that paint happen before a test reads the records.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

// Qt Test calls the slots by name: one ending in _data supplies the rows for its partner, and
// cleanup() runs after each row as well as after each test without rows.
class TstCustomGrid : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void defaults();
    void settersRepaintOnlyOnChange_data();
    void settersRepaintOnlyOnChange();
    void fixedCountGuards_data();
    void fixedCountGuards();
    void countsBelowOneAndFixedLowering_data();
    void countsBelowOneAndFixedLowering();
    void fixedCountPlacesCellWithoutVeto();
    void moveCurrentCellRangeCheck_data();
    void moveCurrentCellRangeCheck();
    void moveCurrentCellVetoAndRepaint();
    void hitTesting_data();
    void hitTesting();
    void cellRects_data();
    void cellRects();
    void scrollsOnlyWhenNotFullyVisible_data();
    void scrollsOnlyWhenNotFullyVisible();
    void scrolledViewComesBackWhenGrown();
    void sizeNotification();
    void degenerateSizesNeverFail_data();
    void degenerateSizesNeverFail();

private:
    // Held here and not in the test function because a failed QVERIFY returns early; cleanup()
    // still destroys the window then. Null in tests that build their own TestGrid.
    std::unique_ptr<GridWindow> host_;
};

// Resets the shared window first, so the loop meets just the top-level widgets that are left. An
// active window left behind could take the focus that the next test waits for.
void TstCustomGrid::cleanup() {
    host_.reset();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        w->close();
    }
}

// The settings a new grid has, as the calendar relies on them.
void TstCustomGrid::defaults() {
    TestGrid grid;
    QCOMPARE(grid.ColCount(), 5);
    QCOMPARE(grid.RowCount(), 5);
    QCOMPARE(grid.FixedCols(), 1);
    QCOMPARE(grid.FixedRows(), 1);
    QCOMPARE(grid.ScrollBars(), TScrollStyle::Both);
    // The options are compared as a whole, so an extra flag fails as surely as a lacking one.
    QCOMPARE(grid.Options(),
             goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect);
    QCOMPARE(grid.DefaultColWidth(), 64);
    QCOMPARE(grid.DefaultRowHeight(), 24);
    QCOMPARE(grid.GridLineWidth(), 1);
    QCOMPARE(grid.FixedColor(), clBtnFace);
    QCOMPARE(grid.Color(), clWindow);
    QCOMPARE(grid.BorderStyle(), TBorderStyle::Single);
    QCOMPARE(grid.size(), QSize(320, 120));
    // The single border takes 2 pixels on each side: 320 - 4 = 316 and 120 - 4 = 116. Other tests
    // add or subtract the same 4 pixels.
    QCOMPARE(grid.ClientRect(), QRect(2, 2, 316, 116));
    QCOMPARE(grid.focusPolicy(), Qt::StrongFocus);
    // With one fixed column and one fixed row, (1, 1) is the first cell that is not a header, for
    // the current cell and the scrolled view alike.
    QCOMPARE(Current(grid), Cell(1, 1));
    QCOMPARE(View(grid), Cell(1, 1));
    // With this attribute Qt does not erase the background before a paint, so the grid has to
    // cover its whole area itself.
    QVERIFY(grid.testAttribute(Qt::WA_OpaquePaintEvent));
}

// Names the setter a data row exercises, so that one test body serves them all. For the last two
// the row's value is a flag and not the property's value: 0 picks the default, anything else the
// other setting.
enum Setter {
    ColCount,
    RowCount,
    FixedCols,
    FixedRows,
    DefaultColWidth,
    DefaultRowHeight,
    GridLineWidth,
    Options,
    ScrollBarsNone,
    FixedColorRed,
};

// Turns a data row into one setter call. A new Setter value needs a case here, or the call does
// nothing and its "other" row fails for want of a repaint.
static void Apply(TCustomGrid& grid, Setter setter, int value) {
    switch (setter) {
    case ColCount:
        return grid.SetColCount(value);
    case RowCount:
        return grid.SetRowCount(value);
    case FixedCols:
        return grid.SetFixedCols(value);
    case FixedRows:
        return grid.SetFixedRows(value);
    case DefaultColWidth:
        return grid.SetDefaultColWidth(value);
    case DefaultRowHeight:
        return grid.SetDefaultRowHeight(value);
    case GridLineWidth:
        return grid.SetGridLineWidth(value);
    case Options:
        return grid.SetOptions(static_cast<TGridOptions>(value));
    case ScrollBarsNone:
        return grid.SetScrollBars(value != 0 ? TScrollStyle::None : TScrollStyle::Both);
    case FixedColorRed:
        return grid.SetFixedColor(value != 0 ? clRed : clBtnFace);
    }
}

// The "same" rows pass what defaults() expects of a new grid, for example 5 columns or a line
// width of 1. If a default changes, its row here has to change too.
void TstCustomGrid::settersRepaintOnlyOnChange_data() {
    QTest::addColumn<int>("setter");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("repaints");
    // Qt Test checks each value against its column's type at run time, hence the casts from the
    // enum to int.
    QTest::newRow("col count same") << int(ColCount) << 5 << false;
    QTest::newRow("col count other") << int(ColCount) << 6 << true;
    QTest::newRow("row count same") << int(RowCount) << 5 << false;
    QTest::newRow("row count other") << int(RowCount) << 3 << true;
    QTest::newRow("fixed cols same") << int(FixedCols) << 1 << false;
    QTest::newRow("fixed cols other") << int(FixedCols) << 0 << true;
    QTest::newRow("fixed rows same") << int(FixedRows) << 1 << false;
    QTest::newRow("fixed rows other") << int(FixedRows) << 2 << true;
    QTest::newRow("line width same") << int(GridLineWidth) << 1 << false;
    QTest::newRow("line width other") << int(GridLineWidth) << 3 << true;
    QTest::newRow("options same") << int(Options) << int(kDefaultGridOptions) << false;
    QTest::newRow("options other") << int(Options) << int(goVertLine) << true;
    QTest::newRow("scroll bars same") << int(ScrollBarsNone) << 0 << false;
    QTest::newRow("scroll bars other") << int(ScrollBarsNone) << 1 << true;
    QTest::newRow("fixed colour same") << int(FixedColorRed) << 0 << false;
    QTest::newRow("fixed colour other") << int(FixedColorRed) << 1 << true;
    // The cell size setters have no equality test.
    QTest::newRow("col width same") << int(DefaultColWidth) << 64 << true;
    QTest::newRow("row height same") << int(DefaultRowHeight) << 24 << true;
}

void TstCustomGrid::settersRepaintOnlyOnChange() {
    QFETCH(int, setter);
    QFETCH(int, value);
    QFETCH(bool, repaints);
    TestGrid grid;
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The paints caused by showing the window must be over before the records are cleared; a late
    // one would look like a repaint by the setter and fail the "same" rows.
    QTRY_VERIFY(!grid.paints.empty());
    Flush();
    grid.ClearRecords();

    Apply(grid,
          static_cast<Setter>(value == 0 && setter == ScrollBarsNone ? ScrollBarsNone : setter),
          value);
    Flush();
    // A whole repaint reaches the top-left header cell, which no cell move touches.
    QCOMPARE(grid.Painted(0, 0) != nullptr, repaints);
}

// A grid has to keep at least one column and row that is not fixed, so with 5 columns a fixed
// count of 4 is the largest allowed. Negative values get the index message, values from the count
// up get the message for their own axis.
void TstCustomGrid::fixedCountGuards_data() {
    QTest::addColumn<bool>("cols");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("negative fixed cols") << true << -1 << QString(kGridIndexOutOfRange);
    QTest::newRow("negative fixed rows") << false << -3 << QString(kGridIndexOutOfRange);
    QTest::newRow("fixed cols = count") << true << 5 << QString(kFixedColTooBig);
    QTest::newRow("fixed cols > count") << true << 9 << QString(kFixedColTooBig);
    QTest::newRow("fixed rows = count") << false << 5 << QString(kFixedRowTooBig);
}

void TstCustomGrid::fixedCountGuards() {
    QFETCH(bool, cols);
    QFETCH(int, value);
    QFETCH(QString, message);
    TestGrid grid;
    // Moves off the default cell, so that a rejected setter which had already reset the position
    // would show up below.
    grid.MoveCurrentCell(3, 2, true, false);
    try {
        cols ? grid.SetFixedCols(value) : grid.SetFixedRows(value);
        QFAIL("no exception");
    } catch (const EInvalidGridOperation& e) {
        QCOMPARE(QString::fromStdString(e.Message()), message);
    }
    // A rejected value must leave everything as it was: both fixed counts and the current cell.
    QCOMPARE(grid.FixedCols(), 1);
    QCOMPARE(grid.FixedRows(), 1);
    QCOMPARE(Current(grid), Cell(3, 2));
}

// Lowering the count never throws, unlike raising the fixed count. The count is raised to 1 if
// below it, then the fixed count drops to count - 1 if it no longer fits, and the current column
// is pulled inside. With 3 fixed columns and a new count of 2, that leaves 1 fixed column and
// column 1 as current.
void TstCustomGrid::countsBelowOneAndFixedLowering_data() {
    QTest::addColumn<int>("fixedCols");
    QTest::addColumn<int>("colCount");
    QTest::addColumn<int>("expectedCount");
    QTest::addColumn<int>("expectedFixed");
    QTest::addColumn<int>("expectedCol");
    QTest::newRow("zero") << 1 << 0 << 1 << 0 << 0;
    QTest::newRow("negative") << 1 << -7 << 1 << 0 << 0;
    QTest::newRow("int min") << 1 << INT_MIN << 1 << 0 << 0;
    QTest::newRow("count = fixed") << 3 << 3 << 3 << 2 << 2;
    QTest::newRow("count below fixed") << 3 << 2 << 2 << 1 << 1;
    QTest::newRow("count above fixed") << 1 << 2 << 2 << 1 << 1;
}

void TstCustomGrid::countsBelowOneAndFixedLowering() {
    QFETCH(int, fixedCols);
    QFETCH(int, colCount);
    QFETCH(int, expectedCount);
    QFETCH(int, expectedFixed);
    QFETCH(int, expectedCol);
    TestGrid grid;
    // The fixed count goes first because changing it moves the current cell; column 4 is then the
    // last of the five, beyond every new count in the rows.
    grid.SetFixedCols(fixedCols);
    grid.MoveCurrentCell(4, 3, true, false);
    grid.SetColCount(colCount);
    QCOMPARE(grid.ColCount(), expectedCount);
    QCOMPARE(grid.FixedCols(), expectedFixed);
    QCOMPARE(grid.Col(), expectedCol);
    QVERIFY(grid.Col() < grid.ColCount());
    QVERIFY(grid.LeftCol() < grid.ColCount());

    // The same number now goes to the rows, where one row is fixed and the current row was 3, to
    // show that both axes keep fixed count and position below the count.
    grid.SetRowCount(colCount);
    QCOMPARE(grid.RowCount(), std::max(1, colCount));
    QVERIFY(grid.FixedRows() < grid.RowCount());
    QVERIFY(grid.Row() < grid.RowCount());
}

// Changing a fixed count puts the current cell and the view on the first cell that is not fixed,
// without asking. The cells expected at the two checks are the vetoed ones, so a grid that did ask
// would be refused and stay elsewhere.
void TstCustomGrid::fixedCountPlacesCellWithoutVeto() {
    TestGrid grid;
    grid.MoveCurrentCell(4, 4, true, false);
    grid.vetoed = {{2, 1}, {0, 3}};
    grid.asked.clear();
    grid.SetFixedCols(2);
    QCOMPARE(Current(grid), Cell(2, 1));
    QCOMPARE(View(grid), Cell(2, 1));
    // Two steps: no fixed columns gives column 0, then three fixed rows give row 3. The first
    // landing cell between them, (0, 1), is not checked.
    grid.SetFixedCols(0);
    grid.SetFixedRows(3);
    QCOMPARE(Current(grid), Cell(0, 3));
    QCOMPARE(View(grid), Cell(0, 3));
    QVERIFY(grid.asked.empty());
}

void TstCustomGrid::moveCurrentCellRangeCheck_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::newRow("col -1") << -1 << 2;
    QTest::newRow("col = count") << 5 << 2;
    QTest::newRow("row -1") << 2 << -1;
    QTest::newRow("row = count") << 2 << 5;
    QTest::newRow("both far") << INT_MAX << INT_MIN;
}

// The range check comes before the permission request: a bad target throws, nothing is asked and
// the cell stays at (2, 3). Valid indexes run from 0 to count - 1, here 0 to 4.
void TstCustomGrid::moveCurrentCellRangeCheck() {
    QFETCH(int, col);
    QFETCH(int, row);
    TestGrid grid;
    grid.MoveCurrentCell(2, 3, true, false);
    grid.asked.clear();
    try {
        grid.MoveCurrentCell(col, row, true, true);
        QFAIL("no exception");
    } catch (const EInvalidGridOperation& e) {
        QCOMPARE(QString::fromStdString(e.Message()), QString("Grid index out of range"));
    }
    QVERIFY(grid.asked.empty());
    QCOMPARE(Current(grid), Cell(2, 3));
}

void TstCustomGrid::moveCurrentCellVetoAndRepaint() {
    host_ = std::make_unique<GridWindow>();
    TestGrid& grid = *host_->grid;
    QVERIFY(host_->ShowAndFocus());
    Flush();
    grid.ClearRecords();

    // A vetoed move is asked about once, then leaves the cell where it was and paints nothing.
    grid.vetoed = {{3, 2}};
    grid.MoveCurrentCell(3, 2, true, true);
    Flush();
    QCOMPARE(grid.asked, (std::vector<std::pair<int, int>>{{3, 2}}));
    QCOMPARE(Current(grid), Cell(1, 1));
    QVERIFY(grid.paints.empty());

    grid.MoveCurrentCell(2, 3, false, true);
    Flush();
    QCOMPARE(Current(grid), Cell(2, 3));
    // A set, because a cell may be painted more than once. An accepted move repaints the cell left
    // and the cell entered and no other.
    std::set<std::pair<int, int>> painted;
    for (const auto& call : grid.paints) {
        painted.emplace(call.col, call.row);
    }
    QCOMPARE(painted, (std::set<std::pair<int, int>>{{1, 1}, {2, 3}}));
    QVERIFY(grid.Painted(2, 3)->state.Selected);
    QVERIFY(!grid.Painted(1, 1)->state.Selected);
    // Moving the cell from code is not a click.
    QCOMPARE(grid.clicks, 0);
}

// Column and row come from dividing by cell size plus line width: 31 by 15 for one-pixel lines, 32
// by 16 for two. The point (101, 47) with two-pixel lines gives 101 / 32 = 3 and 47 / 16 = 2. A
// point outside on one axis yields -1 for both, even where the other axis would hit a cell.
void TstCustomGrid::hitTesting_data() {
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    // W = 30, H = 14; a cell owns the line after it.
    QTest::newRow("L1 origin") << 1 << QPoint(0, 0) << 0 << 0;
    QTest::newRow("L1 last pixel of cell") << 1 << QPoint(29, 13) << 0 << 0;
    QTest::newRow("L1 trailing line") << 1 << QPoint(30, 14) << 0 << 0;
    QTest::newRow("L1 next cell") << 1 << QPoint(31, 15) << 1 << 1;
    QTest::newRow("L1 last cell") << 1 << QPoint(6 * 31 + 30, 6 * 15 + 14) << 6 << 6;
    QTest::newRow("L1 beyond last col") << 1 << QPoint(7 * 31, 20) << -1 << -1;
    QTest::newRow("L1 beyond last row") << 1 << QPoint(20, 7 * 15) << -1 << -1;
    QTest::newRow("L1 negative") << 1 << QPoint(-1, 5) << -1 << -1;
    QTest::newRow("L2 trailing line 1") << 2 << QPoint(30, 14) << 0 << 0;
    QTest::newRow("L2 trailing line 2") << 2 << QPoint(31, 15) << 0 << 0;
    QTest::newRow("L2 next cell") << 2 << QPoint(32, 16) << 1 << 1;
    QTest::newRow("L2 col 3 row 2") << 2 << QPoint(3 * 32 + 5, 2 * 16 + 15) << 3 << 2;
    QTest::newRow("L2 beyond last col") << 2 << QPoint(7 * 32, 5) << -1 << -1;
}

void TstCustomGrid::hitTesting() {
    QFETCH(int, lineWidth);
    QFETCH(QPoint, point);
    QFETCH(int, col);
    QFETCH(int, row);
    TestGrid grid;
    grid.ConfigureLikeCalendar(lineWidth);
    QCOMPARE(grid.MouseCoord(point), Cell(col, row));
}

// A rectangle starts at index times pitch and leaves out the line that hit testing counts as part
// of the cell. For (3, 2) with one-pixel lines that is 3 * 31 = 93 and 2 * 15 = 30. An index
// outside the grid gives an empty rectangle.
void TstCustomGrid::cellRects_data() {
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("header") << 1 << 0 << 0 << QRect(0, 0, 30, 14);
    QTest::newRow("L1 (3,2)") << 1 << 3 << 2 << QRect(93, 30, 30, 14);
    QTest::newRow("L1 (6,6)") << 1 << 6 << 6 << QRect(186, 90, 30, 14);
    QTest::newRow("L2 (6,6)") << 2 << 6 << 6 << QRect(192, 96, 30, 14);
    QTest::newRow("outside") << 1 << 7 << 0 << QRect();
}

void TstCustomGrid::cellRects() {
    QFETCH(int, lineWidth);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QRect, rect);
    TestGrid grid;
    grid.ConfigureLikeCalendar(lineWidth);
    QCOMPARE(grid.CellRect(col, row), rect);
}

// The view scrolls no further than needed. In 140 pixels, starting at column 2 would put column 3
// at 130..193, still cut off; starting at column 3 puts it at 65..128, which fits.
void TstCustomGrid::scrollsOnlyWhenNotFullyVisible_data() {
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<bool>("show");
    QTest::addColumn<int>("leftCol");
    // Default grid: fixed column 0 at 0..63, then columns of 64 every 65 pixels. Column 3 spans
    // 195..258 and is fully visible in 259 pixels.
    QTest::newRow("just fits") << 259 << true << 1;
    QTest::newRow("one pixel short") << 258 << true << 2;
    QTest::newRow("short, no show") << 258 << false << 1;
    QTest::newRow("two columns short") << 140 << true << 3;
}

void TstCustomGrid::scrollsOnlyWhenNotFullyVisible() {
    QFETCH(int, clientWidth);
    QFETCH(bool, show);
    QFETCH(int, leftCol);
    TestGrid grid;
    // 4 pixels for the border. The height leaves room for all five rows, 5 * 25 = 125, so only the
    // columns can scroll.
    grid.resize(clientWidth + 4, 200);
    grid.MoveCurrentCell(3, 1, true, show);
    QCOMPARE(grid.LeftCol(), leftCol);
    QCOMPARE(grid.TopRow(), 1);
    QCOMPARE(grid.Col(), 3);
    // The fixed column stays; the scrolled-out columns are out of view.
    QCOMPARE(grid.CellRect(0, 1), QRect(0, 25, 64, 24));
    QCOMPARE(grid.CellRect(3, 1).left(), 65 + (3 - leftCol) * 65);
    QCOMPARE(grid.CellRect(1, 1).isEmpty(), leftCol > 1);
    // x = 70 lies just past the fixed column, so it hits whichever column the view starts at; x =
    // 10 stays in the fixed one.
    QCOMPARE(grid.MouseCoord(QPoint(70, 30)), Cell(leftCol, 1));
    QCOMPARE(grid.MouseCoord(QPoint(10, 30)), Cell(0, 1));
}

// The client area is 146 by 66 at first, room for the headers and one more column and row, so
// showing (4, 4) scrolls to it. At 396 by 196 the whole 325 by 125 grid fits, and the view must
// return to the start without moving the current cell.
void TstCustomGrid::scrolledViewComesBackWhenGrown() {
    TestGrid grid;
    grid.resize(150, 70);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.MoveCurrentCell(4, 4, true, true);
    QCOMPARE(grid.LeftCol(), 4);
    QCOMPARE(grid.TopRow(), 4);
    grid.resize(400, 200);
    QCOMPARE(grid.LeftCol(), 1);
    QCOMPARE(grid.TopRow(), 1);
    QCOMPARE(Current(grid), Cell(4, 4));
}

void TstCustomGrid::sizeNotification() {
    TestGrid grid;
    grid.resize(225, 113);
    QVERIFY(grid.resizes.empty()); // no window yet
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QVERIFY(!grid.resizes.empty());
    // Notifications carry the client size, not the widget's: 225 - 4 = 221 and 113 - 4 = 109.
    // Removing the border therefore notifies too, though the widget keeps its size.
    QCOMPARE(grid.resizes.front(), QSize(221, 109));
    grid.resize(300, 150);
    QCOMPARE(grid.resizes.back(), QSize(296, 146));
    grid.SetBorderStyle(TBorderStyle::None);
    QCOMPARE(grid.resizes.back(), QSize(300, 150));

    // Shown at its first size without any resize: still one notification.
    TestGrid unsized;
    unsized.show();
    QVERIFY(QTest::qWaitForWindowExposed(&unsized));
    QVERIFY(!unsized.resizes.empty());
    QCOMPARE(unsized.resizes.back(), QSize(316, 116));
    // A child shown with its window, its size set only while hidden: notified once.
    QWidget window;
    auto* child = new TestGrid(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(child->resizes, std::vector<QSize>{QSize(316, 116)});
}

void TstCustomGrid::degenerateSizesNeverFail_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<QSize>("widget");
    QTest::newRow("zero cells") << 0 << 0 << 1 << QSize(100, 60);
    QTest::newRow("zero everything") << 0 << 0 << 0 << QSize(100, 60);
    QTest::newRow("negative cells") << -5 << -9 << 2 << QSize(100, 60);
    QTest::newRow("negative line") << 30 << 14 << -3 << QSize(225, 113);
    QTest::newRow("huge cells") << INT_MAX << INT_MAX << INT_MAX << QSize(100, 60);
    QTest::newRow("tiny widget") << 30 << 14 << 1 << QSize(3, 3);
    QTest::newRow("empty widget") << 30 << 14 << 1 << QSize(0, 0);
}

void TstCustomGrid::degenerateSizesNeverFail() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, lineWidth);
    QFETCH(QSize, widget);
    // Set up before the grid exists, so that it covers the showing, keys, mouse and painting
    // below.
    ExceptionCapture errors;
    host_ = std::make_unique<GridWindow>();
    TestGrid& grid = *host_->grid;
    // Gives the 7 by 7 cells the checks rely on; the setters after it replace only the sizes.
    grid.ConfigureLikeCalendar();
    grid.SetDefaultColWidth(width);
    grid.SetDefaultRowHeight(height);
    grid.SetGridLineWidth(lineWidth);
    // A fixed size keeps the window from stretching the grid when shown, which the image size
    // check needs.
    grid.setFixedSize(widget);
    QVERIFY(host_->ShowAndFocus());

    for (int key : {Qt::Key_End, Qt::Key_PageDown, Qt::Key_Right, Qt::Key_Down, Qt::Key_Home,
                    Qt::Key_PageUp}) {
        QTest::keyClick(&grid, Qt::Key(key));
        QTest::keyClick(&grid, Qt::Key(key), Qt::ControlModifier);
    }
    grid.MoveCurrentCell(6, 6, true, true);
    for (int y = -2; y < widget.height() + 2; y += 3) {
        const TGridCoord c = grid.MouseCoord(QPoint(widget.width() / 2, y));
        // Whatever the sizes, a hit is either the default "no cell" coordinate or a real cell. The
        // points start above the widget and end below it.
        QVERIFY(c == TGridCoord{} || (c.X >= 0 && c.X < 7 && c.Y >= 0 && c.Y < 7));
    }
    QTest::mousePress(&grid, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, QPoint(1, 1));
    const QImage image = grid.grab().toImage();
    QCOMPARE(image.size(), widget);
    QVERIFY(errors.messages.empty());
    // Cell rectangles count from the client area's corner, so its size is placed at (0, 0). An
    // empty area intersects nothing: there, a single painted cell fails the test.
    for (const auto& call : grid.paints) {
        QVERIFY(QRect(QPoint(0, 0), grid.ClientRect().size()).intersects(call.rect));
    }
}

QTEST_MAIN(TstCustomGrid)
#include "tst_customgrid.moc"
