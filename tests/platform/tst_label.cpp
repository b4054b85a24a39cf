/*
 * Checks how a TLabel sizes itself, paints its colours and lays out text in both reading
 * directions. The sizing tests set a geometry first and then a caption or font, and compare what
 * the label's rectangle became. The painting tests grab the label into an image and compare pixels
 * or whole images; Painted() makes those grabs at a fixed 160 x 60 so that two results can be
 * equal. The application's layout direction is shared by the whole program, so Painted() sets it
 * for one grab and puts it back to left to right.
 */
#include "platform/controls/Colors.h"
#include "platform/controls/Label.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace datora;

// Qt Test runs the private slots as tests. A slot named with the suffix _data supplies the rows
// for the slot it is named after, which then runs once per row.
class TstLabel : public QObject {
    Q_OBJECT

private slots:
    void autoSizeKeepsTheLeftEdge();
    void autoSizeKeepsTheAlignedEdge_data();
    void autoSizeKeepsTheAlignedEdge();
    void wrappedTextKeepsTheWidthAndGrowsDown();
    void noResizeWhileLoadingOrWithoutAutoSize();
    void paintsItsOwnColourOpaquely();
    void textRunsInItsOwnDirection_data();
    void textRunsInItsOwnDirection();
    void rightToLeftTextEndsOnTheLeft();
};

void TstLabel::autoSizeKeepsTheLeftEdge() {
    TLabel label;
    label.setGeometry(40, 10, 5, 5);
    label.SetCaption("Some text");
    const QFontMetrics metrics(label.font());
    QCOMPARE(label.x(), 40);
    QCOMPARE(label.y(), 10);
    // Measured as drawn: whole pixels around the font's fractional advances.
    QVERIFY(qAbs(label.width() - metrics.horizontalAdvance("Some text")) <= 1);
    QVERIFY(qAbs(label.height() - metrics.height()) <= 1);
}

void TstLabel::autoSizeKeepsTheAlignedEdge_data() {
    // The alignment and direction travel as int, and QFETCH must name the same type as the column;
    // the test casts them back.
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("keepsRight");
    QTest::newRow("right-aligned") << int(TAlignment::RightJustify) << int(Qt::LeftToRight) << true;
    QTest::newRow("left, mirrored") << int(TAlignment::LeftJustify) << int(Qt::RightToLeft) << true;
    // Mirroring turns right alignment into left on screen, so the left edge is the one to stay.
    QTest::newRow("right, mirrored")
        << int(TAlignment::RightJustify) << int(Qt::RightToLeft) << false;
    QTest::newRow("centred, mirrored") << int(TAlignment::Center) << int(Qt::RightToLeft) << false;
}

// The edge the text is aligned to on screen stays where it was.
void TstLabel::autoSizeKeepsTheAlignedEdge() {
    QFETCH(int, alignment);
    QFETCH(int, direction);
    QFETCH(bool, keepsRight);
    TLabel label;
    label.setLayoutDirection(Qt::LayoutDirection(direction));
    label.SetAlignment(TAlignment(alignment));
    label.setGeometry(40, 10, 200, 5);
    // Taken before the caption changes the width: with x 40 and width 200, QRect::right() is 239,
    // and a row that keeps the right edge must still give 239 for the narrower label.
    const QRect before = label.geometry();
    label.SetCaption("Short");
    QVERIFY(qAbs(label.width() - QFontMetrics(label.font()).horizontalAdvance("Short")) <= 1);
    if (keepsRight) {
        QCOMPARE(label.geometry().right(), before.right());
    } else {
        QCOMPARE(label.geometry().left(), before.left());
    }
}

void TstLabel::wrappedTextKeepsTheWidthAndGrowsDown() {
    TLabel label;
    label.SetWordWrap(true);
    label.setGeometry(8, 58, 85, 10);
    label.SetCaption("Click on  buttons to see dates for previous or next year or month.");
    QCOMPARE(label.width(), 85);
    QCOMPARE(label.x(), 8);
    QVERIFY(label.height() >= 4 * QFontMetrics(label.font()).height());
}

void TstLabel::noResizeWhileLoadingOrWithoutAutoSize() {
    TLabel loading;
    loading.setGeometry(8, 58, 85, 114);
    loading.SetLoading(true);
    loading.SetCaption("Text");
    QFont bigger = loading.font();
    bigger.setPixelSize(30);
    loading.setFont(bigger);
    QCOMPARE(loading.geometry(), QRect(8, 58, 85, 114));
    // Once the layout is read, a font change fits the label to its text.
    loading.SetLoading(false);
    // Must differ from the 30 set above: Qt sends no font change for an equal font, so nothing
    // would trigger the fit.
    bigger.setPixelSize(31);
    loading.setFont(bigger);
    QVERIFY(qAbs(loading.height() - QFontMetrics(bigger).height()) <= 1);

    TLabel fixed;
    fixed.SetAutoSize(false);
    fixed.setGeometry(1, 2, 3, 4);
    fixed.SetCaption("Longer text than three pixels");
    QCOMPARE(fixed.geometry(), QRect(1, 2, 3, 4));
}

void TstLabel::paintsItsOwnColourOpaquely() {
    TLabel label;
    label.SetAutoSize(false);
    label.setGeometry(0, 0, 60, 30);
    // The number holds red in its lowest byte: 11395772 is 0xADE2BC, so red is 0xBC (188), green
    // 0xE2 (226) and blue 0xAD (173).
    label.SetColor(11395772);
    label.SetFontColor(clBlue);
    label.SetCaption("");
    const QImage image = label.grab().toImage();
    QCOMPARE(QColor(image.pixel(0, 0)), QColor(188, 226, 173));
    // The last pixel of a 60 x 30 label, so the fill is checked at two opposite corners.
    QCOMPARE(QColor(image.pixel(59, 29)), QColor(188, 226, 173));
}

namespace {

// The label painted with the application's layout direction as "-reverse" sets it.
QImage Painted(const QString& caption, TAlignment alignment, bool wrap, Qt::LayoutDirection dir) {
    // Set before the label is constructed, which takes its direction from the application.
    QApplication::setLayoutDirection(dir);
    TLabel label;
    // Turned off before the caption is set, or the label would shrink to its text and the images
    // would differ in size.
    label.SetAutoSize(false);
    label.SetWordWrap(wrap);
    label.SetAlignment(alignment);
    label.setGeometry(0, 0, 160, 60);
    label.SetColor(RGBColor(255, 255, 255));
    label.SetFontColor(clBlack);
    label.SetCaption(caption);
    QImage image = label.grab().toImage();
    QApplication::setLayoutDirection(Qt::LeftToRight);
    return image;
}

} // namespace

void TstLabel::textRunsInItsOwnDirection_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("mirrored"); // the alignment that looks the same left to right
    QTest::newRow("left") << int(TAlignment::LeftJustify) << false << int(TAlignment::RightJustify);
    QTest::newRow("left, wrapped")
        << int(TAlignment::LeftJustify) << true << int(TAlignment::RightJustify);
    QTest::newRow("right") << int(TAlignment::RightJustify) << false
                           << int(TAlignment::LeftJustify);
    QTest::newRow("centre, wrapped") << int(TAlignment::Center) << true << int(TAlignment::Center);
}

// Under a right-to-left layout direction the label is mirrored: it aligns to the other side.
// An English sentence in it still reads as it does left to right, its full stop at its end.
void TstLabel::textRunsInItsOwnDirection() {
    QFETCH(int, alignment);
    QFETCH(bool, wrap);
    QFETCH(int, mirrored);
    const QString caption("Click to see the month.");
    const QImage rtl = Painted(caption, TAlignment(alignment), wrap, Qt::RightToLeft);
    QCOMPARE(rtl, Painted(caption, TAlignment(mirrored), wrap, Qt::LeftToRight));
    // Laid out as a right-to-left paragraph, the sentence would show its full stop at the left
    // end, just as this caption does.
    QVERIFY(rtl != Painted(".Click to see the month", TAlignment(mirrored), wrap, Qt::LeftToRight));
    // Centred text has no other side: mirrored equals alignment there, and the two images would be
    // the same.
    if (alignment != mirrored) {
        QVERIFY(rtl != Painted(caption, TAlignment(alignment), wrap, Qt::LeftToRight));
    }
}

// A Hebrew sentence runs right to left in a left-to-right window: its full stop, at its
// logical end, is drawn at its left. Mirrored, the same sentence aligns to the right.
void TstLabel::rightToLeftTextEndsOnTheLeft() {
    const QString caption = QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd.");
    const auto reference = [&caption](Qt::Alignment side) {
        // QImage equality covers size and pixel format too, so the format is copied from a real
        // grab.
        QImage image(160, 60,
                     Painted(caption, TAlignment::LeftJustify, false, Qt::LeftToRight).format());
        image.fill(Qt::white);
        TLabel label; // for its font
        QPainter painter(&image);
        painter.setFont(label.font());
        painter.setPen(Qt::black);
        // Makes right to left the paragraph's base direction, which puts the full stop at the
        // left. Qt would then also swap left and right alignment; AlignAbsolute below prevents
        // that, so side means the side on screen.
        painter.setLayoutDirection(Qt::RightToLeft);
        painter.drawText(QRect(0, 0, 160, 60),
                         side | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextShowMnemonic |
                             Qt::TextExpandTabs,
                         caption);
        return image;
    };
    QCOMPARE(Painted(caption, TAlignment::LeftJustify, false, Qt::LeftToRight),
             reference(Qt::AlignLeft));
    QCOMPARE(Painted(caption, TAlignment::LeftJustify, false, Qt::RightToLeft),
             reference(Qt::AlignRight));
}

// Supplies main() with the QApplication that widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstLabel)
#include "tst_label.moc"
