/*
 * Renders the grid into images and compares pixels, and the paint calls recorded by the test grid,
 * with a palette of known colours. Init builds a focused window whose grid has seven columns of 30
 * pixels and seven rows of 14 with one-pixel lines, and the sample points are computed from these
 * sizes. Tests change options, focus or palette and then grab the grid, which paints at once
 * without the event loop. One test renders at several pixel ratios, and another waits for real
 * paint events to see which cells a partial update repaints.
 */
#include "tests/platform/GridTestSupport.h"

#include <QApplication>
#include <QTest>

using namespace datora;

namespace {

// Delivers what is queued, pending repaints included, so that a paint caused by earlier steps is
// not counted with those of the next step.
void Flush() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The top byte is full alpha, as in the pixels of an opaque image, so that QRgb values can be
// compared directly.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kSilver = 0xFFC0C0C0;
constexpr QRgb kGray = 0xFF808080;

} // namespace

class TstGridPainting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cellColours_data();
    void cellColours();
    void gridLines_data();
    void gridLines();
    void everyLinePixelFollowsTheOptions_data();
    void everyLinePixelFollowsTheOptions();
    void remainderInColor();
    void headerBevel_data();
    void headerBevel();
    void focusRectOnlyWhileFocusWidget();
    void focusDotsAreDevicePixels_data();
    void focusDotsAreDevicePixels();
    void border_data();
    void border();
    void paintsOnlyCellsInRepaintArea();
    void paletteChangeShowsAtNextPaint();

private:
    // Pixel of the grid at a client point.
    QRgb ClientPixel(const QImage& image, QPoint client) const {
        return PixelAt(image, host_->grid->ClientToWidget(client));
    }
    std::unique_ptr<GridWindow> host_;
};

void TstGridPainting::initTestCase() {
    // Fixed colours replace those of the desktop theme, which would make the expected values
    // depend on the machine. They are set before the first window is built.
    QApplication::setPalette(KnownPalette::Make());
}

void TstGridPainting::init() {
    host_ = std::make_unique<GridWindow>();
    host_->grid->ConfigureLikeCalendar();
    QVERIFY(host_->ShowAndFocus());
    // Seven pitches of 31 and 15 make 217 x 105, which leaves a remainder of 4 pixels on the right
    // and at the bottom. Sample points in the tables rely on this size.
    QCOMPARE(host_->grid->ClientRect().size(), QSize(221, 109));
}

void TstGridPainting::cleanup() {
    host_.reset();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        w->close();
    }
    QApplication::setPalette(KnownPalette::Make());
}

// The current cell is (4, 3). It is highlighted with or without the focus, except in one case:
// with goDrawFocusSelected off, a focused grid draws it like an ordinary day.
void TstGridPainting::cellColours_data() {
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("drawFocusSelected");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QRgb>("brush");
    QTest::addColumn<QRgb>("font");
    const QRgb base = KnownPalette::Base;
    const QRgb text = KnownPalette::Text;
    const QRgb hl = KnownPalette::Highlight;
    const QRgb hlText = KnownPalette::HighlightedText;
    QTest::newRow("header") << true << true << 3 << 0 << KnownPalette::Button << text;
    QTest::newRow("day") << true << true << 2 << 5 << base << text;
    QTest::newRow("current, focused") << true << true << 4 << 3 << hl << hlText;
    QTest::newRow("current, unfocused") << false << true << 4 << 3 << hl << hlText;
    QTest::newRow("current, focused, no highlight") << true << false << 4 << 3 << base << text;
    QTest::newRow("current, unfocused, no highlight") << false << false << 4 << 3 << hl << hlText;
}

void TstGridPainting::cellColours() {
    QFETCH(bool, focused);
    QFETCH(bool, drawFocusSelected);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QRgb, brush);
    QFETCH(QRgb, font);
    TestGrid& grid = *host_->grid;
    grid.MoveCurrentCell(4, 3, true, false);
    if (!drawFocusSelected) {
        grid.SetOptions(grid.Options() & ~goDrawFocusSelected);
    }
    if (!focused) {
        host_->edit->setFocus();
        QTRY_VERIFY(host_->edit->hasFocus());
    }
    // The focus change may already have caused paints in other colours, so the record starts empty
    // right before the grab.
    grid.paints.clear();
    const QImage image = grid.grab().toImage();
    // The centre keeps clear of the header bevel and the focus frame, which run along the cell's
    // edge.
    QCOMPARE(ClientPixel(image, grid.CellRect(col, row).center()), brush);

    const TestGrid::PaintCall* call = grid.Painted(col, row);
    QVERIFY(call);
    QCOMPARE(call->rect, grid.CellRect(col, row));
    QCOMPARE(call->brush.rgb(), brush);
    QCOMPARE(call->fontColor.rgb(), font);
    const bool current = col == 4 && row == 3;
    QCOMPARE(call->state.Fixed, row == 0);
    // Selected follows the current cell and not the highlight: it stays true in the row that draws
    // the cell in plain day colours.
    QCOMPARE(call->state.Selected, current);
    QCOMPARE(call->state.Focused, current && focused);
}

void TstGridPainting::gridLines_data() {
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<bool>("silverColor");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRgb>("colour");
    const QRgb button = KnownPalette::Button;
    const QRgb base = KnownPalette::Base;
    QTest::newRow("header vertical") << 1 << false << QPoint(30, 7) << kBlack;
    QTest::newRow("under header") << 1 << false << QPoint(15, 14) << kBlack;
    QTest::newRow("header corner") << 1 << false << QPoint(30, 14) << kBlack;
    QTest::newRow("day vertical") << 1 << false << QPoint(30, 22) << kSilver;
    QTest::newRow("day horizontal") << 1 << false << QPoint(15, 29) << kSilver;
    QTest::newRow("day corner") << 1 << false << QPoint(30, 29) << kSilver;
    QTest::newRow("last vertical") << 1 << false << QPoint(216, 50) << kSilver;
    QTest::newRow("last horizontal") << 1 << false << QPoint(50, 104) << kSilver;
    QTest::newRow("after last header") << 1 << false << QPoint(216, 7) << kBlack;
    // Silver lines would vanish on a silver background, so day lines turn grey there, while header
    // lines stay black.
    QTest::newRow("silver: day vertical") << 1 << true << QPoint(30, 22) << kGray;
    QTest::newRow("silver: day horizontal") << 1 << true << QPoint(15, 29) << kGray;
    QTest::newRow("silver: header stays black") << 1 << true << QPoint(30, 7) << kBlack;
    QTest::newRow("silver: day cell") << 1 << true << QPoint(45, 37) << kSilver;
    // Two pixels wide, exactly: W = 30, pitch 32.
    QTest::newRow("L2 cell before") << 2 << false << QPoint(29, 39) << base;
    // Both pixels of a line and the cells beside it are sampled: column 0 ends at 29, the line is
    // 30 and 31, column 1 begins at 32. A line that is too thin or one pixel off fails one of
    // these rows.
    QTest::newRow("L2 first line px") << 2 << false << QPoint(30, 39) << kSilver;
    QTest::newRow("L2 second line px") << 2 << false << QPoint(31, 39) << kSilver;
    QTest::newRow("L2 cell after") << 2 << false << QPoint(32, 39) << base;
    QTest::newRow("L2 horizontal above") << 2 << false << QPoint(40, 2 * 16 - 1) << kSilver;
    QTest::newRow("L2 horizontal below") << 2 << false << QPoint(40, 2 * 16 - 2) << kSilver;
    QTest::newRow("L2 row after") << 2 << false << QPoint(40, 2 * 16) << base;
    QTest::newRow("L2 header lines") << 2 << false << QPoint(31, 15) << kBlack;
    QTest::newRow("L2 header cell") << 2 << false << QPoint(40, 7) << button;
}

void TstGridPainting::gridLines() {
    QFETCH(int, lineWidth);
    QFETCH(bool, silverColor);
    QFETCH(QPoint, point);
    QFETCH(QRgb, colour);
    TestGrid& grid = *host_->grid;
    grid.ConfigureLikeCalendar(lineWidth);
    grid.MoveCurrentCell(6, 6, true, false); // away from the sampled cells
    if (silverColor) {
        grid.SetColor(clSilver);
    }
    QCOMPARE(ClientPixel(grid.grab().toImage(), point), colour);
}

void TstGridPainting::everyLinePixelFollowsTheOptions_data() {
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<int>("fixedCols");
    QTest::addColumn<int>("lines"); // the line options
    const int all = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine;
    for (const int width : {1, 2}) {
        for (const int fixedCols : {0, 1}) {
            const auto row = [&](const char* name, int lines) {
                QTest::addRow("L%d, %d fixed cols, %s", width, fixedCols, name)
                    << width << fixedCols << lines;
            };
            row("all lines", all);
            row("no day verticals", all & ~goVertLine);
            row("no day horizontals", all & ~goHorzLine);
            row("no header verticals", all & ~goFixedVertLine);
            row("no header horizontals", all & ~goFixedHorzLine);
            row("verticals only", goFixedVertLine | goVertLine);
            row("horizontals only", goFixedHorzLine | goHorzLine);
            row("header lines only", goFixedVertLine | goFixedHorzLine);
            row("no lines", 0);
        }
    }
}

// Each cell owns the line to its right, the line below it and their corner, in the colour of
// its kind (header or day) where its options draw them and in the background colour where
// they do not; the corner is drawn where either of its lines is. Checked for every line pixel
// of the grid against that rule.
void TstGridPainting::everyLinePixelFollowsTheOptions() {
    QFETCH(int, lineWidth);
    QFETCH(int, fixedCols);
    QFETCH(int, lines);
    TestGrid& grid = *host_->grid;
    grid.ConfigureLikeCalendar(lineWidth);
    grid.SetFixedCols(fixedCols);
    // Replaces the four line options and keeps the others. The bits are cleared first, since an OR
    // alone could not switch a line off.
    grid.SetOptions((grid.Options() &
                     ~TGridOptions{goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine}) |
                    static_cast<TGridOptions>(lines));
    const QImage image = grid.grab().toImage();
    const int w = grid.DefaultColWidth();
    const int h = grid.DefaultRowHeight();
    const int pitchX = w + lineWidth;
    const int pitchY = h + lineWidth;
    int linePixels = 0;
    for (int y = 0; y < 7 * pitchY && y < grid.ClientHeight(); ++y) {
        for (int x = 0; x < 7 * pitchX && x < grid.ClientWidth(); ++x) {
            // The quotient names the cell that owns the pixel, and the remainder tells whether it
            // lies in a line. With pitches 31 and 15, (30, 22) is in cell (0, 1); 30 % 31 = 30
            // reaches the width 30 and 22 % 15 = 7 stays below 14, so it is that cell's vertical
            // line.
            const int col = x / pitchX;
            const int row = y / pitchY;
            const bool inLineX = x % pitchX >= w;
            const bool inLineY = y % pitchY >= h;
            if (!inLineX && !inLineY) {
                continue; // the cell itself
            }
            // Row 0 is fixed in each table row, column 0 just when fixedCols is 1. A fixed cell
            // follows the header options for both of its lines, a day cell the other two.
            const bool fixed = col < fixedCols || row < 1;
            const bool vert = (lines & (fixed ? goFixedVertLine : goVertLine)) != 0;
            const bool horz = (lines & (fixed ? goFixedHorzLine : goHorzLine)) != 0;
            const bool drawn = inLineX && inLineY ? vert || horz : inLineX ? vert : horz;
            const QRgb expected = !drawn ? KnownPalette::Base : fixed ? kBlack : kSilver;
            const QRgb actual = ClientPixel(image, QPoint(x, y));
            if (actual != expected) {
                QFAIL(qPrintable(QStringLiteral("line pixel (%1, %2) of cell (%3, %4): %5, not %6")
                                     .arg(x)
                                     .arg(y)
                                     .arg(col)
                                     .arg(row)
                                     .arg(actual, 8, 16)
                                     .arg(expected, 8, 16)));
            }
            ++linePixels;
        }
    }
    // Guards against a loop that checked too little, for example because the client area cut off
    // the last lines. With one-pixel lines and 30 x 14 cells, a cell owns 31 * 15 - 30 * 14 = 45
    // line pixels, and 49 cells make 2205.
    QCOMPARE(linePixels, 7 * 7 * (pitchX * pitchY - w * h));
}

// The strip to the right of and below the last lines takes the grid's own colour, beside the
// header as well as beside the days.
void TstGridPainting::remainderInColor() {
    TestGrid& grid = *host_->grid;
    const TColor green = RGBColor(10, 200, 30);
    grid.SetColor(green);
    const QImage image = grid.grab().toImage();
    // Lines end at 216 and 104; 217..220 and 105..108 are the remainder.
    for (const QPoint p : {QPoint(217, 3), QPoint(220, 60), QPoint(219, 108), QPoint(0, 105),
                           QPoint(100, 108), QPoint(216, 106)}) {
        QCOMPARE(ClientPixel(image, p), ColorToQColor(green, grid).rgb());
    }
    QCOMPARE(ClientPixel(image, QPoint(216, 103)), kSilver);
}

// The light edge runs along the full top and left sides, and the dark edge gets what remains of
// the right and bottom. The two corners shared by both are therefore light, and the bottom-right
// one is dark.
void TstGridPainting::headerBevel_data() {
    QTest::addColumn<bool>("ctl3D");
    QTest::addColumn<QPoint>("offset"); // inside header cell (2, 0), 30 x 14
    QTest::addColumn<QRgb>("colour");
    const QRgb light = KnownPalette::Light;
    const QRgb dark = KnownPalette::Dark;
    const QRgb button = KnownPalette::Button;
    QTest::newRow("top") << true << QPoint(10, 0) << light;
    QTest::newRow("left") << true << QPoint(0, 6) << light;
    QTest::newRow("bottom") << true << QPoint(10, 13) << dark;
    QTest::newRow("right") << true << QPoint(29, 6) << dark;
    QTest::newRow("top-right corner is light") << true << QPoint(29, 0) << light;
    QTest::newRow("bottom-left corner is light") << true << QPoint(0, 13) << light;
    QTest::newRow("bottom-right corner") << true << QPoint(29, 13) << dark;
    QTest::newRow("inside") << true << QPoint(1, 1) << button;
    QTest::newRow("flat top") << false << QPoint(10, 0) << button;
    QTest::newRow("flat right") << false << QPoint(29, 6) << button;
}

void TstGridPainting::headerBevel() {
    QFETCH(bool, ctl3D);
    QFETCH(QPoint, offset);
    QFETCH(QRgb, colour);
    TestGrid& grid = *host_->grid;
    grid.SetCtl3D(ctl3D);
    const QRect cell = grid.CellRect(2, 0);
    QCOMPARE(ClientPixel(grid.grab().toImage(), cell.topLeft() + offset), colour);
    // Day cells have no bevel.
    QCOMPARE(ClientPixel(grid.grab().toImage(), grid.CellRect(2, 3).topLeft()), KnownPalette::Base);
}

// The frame follows the window's active control. It goes away when another control of the window
// takes the focus, yet stays when another window is activated, although hasFocus() is then false.
void TstGridPainting::focusRectOnlyWhileFocusWidget() {
    TestGrid& grid = *host_->grid;
    grid.MoveCurrentCell(3, 3, true, false);
    const QRect cell = grid.CellRect(3, 3);
    // Counts pixels in the frame colour along the cell's four edges. The result is -1 when the
    // first pixel inside the frame is not plain highlight; that equals neither expected count, so
    // a filled cell cannot pass as a frame.
    const auto edgeDots = [&] {
        const QImage image = grid.grab().toImage();
        int dots = 0;
        for (int x = cell.left(); x <= cell.right(); ++x) {
            for (int y : {cell.top(), cell.bottom()}) {
                dots += ClientPixel(image, QPoint(x, y)) == KnownPalette::HighlightedText;
            }
        }
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x : {cell.left(), cell.right()}) {
                dots += ClientPixel(image, QPoint(x, y)) == KnownPalette::HighlightedText;
            }
        }
        // Inside the frame the highlight stays plain.
        const QRgb inner = ClientPixel(image, cell.topLeft() + QPoint(1, 1));
        return inner == KnownPalette::Highlight ? dots : -1;
    };
    // Every other pixel of the 30 x 14 frame at (93, 45): 15 + 15 along the top and bottom,
    // 7 + 7 down the sides, the two dotted corners counted by both.
    const int frameDots = 15 + 15 + 7 + 7;
    QCOMPARE(edgeDots(), frameDots);

    host_->edit->setFocus();
    QTRY_VERIFY(host_->edit->hasFocus());
    // The result is 0 and not -1, so the cell is still highlighted without the focus.
    QCOMPARE(edgeDots(), 0);

    grid.setFocus();
    QTRY_VERIFY(grid.hasFocus());
    QCOMPARE(edgeDots(), frameDots);

    // Another window takes the activation: the grid stays its window's active control.
    int exits = 0;
    // Registered after the earlier change of focus, which did leave the control, so exits counts
    // just the switch of windows.
    grid.SetOnExit([&](QObject*) { ++exits; });
    QWidget other;
    other.resize(50, 50);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTRY_VERIFY(!grid.hasFocus());
    QVERIFY(grid.IsActiveControl());
    QCOMPARE(edgeDots(), frameDots);
    QCOMPARE(exits, 0);
}

// At 1.25 and 1.5 a cell edge can fall between device pixels and has to be rounded, a case that
// whole ratios never show.
void TstGridPainting::focusDotsAreDevicePixels_data() {
    QTest::addColumn<double>("ratio");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.25") << 1.25;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
}

// At any pixel ratio the frame is every other device pixel along the cell's outermost device
// pixels: never two neighbours, never a thick or a solid line.
void TstGridPainting::focusDotsAreDevicePixels() {
    QFETCH(double, ratio);
    TestGrid& grid = *host_->grid;
    grid.MoveCurrentCell(3, 3, true, false);
    QImage image(grid.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    grid.render(&image);

    const QRectF logical(grid.ClientToWidget(grid.CellRect(3, 3)));
    // QRectF gives the edge behind the last pixel, so one is taken off the rounded right and
    // bottom. A cell 30 wide starting at x = 95 runs from 118.75 to 156.25 at ratio 1.25, which
    // gives device pixels 119 to 155.
    const QRect frame(
        QPoint(qRound(logical.left() * ratio), qRound(logical.top() * ratio)),
        QPoint(qRound(logical.right() * ratio) - 1, qRound(logical.bottom() * ratio) - 1));
    const auto isDot = [&image](int x, int y) {
        return (image.pixel(x, y) | 0xFF000000u) == KnownPalette::HighlightedText;
    };
    // Along each edge: dots alternate with the highlight.
    const auto checkEdge = [&](QPoint from, QPoint step, int length) {
        int dots = 0;
        for (int i = 0; i < length; ++i) {
            const QPoint p = from + step * i;
            const bool dot = isDot(p.x(), p.y());
            dots += dot;
            if (dot && i + 1 < length) {
                const QPoint next = p + step;
                QVERIFY2(!isDot(next.x(), next.y()),
                         qPrintable(QString("two dots at %1,%2").arg(p.x()).arg(p.y())));
            }
        }
        // Sets the lower limit, as the neighbour check would also accept an edge without dots. An
        // edge of 37 pixels needs 37 / 2 - 1 = 17; strict alternation gives 18 or 19, so there is
        // room for a small gap.
        QVERIFY2(dots >= length / 2 - 1, qPrintable(QString::number(dots)));
    };
    checkEdge(frame.topLeft(), {1, 0}, frame.width());
    checkEdge(frame.bottomLeft(), {1, 0}, frame.width());
    checkEdge(frame.topLeft(), {0, 1}, frame.height());
    checkEdge(frame.topRight(), {0, 1}, frame.height());
    // One device pixel in, the highlight is plain; so is the line outside.
    for (int x = frame.left() + 1; x < frame.right(); ++x) {
        QVERIFY(!isDot(x, frame.top() + 1));
        QVERIFY(!isDot(x, frame.bottom() - 1));
        QVERIFY(!isDot(x, frame.bottom() + 1));
    }
    // Both loops leave out the ends, because there the row or column one pixel in would meet the
    // dots of the adjoining edges.
    for (int y = frame.top() + 1; y < frame.bottom(); ++y) {
        QVERIFY(!isDot(frame.left() + 1, y));
        QVERIFY(!isDot(frame.right() - 1, y));
        QVERIFY(!isDot(frame.right() + 1, y));
    }
}

// The widget is 225 x 113 in each row, so its last column is 224 and its last row 112. The sunken
// border takes two pixels per side (225 - 4 = 221), the flat one takes one (225 - 2 = 223), and
// without a border the client area fills the widget.
void TstGridPainting::border_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("ctl3D");
    QTest::addColumn<QPoint>("point"); // widget coordinates, widget 225 x 113
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QSize>("client");
    const QSize sunken(221, 109);
    QTest::newRow("3D outer top") << 1 << true << QPoint(50, 0) << KnownPalette::Dark << sunken;
    QTest::newRow("3D outer left") << 1 << true << QPoint(0, 50) << KnownPalette::Dark << sunken;
    QTest::newRow("3D outer bottom")
        << 1 << true << QPoint(50, 112) << KnownPalette::Light << sunken;
    QTest::newRow("3D outer right")
        << 1 << true << QPoint(224, 50) << KnownPalette::Light << sunken;
    QTest::newRow("3D inner top") << 1 << true << QPoint(50, 1) << KnownPalette::Shadow << sunken;
    QTest::newRow("3D inner left") << 1 << true << QPoint(1, 50) << KnownPalette::Shadow << sunken;
    QTest::newRow("3D inner bottom")
        << 1 << true << QPoint(50, 111) << KnownPalette::Midlight << sunken;
    QTest::newRow("3D inner right")
        << 1 << true << QPoint(223, 50) << KnownPalette::Midlight << sunken;
    QTest::newRow("flat top") << 1 << false << QPoint(50, 0) << kBlack << QSize(223, 111);
    QTest::newRow("flat right") << 1 << false << QPoint(224, 50) << kBlack << QSize(223, 111);
    // The middle of the header row, whichever way the columns run.
    QTest::newRow("none: header at the top")
        << 0 << true << QPoint(112, 5) << KnownPalette::Button << QSize(225, 113);
}

void TstGridPainting::border() {
    QFETCH(int, style);
    QFETCH(bool, ctl3D);
    QFETCH(QPoint, point);
    QFETCH(QRgb, colour);
    QFETCH(QSize, client);
    TestGrid& grid = *host_->grid;
    grid.SetBorderStyle(style == 0 ? TBorderStyle::None : TBorderStyle::Single);
    grid.SetCtl3D(ctl3D);
    QCOMPARE(grid.ClientRect().size(), client);
    // The point is already in widget coordinates; ClientPixel would shift it by the border.
    QCOMPARE(PixelAt(grid.grab().toImage(), point), colour);
}

void TstGridPainting::paintsOnlyCellsInRepaintArea() {
    TestGrid& grid = *host_->grid;
    grid.MoveCurrentCell(0, 6, true, false);
    grid.paints.clear();
    grid.grab();
    // All 49 cells, row by row from the top, each row from left to right.
    QCOMPARE(grid.paints.size(), std::size_t(49));
    for (std::size_t i = 0; i < grid.paints.size(); ++i) {
        QCOMPARE(Cell(grid.paints[i].col, grid.paints[i].row), Cell(int(i % 7), int(i / 7)));
    }

    // A repaint still pending would be merged with the small update that follows and bring in
    // further cells.
    Flush();
    grid.paints.clear();
    grid.update(QRect(grid.ClientToWidget(grid.CellRect(4, 5).center()), QSize(3, 3)));
    QTRY_VERIFY(!grid.paints.empty());
    QCOMPARE(grid.paints.size(), std::size_t(1));
    QCOMPARE(Cell(grid.paints[0].col, grid.paints[0].row), Cell(4, 5));

    // A grid line belongs to no cell's rectangle.
    grid.paints.clear();
    // Qt joins these four single-pixel updates into one region. x = 30 is a vertical line, 218
    // lies in the remainder, y = 74 is the line under row 4 (4 * 15 + 14), and the last pixel is
    // the corner of (1, 1). Painting by the region's bounding rectangle would bring in other
    // cells.
    grid.update(QRect(grid.ClientToWidget(QPoint(30, 40)), QSize(1, 1)));
    grid.update(QRect(grid.ClientToWidget(QPoint(218, 40)), QSize(1, 1)));
    grid.update(QRect(grid.ClientToWidget(QPoint(5, 74)), QSize(1, 1)));
    // Gives the wait below something to see: lines and remainder alone would leave paints empty,
    // and the test could not tell whether painting had taken place.
    grid.update(QRect(grid.ClientToWidget(grid.CellRect(1, 1).topLeft()), QSize(1, 1)));
    QTRY_VERIFY(!grid.paints.empty());
    QCOMPARE(grid.paints.size(), std::size_t(1));
    QCOMPARE(Cell(grid.paints[0].col, grid.paints[0].row), Cell(1, 1));
}

// Colours are looked up at painting time: a palette set on the window after the grid was built
// shows in the header at the next grab, with no call to the grid's own setters.
void TstGridPainting::paletteChangeShowsAtNextPaint() {
    TestGrid& grid = *host_->grid;
    QPalette palette = KnownPalette::Make();
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    // The window's palette, which its controls inherit.
    host_->window.setPalette(palette);
    QCOMPARE(ClientPixel(grid.grab().toImage(), grid.CellRect(5, 0).center()), qRgb(1, 2, 3));
}

QTEST_MAIN(TstGridPainting)
#include "tst_gridpainting.moc"
