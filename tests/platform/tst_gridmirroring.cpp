#include "tests/platform/GridTestSupport.h"

#include <QApplication>
#include <QTest>

using namespace datora;

namespace {

// A grid that writes its cell's coordinates into each cell, left-aligned, through the canvas:
// text that must keep its writing when the grid is mirrored.
class WritingGrid : public TestGrid {
public:
    using TestGrid::TestGrid;

protected:
    void PaintCell(int col, int row, const QRect& rect, TGridDrawState state) override {
        TestGrid::PaintCell(col, row, rect, state);
        Canvas().TextRect(rect, rect.left() + 2, rect.top(),
                          std::to_string(col) + "," + std::to_string(row));
    }
};

// Two windows alike but for their direction, each with a calendar-like grid; the focus is
// away from both grids, so that no focus frame (whose dots follow the device pixels' parity)
// tells them apart.
struct TwoGrids {
    TwoGrids() {
        for (auto [window, grid, direction] : {std::tuple{&ltrWindow, &ltr, Qt::LeftToRight},
                                               std::tuple{&rtlWindow, &rtl, Qt::RightToLeft}}) {
            window->setLayoutDirection(direction);
            window->resize(300, 200);
            *grid = new WritingGrid(window);
            (*grid)->move(10, 10);
            (*grid)->ConfigureLikeCalendar();
            (*grid)->MoveCurrentCell(4, 3, true, false);
        }
    }
    ~TwoGrids() {
        ltrWindow.close();
        rtlWindow.close();
    }
    QWidget ltrWindow;
    QWidget rtlWindow;
    WritingGrid* ltr = nullptr;
    WritingGrid* rtl = nullptr;
};

QImage ClientPicture(TestGrid& grid) {
    return grid.grab(grid.ClientRect()).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TstGridMirroring : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pictureIsMirroredButItsWritingIsNot();
    void cellsUnderThePointer_data();
    void cellsUnderThePointer();
    void arrowsMoveAsTheyPoint_data();
    void arrowsMoveAsTheyPoint();
};

void TstGridMirroring::initTestCase() {
    QApplication::setPalette(KnownPalette::Make());
}

// Lines, bevels, colours and cell places mirror whole; each cell's text keeps its writing:
// written from the cell's left edge, it goes where that edge goes, the cell's right, and
// reads as before.
void TstGridMirroring::pictureIsMirroredButItsWritingIsNot() {
    TwoGrids grids;
    const QImage ltr = ClientPicture(*grids.ltr);
    const QImage rtl = ClientPicture(*grids.rtl);
    QCOMPARE(rtl.size(), ltr.size());
    // The first column stands at the right.
    QCOMPARE(grids.rtl->ClientToWidget(grids.rtl->CellRect(0, 0)).left(),
             grids.rtl->ClientRect().right() + 1 - 30);
    QCOMPARE(grids.ltr->ClientToWidget(grids.ltr->CellRect(0, 0)).left(), 2);
    const QFontMetrics metrics(grids.ltr->font());
    QImage ltrRest = ltr;
    QImage rtlRest = rtl.mirrored(true, false);
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 7; ++col) {
            // The text's box, as written in the left-to-right grid and in its mirrored place.
            const QRect cell = grids.ltr->CellRect(col, row);
            const int width = metrics.horizontalAdvance(QString("%1,%2").arg(col).arg(row));
            const QRect box(cell.left() + 2, cell.top() + 1, width, cell.height() - 2);
            const QRect mirrored(rtl.width() - box.left() - box.width(), box.top(), box.width(),
                                 box.height());
            QVERIFY2(rtl.copy(mirrored) == ltr.copy(box),
                     qPrintable(QString("cell %1,%2").arg(col).arg(row)));
            for (QImage* image : {&ltrRest, &rtlRest}) {
                for (int y = box.top(); y <= box.bottom(); ++y) {
                    for (int x = box.left(); x <= box.right(); ++x) {
                        image->setPixel(x, y, 0xFF000000);
                    }
                }
            }
        }
    }
    // Everything but the writing is the mirror image.
    QCOMPARE(rtlRest, ltrRest);
    // And the writing is no mirror image: the text differs from its reflection.
    QVERIFY(rtl != ltr.mirrored(true, false));
}

// A click lands on the cell under the pointer: a point and its mirror across the client area
// are the same cell of the two grids, and the press and release select it.
void TstGridMirroring::cellsUnderThePointer_data() {
    QTest::addColumn<QPoint>("ltrPoint"); // widget coordinates of the left-to-right grid
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::newRow("first column") << QPoint(5, 40) << 0 << 2;
    QTest::newRow("last column") << QPoint(210, 40) << 6 << 2;
    QTest::newRow("third column, last row") << QPoint(80, 105) << 2 << 6;
    QTest::newRow("a line owned by the cell before it") << QPoint(32, 40) << 0 << 2;
}

void TstGridMirroring::cellsUnderThePointer() {
    QFETCH(QPoint, ltrPoint);
    QFETCH(int, col);
    QFETCH(int, row);
    TwoGrids grids;
    // The same place counted from the other side: widget x + mirror x = the widget's width - 1.
    const QPoint rtlPoint(grids.rtl->width() - 1 - ltrPoint.x(), ltrPoint.y());
    QCOMPARE(grids.ltr->MouseCoord(grids.ltr->WidgetToClient(ltrPoint)), Cell(col, row));
    QCOMPARE(grids.rtl->MouseCoord(grids.rtl->WidgetToClient(rtlPoint)), Cell(col, row));
    grids.rtlWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grids.rtlWindow));
    QTest::mouseClick(grids.rtl, Qt::LeftButton, {}, rtlPoint);
    QCOMPARE(Current(*grids.rtl), Cell(col, row));
}

// Left moves the selection left on screen: to the next column of a mirrored grid. Home and
// End go to the row's first and last day as the reader sees them, the first at the right.
void TstGridMirroring::arrowsMoveAsTheyPoint_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("col"); // from column 4 of row 3
    QTest::newRow("Left") << int(Qt::Key_Left) << 5;
    QTest::newRow("Right") << int(Qt::Key_Right) << 3;
    QTest::newRow("Home") << int(Qt::Key_Home) << 0;
    QTest::newRow("End") << int(Qt::Key_End) << 6;
}

void TstGridMirroring::arrowsMoveAsTheyPoint() {
    QFETCH(int, key);
    QFETCH(int, col);
    TwoGrids grids;
    grids.rtlWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grids.rtlWindow));
    const int before = grids.rtl->ClientToWidget(grids.rtl->CellRect(4, 3)).center().x();
    QTest::keyClick(grids.rtl, Qt::Key(key));
    QCOMPARE(Current(*grids.rtl), Cell(col, 3));
    const int after = grids.rtl->ClientToWidget(grids.rtl->CellRect(col, 3)).center().x();
    if (key == Qt::Key_Left) {
        QVERIFY(after < before);
    } else if (key == Qt::Key_Right) {
        QVERIFY(after > before);
    }
}

QTEST_MAIN(TstGridMirroring)
#include "tst_gridmirroring.moc"
