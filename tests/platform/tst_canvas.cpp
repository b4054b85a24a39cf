/*
 * Checks text measuring and drawing of TCanvas against Qt's own font metrics and against pixels.
 * The drawing tests paint into a QImage through a QPainter handed to the canvas, then count
 * brush-coloured and text-coloured pixels inside and outside a rectangle, or compare whole images.
 * A canvas without a painter is used where measuring alone is needed. One fixed pixel-size font
 * serves the expected and the actual side, so the results do not hang on exact glyph shapes.
 */
#include "platform/controls/Canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace datora;

namespace {

// The three colours are far apart, so background, fill and text can be told from each other by
// their channels.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBrush = 0xFF3060C0;
constexpr QRgb kText = 0xFFFF0000;

// A size in pixels, not points, keeps the text the same height whatever the screen's resolution.
QFont TestFont() {
    QFont font;
    font.setPixelSize(20);
    return font;
}

// Number of pixels of the colour inside and outside rect.
std::pair<int, int> Count(const QImage& image, const QRect& rect, QRgb colour) {
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Forces the alpha to opaque, so the colour channels alone decide the match.
            if ((image.pixel(x, y) | 0xFF000000u) == colour) {
                (rect.contains(x, y) ? inside : outside) += 1;
            }
        }
    }
    return {inside, outside};
}

// Text is dark where it is not the background; any strongly red pixel counts as text.
int TextPixels(const QImage& image, const QRect& rect) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // White fails on its blue of 255 and kBrush on its red of 48. An edge pixel half way
            // between red and white, about (255, 127, 127), still counts; fainter edges do not.
            if (rect.contains(x, y) && c.red() > 200 && c.blue() < 150) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace

class TstCanvas : public QObject {
    Q_OBJECT

private slots:
    void measuring_data();
    void measuring();
    void textRectFillsAndClips_data();
    void textRectFillsAndClips();
    void textStartsAtTopLeft();
    void drawingWithoutPainterDoesNothing();
    void textRunsInItsOwnDirection();
};

void TstCanvas::measuring_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("digits") << QString("31");
    QTest::newRow("day name") << QString("Wed");
    // The accented letter takes two bytes in UTF-8, so a canvas that measured bytes as characters
    // would get the width wrong.
    QTest::newRow("non-ASCII") << QString::fromUtf8("Mi\u00e9");
}

void TstCanvas::measuring() {
    QFETCH(QString, text);
    TCanvas canvas;
    canvas.SetFont(TestFont());
    const QFontMetrics metrics(TestFont());
    QCOMPARE(canvas.TextWidth(text.toStdString()), metrics.horizontalAdvance(text));
    QCOMPARE(canvas.TextHeight(text.toStdString()), metrics.height());
    // The width is zero exactly for the empty text, while the height checked above is the font's
    // even then.
    QCOMPARE(canvas.TextWidth(text.toStdString()) == 0, text.isEmpty());
    // A bigger font measures bigger.
    if (!text.isEmpty()) {
        QFont big = TestFont();
        big.setPixelSize(40);
        TCanvas bigCanvas;
        bigCanvas.SetFont(big);
        QVERIFY(bigCanvas.TextWidth(text.toStdString()) > canvas.TextWidth(text.toStdString()));
    }
}

void TstCanvas::textRectFillsAndClips_data() {
    QTest::addColumn<bool>("clear");
    QTest::newRow("solid brush") << false;
    QTest::newRow("clear brush") << true;
}

void TstCanvas::textRectFillsAndClips() {
    QFETCH(bool, clear);
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(kWhite);
    // Covers x 20 to 49 and y 10 to 34, which leaves a margin on all four sides where spilled
    // paint would show.
    const QRect rect(20, 10, 30, 25);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        TCanvas canvas(&painter);
        canvas.SetFont(TestFont());
        canvas.SetBrushColor(QColor::fromRgb(kBrush));
        canvas.SetFontColor(QColor::fromRgb(kText));
        canvas.SetBrushStyle(clear ? TBrushStyle::Clear : TBrushStyle::Solid);
        // Text much wider than the rectangle, starting left of it.
        canvas.TextRect(rect, 10, 12, "WWWWWWWW");
    }
    const auto [brushInside, brushOutside] = Count(image, rect, kBrush);
    QCOMPARE(brushOutside, 0);
    if (clear) {
        QCOMPARE(brushInside, 0);
    } else {
        // A third of the 750 pixels is 250. The fill cannot be expected to show everywhere, since
        // the letters and their blended edges cover part of it.
        QVERIFY(brushInside > rect.width() * rect.height() / 3);
    }
    QVERIFY(TextPixels(image, rect) > 10);
    // Equal counts for the whole image and for the rectangle mean that no text pixel lies outside
    // it.
    QCOMPARE(TextPixels(image, QRect(0, 0, 120, 60)), TextPixels(image, rect));
}

void TstCanvas::textStartsAtTopLeft() {
    // The text's top-left corner is the given point: its ink lies right of x and below y,
    // within one text height.
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(kWhite);
    const QRect rect(0, 0, 200, 100);
    const QPoint origin(60, 30);
    {
        QPainter painter(&image);
        TCanvas canvas(&painter);
        canvas.SetFont(TestFont());
        canvas.SetFontColor(QColor::fromRgb(kText));
        canvas.SetBrushStyle(TBrushStyle::Clear);
        canvas.TextRect(rect, origin.x(), origin.y(), "Hg");
    }
    const int height = QFontMetrics(TestFont()).height();
    // Two pixels are added to the advance because the ink of the last letter, with its smoothed
    // edge, may reach slightly past it.
    const QRect box(origin.x(), origin.y(), QFontMetrics(TestFont()).horizontalAdvance("Hg") + 2,
                    height);
    const int all = TextPixels(image, rect);
    QVERIFY(all > 10);
    QCOMPARE(TextPixels(image, box), all);
    // The capital reaches up close to the top: within the upper half.
    QVERIFY(TextPixels(image, QRect(box.left(), box.top(), box.width(), height / 2)) > 0);
}

// A painter of a right-to-left widget does not move a day name's full stop to its front.
void TstCanvas::textRunsInItsOwnDirection() {
    // Paints one text in a given layout direction. Everything else stays the same between calls,
    // so two results differ only through the direction or the text.
    const auto painted = [](Qt::LayoutDirection direction, const std::string& text) {
        QImage image(120, 40, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setLayoutDirection(direction);
        TCanvas canvas(&painter);
        canvas.SetFont(TestFont());
        canvas.SetFontColor(QColor::fromRgb(kText));
        canvas.SetBrushColor(QColor::fromRgb(kBrush));
        canvas.TextRect(QRect(0, 0, 120, 40), 10, 5, text);
        return image;
    };
    const QImage ltr = painted(Qt::LeftToRight, "dim.");
    QCOMPARE(painted(Qt::RightToLeft, "dim."), ltr);
    // The counter-check: a stop at the front does change the picture, so the equality above would
    // have caught it.
    QVERIFY(ltr != painted(Qt::LeftToRight, ".dim"));
}

// Both drawing calls must return without touching a painter, and measuring must still work
// afterwards.
void TstCanvas::drawingWithoutPainterDoesNothing() {
    TCanvas canvas;
    canvas.TextRect(QRect(0, 0, 10, 10), 0, 0, "x");
    canvas.FillRect(QRect(0, 0, 10, 10));
    QVERIFY(canvas.Painter() == nullptr);
    QVERIFY(canvas.TextWidth("x") > 0);
}

QTEST_MAIN(TstCanvas)
#include "tst_canvas.moc"
