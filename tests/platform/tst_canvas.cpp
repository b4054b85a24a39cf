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
    void measuringFollowsTheTextAndTheFont();
    void textRectFillsAndClips_data();
    void textRectFillsAndClips();
    void textStartsAtTopLeft();
    void drawingWithoutPainterDoesNothing();
    void textRunsInItsOwnDirection();
    void clipForTheRectChangesNoPixel_data();
    void clipForTheRectChangesNoPixel();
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

// The canvas keeps the last text converted and the font's height measured: a new text or a new
// font is measured anew, also when the canvas goes back to an earlier one.
void TstCanvas::measuringFollowsTheTextAndTheFont() {
    QFont big = TestFont();
    big.setPixelSize(40);
    const struct {
        QFont font;
        std::string text;
    } steps[] = {
        {TestFont(), "W"}, {TestFont(), "WW"}, {TestFont(), ""},   {TestFont(), "W"},
        {big, "W"},        {big, "31"},        {TestFont(), "31"}, {TestFont(), "Mi\xc3\xa9"}};
    TCanvas canvas;
    for (const auto& step : steps) {
        canvas.SetFont(step.font);
        const QFontMetrics metrics(step.font);
        const QString text = QString::fromStdString(step.text);
        QCOMPARE(canvas.TextWidth(step.text), metrics.horizontalAdvance(text));
        QCOMPARE(canvas.TextHeight(step.text), metrics.height());
    }
    // A font changed in place is a new font.
    QFont changing = TestFont();
    canvas.SetFont(changing);
    const int before = canvas.TextHeight("W");
    changing.setPixelSize(60);
    canvas.SetFont(changing);
    QVERIFY(canvas.TextHeight("W") > before);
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
    const QRect rect(21, 11, 29, 25); // odd edges: half device pixels at 1.5
    {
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
        QVERIFY(brushInside > rect.width() * rect.height() / 3);
    }
    QVERIFY(TextPixels(image, rect) > 10);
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

void TstCanvas::clipForTheRectChangesNoPixel_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QString>("text");
    for (const double ratio : {1.0, 1.5, 2.0}) {
        QTest::addRow("ratio %.1f, inside", ratio) << ratio << QPoint(25, 14) << "Wed";
        QTest::addRow("ratio %.1f, wider than the rect", ratio)
            << ratio << QPoint(10, 12) << "WWWWWWWW";
        QTest::addRow("ratio %.1f, above and left of it", ratio) << ratio << QPoint(14, 2) << "Hg";
    }
}

// A cell painted by a canvas that owns the painter's clip (its fill under SetClipRect, its
// text, a line along its edge) looks exactly as when TextRect saves the painter's state and
// clips the text itself, at whole and fractional pixel ratios; after ResetClip the painter's
// own clip holds again, no narrower and no wider.
void TstCanvas::clipForTheRectChangesNoPixel() {
    QFETCH(double, ratio);
    QFETCH(QPoint, origin);
    QFETCH(QString, text);
    const QRect base(4, 4, 110, 50);
    const QRect rect(21, 11, 29, 25); // odd edges: half device pixels at 1.5
    enum Mode { SavesState, OwnsClip, OwnsClipForTheFill };
    const auto painted = [&](Mode mode) {
        QImage image(QSize(120, 60) * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(kWhite);
        QPainter painter(&image);
        painter.setClipRect(base);
        TCanvas canvas;
        canvas.SetPainter(&painter, mode == SavesState ? QRect() : base);
        canvas.SetFont(TestFont());
        canvas.SetBrushColor(QColor::fromRgb(kBrush));
        canvas.SetFontColor(QColor::fromRgb(kText));
        if (mode == OwnsClipForTheFill) {
            canvas.SetClipRect(rect);
        }
        canvas.FillRect(rect);
        canvas.SetBrushStyle(TBrushStyle::Clear);
        canvas.TextRect(rect, origin.x(), origin.y(), text.toStdString());
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), Qt::green);
        canvas.ResetClip();
        // Beside the rect and across the painter's clip.
        painter.fillRect(QRect(rect.right() + 5, 0, 10, 60), Qt::yellow);
        return image;
    };
    const QImage reference = painted(SavesState);
    QCOMPARE(painted(OwnsClip), reference);
    QCOMPARE(painted(OwnsClipForTheFill), reference);
    // The device pixel at the middle of a logical one.
    const auto at = [&](int x, int y) {
        return reference.pixel(int((x + 0.5) * ratio), int((y + 0.5) * ratio));
    };
    QCOMPARE(at(rect.right() + 8, 30), QColor(Qt::yellow).rgb());
    QCOMPARE(at(rect.right() + 8, 1), kWhite);
    QCOMPARE(at(rect.left() + 1, rect.bottom()), QColor(Qt::green).rgb());
}

QTEST_MAIN(TstCanvas)
#include "tst_canvas.moc"
