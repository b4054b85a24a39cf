#include "platform/controls/Colors.h"
#include "platform/controls/Contrast.h"
#include "tests/platform/GridTestSupport.h"
#include "tests/support/Windows.h"

#include <QApplication>
#include <QTest>

using namespace datora;
using namespace datora::test;

class TstColors : public QObject {
    Q_OBJECT

private slots:
    void fixedColours_data();
    void fixedColours();
    void systemColoursPaintFromTheControlsOwnPalette();
    void systemColoursFollowTheColourGroup();
    void fixedOnThemeReadsByTheRule_data();
    void fixedOnThemeReadsByTheRule();
};

void TstColors::fixedColours_data() {
    QTest::addColumn<int>("color");
    QTest::addColumn<QColor>("expected");
    // Red sits in the lowest byte, then green, then blue: 188 + 226 * 256 + 173 * 65536 =
    // 11395772.
    QTest::newRow("layout value 11395772") << 11395772 << QColor(188, 226, 173);
    QTest::newRow("RGBColor") << RGBColor(1, 2, 3) << QColor(1, 2, 3);
    QTest::newRow("clRed") << clRed << QColor(255, 0, 0);
    QTest::newRow("clBlue") << clBlue << QColor(0, 0, 255);
    QTest::newRow("clSilver") << clSilver << QColor(192, 192, 192);
    QTest::newRow("clGray") << clGray << QColor(128, 128, 128);
    QTest::newRow("clBlack") << clBlack << QColor(0, 0, 0);
}

void TstColors::fixedColours() {
    QFETCH(int, color);
    QFETCH(QColor, expected);
    QWidget widget;
    // A palette of unusual colours, so that a fixed colour wrongly looked up in it would show.
    widget.setPalette(KnownPalette::Make());
    QVERIFY(!IsSystemColor(color));
    QCOMPARE(ColorToQColor(color, widget), expected);
    // A fixed colour is already an RGB number and comes back unchanged.
    QCOMPARE(ColorToRGB(color, widget), color);
}

// What a control paints under a palette of its own, read from its pixels: its system colours
// come from that palette, not from its window's or the application's, and a change of it shows
// at the next paint.
void TstColors::systemColoursPaintFromTheControlsOwnPalette() {
    GridWindow host;
    host.window.setPalette(KnownPalette::Make());
    TestGrid& grid = *host.grid;
    grid.ConfigureLikeCalendar();
    QPalette own = KnownPalette::Make();
    own.setColor(QPalette::Base, QColor(7, 8, 9));
    own.setColor(QPalette::Button, QColor(10, 11, 12));
    own.setColor(QPalette::Highlight, QColor(13, 14, 15));
    grid.setPalette(own);
    QVERIFY(host.ShowAndFocus());
    grid.MoveCurrentCell(4, 3, true, false);
    const auto pixel = [&grid](const QImage& image, int col, int row) {
        return PixelAt(image, grid.ClientToWidget(grid.CellRect(col, row).center()));
    };

    QImage image = grid.grab().toImage();
    QCOMPARE(pixel(image, 2, 5), qRgb(7, 8, 9));    // a day cell: clWindow
    QCOMPARE(pixel(image, 3, 0), qRgb(10, 11, 12)); // the header: clBtnFace
    QCOMPARE(pixel(image, 4, 3), qRgb(13, 14, 15)); // the current cell: clHighlight
    // The same system colour resolves for the window from the window's own palette.
    QCOMPARE(ColorToQColor(clWindow, host.window).rgb(), KnownPalette::Base);

    own.setColor(QPalette::Base, QColor(16, 17, 18));
    grid.setPalette(own);
    image = grid.grab().toImage();
    QCOMPARE(pixel(image, 2, 5), qRgb(16, 17, 18));
    QCOMPARE(ColorToRGB(clWindow, grid), RGBColor(16, 17, 18));
}

// A window paints with its palette's inactive colours while another window is active, and a
// disabled control with the disabled ones.
void TstColors::systemColoursFollowTheColourGroup() {
    QPalette palette = KnownPalette::Make();
    // Highlight gets a different colour in each group, so the resolved colour alone tells which
    // group was used.
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(1, 1, 1));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(2, 2, 2));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(3, 3, 3));
    QWidget window;
    window.setPalette(palette);
    window.resize(50, 50);
    QWidget* control = new QWidget(&window);
    QVERIFY(ActivateAndWait(window));
    QCOMPARE(PaintGroup(*control), QPalette::Active);
    QCOMPARE(ColorToQColor(clHighlight, *control), QColor(1, 1, 1));

    control->setEnabled(false);
    // Disabled wins although the window is still active.
    QCOMPARE(PaintGroup(*control), QPalette::Disabled);
    QCOMPARE(ColorToQColor(clHighlight, *control), QColor(3, 3, 3));
    // Enabled again, so that the last step depends on the window's activation alone.
    control->setEnabled(true);

    QWidget other;
    other.resize(50, 50);
    QVERIFY(ActivateAndWait(other));
    // One window becoming active and the other ceasing to be may reach the program as separate
    // events, so this waits for the second as well.
    QTRY_VERIFY(!window.isActiveWindow());
    QCOMPARE(PaintGroup(*control), QPalette::Inactive);
    QCOMPARE(ColorToQColor(clHighlight, *control), QColor(2, 2, 2));
}

// `kept` tells whether ColorOn must return the colour untouched. Of the four rows only red on the
// mid-grey theme face is moved; the same grey given as a fixed number leaves red alone.
void TstColors::fixedOnThemeReadsByTheRule_data() {
    QTest::addColumn<int>("color");
    QTest::addColumn<int>("background");
    QTest::addColumn<QColor>("face"); // the theme's button face
    QTest::addColumn<bool>("kept");
    // Red on a light face reads at 3.48: kept exactly.
    QTest::newRow("red on light face") << clRed << clBtnFace << QColor(0xef, 0xef, 0xef) << true;
    // Red on mid grey reads at 1.00: moved.
    QTest::newRow("red on grey face") << clRed << clBtnFace << QColor(0x7f, 0x7f, 0x7f) << false;
    // On a fixed background the design chose both: kept, however it reads.
    QTest::newRow("red on fixed grey")
        << clRed << RGBColor(0x7f, 0x7f, 0x7f) << QColor(0x7f, 0x7f, 0x7f) << true;
    // A theme's colour on its own face is the theme's business.
    QTest::newRow("theme text on face")
        << clWindowText << clBtnFace << QColor(0x7f, 0x7f, 0x7f) << true;
}

void TstColors::fixedOnThemeReadsByTheRule() {
    QFETCH(int, color);
    QFETCH(int, background);
    QFETCH(QColor, face);
    QFETCH(bool, kept);
    QWidget widget;
    QPalette palette = KnownPalette::Make();
    // The face from the row replaces the known Button colour, so clBtnFace resolves to it in this
    // widget.
    palette.setColor(QPalette::Button, face);
    palette.setColor(QPalette::Text, face); // reads at 1:1 on the face
    widget.setPalette(palette);
    const QColor own = ColorToQColor(color, widget);
    // The background goes in as a colour number, not as a resolved colour: that is how ColorOn can
    // tell clBtnFace from a fixed grey with the same channels.
    const QColor painted = ColorOn(color, {background}, widget, kTextContrast);
    if (kept) {
        QCOMPARE(painted, own);
    } else {
        QVERIFY(painted != own);
        // The ratio is taken against `face`, which is what the background resolves to in the row
        // that moves.
        QVERIFY2(ContrastRatio(painted, face) >= 4.5, qPrintable(painted.name()));
        // Only the shade may change: red has hue 0 and must keep it.
        QCOMPARE(painted.hslHue(), own.hslHue());
    }
}

QTEST_MAIN(TstColors)
#include "tst_colors.moc"
