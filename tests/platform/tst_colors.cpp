#include "platform/controls/Colors.h"
#include "tests/platform/GridTestSupport.h"

#include <QApplication>
#include <QTest>

using namespace datora;

class TstColors : public QObject {
    Q_OBJECT

private slots:
    void fixedColours_data();
    void fixedColours();
    void systemColoursFollowThePalette_data();
    void systemColoursFollowThePalette();
};

void TstColors::fixedColours_data() {
    QTest::addColumn<int>("color");
    QTest::addColumn<QColor>("expected");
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
    QCOMPARE(ColorToQColor(color), expected);
    QCOMPARE(ColorToRGB(color), color);
}

void TstColors::systemColoursFollowThePalette_data() {
    QTest::addColumn<int>("color");
    QTest::addColumn<int>("role");
    QTest::newRow("clWindow") << clWindow << int(QPalette::Base);
    QTest::newRow("clWindowText") << clWindowText << int(QPalette::Text);
    QTest::newRow("clBtnFace") << clBtnFace << int(QPalette::Button);
    QTest::newRow("clHighlight") << clHighlight << int(QPalette::Highlight);
    QTest::newRow("clHighlightText") << clHighlightText << int(QPalette::HighlightedText);
    QTest::newRow("clBtnShadow") << clBtnShadow << int(QPalette::Dark);
    QTest::newRow("clBtnHighlight") << clBtnHighlight << int(QPalette::Light);
    QTest::newRow("cl3DDkShadow") << cl3DDkShadow << int(QPalette::Shadow);
    QTest::newRow("cl3DLight") << cl3DLight << int(QPalette::Midlight);
}

void TstColors::systemColoursFollowThePalette() {
    QFETCH(int, color);
    QFETCH(int, role);
    const QPalette known = KnownPalette::Make();
    QApplication::setPalette(known);
    const QColor expected = known.color(QPalette::ColorRole(role));
    QCOMPARE(ColorToQColor(color), expected);
    QCOMPARE(ColorToRGB(color), RGBColor(expected.red(), expected.green(), expected.blue()));

    // Resolved at the call: a new palette shows at once.
    QPalette changed = known;
    changed.setColor(QPalette::ColorRole(role), QColor(7, 8, 9));
    QApplication::setPalette(changed);
    QCOMPARE(ColorToQColor(color), QColor(7, 8, 9));
    QCOMPARE(ColorToRGB(color), RGBColor(7, 8, 9));
    QApplication::setPalette(known);
}

QTEST_MAIN(TstColors)
#include "tst_colors.moc"
