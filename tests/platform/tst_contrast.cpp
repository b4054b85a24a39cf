#include "platform/controls/Contrast.h"

#include <QTest>

using namespace datora;

Q_DECLARE_METATYPE(TContrastRule)

class TstContrast : public QObject {
    Q_OBJECT

private slots:
    void knownRatios_data();
    void knownRatios();
    void keptFromTheKeepRatioOn_data();
    void keptFromTheKeepRatioOn();
    void movedJustFarEnough_data();
    void movedJustFarEnough();
    void twoBackgroundsNoneReaches();
};

// Figures as WCAG's own examples and common checkers give them, to two places.
void TstContrast::knownRatios_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("the same") << QColor(0x7f, 0x7f, 0x7f) << QColor(0x7f, 0x7f, 0x7f) << 1.0;
    QTest::newRow("#777777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    QTest::newRow("red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.00;
    QTest::newRow("red on black") << QColor(Qt::red) << QColor(Qt::black) << 5.25;
    QTest::newRow("blue on white") << QColor(Qt::blue) << QColor(Qt::white) << 8.59;
    QTest::newRow("red on #efefef") << QColor(Qt::red) << QColor(0xef, 0xef, 0xef) << 3.48;
    QTest::newRow("red on #7f7f7f") << QColor(Qt::red) << QColor(0x7f, 0x7f, 0x7f) << 1.00;
    QTest::newRow("silver on white") << QColor(0xc0, 0xc0, 0xc0) << QColor(Qt::white) << 1.82;
}

void TstContrast::knownRatios() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QCOMPARE(std::round(ContrastRatio(a, b) * 100) / 100, ratio);
    QCOMPARE(RelativeLuminance(Qt::white), 1.0);
    QCOMPARE(RelativeLuminance(Qt::black), 0.0);
}

void TstContrast::keptFromTheKeepRatioOn_data() {
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("background");
    QTest::newRow("red on #efefef, 3.48") << QColor(Qt::red) << QColor(0xef, 0xef, 0xef);
    QTest::newRow("red on #323232, 3.21") << QColor(Qt::red) << QColor(0x32, 0x32, 0x32);
    QTest::newRow("blue on white, 8.59") << QColor(Qt::blue) << QColor(Qt::white);
}

void TstContrast::keptFromTheKeepRatioOn() {
    QFETCH(QColor, color);
    QFETCH(QColor, background);
    QVERIFY(ContrastRatio(color, background) >= 3.0);
    QCOMPARE(ReadableOn(color, {background}, kTextContrast), color);
}

void TstContrast::movedJustFarEnough_data() {
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<TContrastRule>("rule");
    QTest::addColumn<bool>("lighter");
    // Below 3:1; only darker can reach 4.5 on mid grey, only lighter on dark grey.
    QTest::newRow("red on #7f7f7f")
        << QColor(Qt::red) << QColor(0x7f, 0x7f, 0x7f) << kTextContrast << false;
    QTest::newRow("red on #424245")
        << QColor(Qt::red) << QColor(0x42, 0x42, 0x45) << kTextContrast << true;
    QTest::newRow("blue on #373737")
        << QColor(Qt::blue) << QColor(0x37, 0x37, 0x37) << kTextContrast << true;
    // A line below 1.5:1: black on a dark day area.
    QTest::newRow("black line on #242424")
        << QColor(Qt::black) << QColor(0x24, 0x24, 0x24) << kLineContrast << true;
}

void TstContrast::movedJustFarEnough() {
    QFETCH(QColor, color);
    QFETCH(QColor, background);
    QFETCH(TContrastRule, rule);
    QFETCH(bool, lighter);
    QVERIFY(ContrastRatio(color, background) < rule.keep);
    const QColor moved = ReadableOn(color, {background}, rule);
    QVERIFY2(ContrastRatio(moved, background) >= rule.target, qPrintable(moved.name()));
    QCOMPARE(moved.lightnessF() > color.lightnessF(), lighter);
    // Hue and saturation stay: a grey stays grey, red stays red.
    QCOMPARE(moved.hslHue(), color.hslHue());
    QVERIFY(qAbs(moved.hslSaturation() - color.hslSaturation()) <= 2);
    // Just far enough: two 8-bit lightness levels back towards the colour fall short.
    const int back = lighter ? -2 : 2;
    const QColor nearer = QColor::fromHsl(moved.hslHue() < 0 ? 0 : moved.hslHue(),
                                          moved.hslSaturation(), moved.lightness() + back);
    QVERIFY2(ContrastRatio(nearer, background) < rule.target, qPrintable(nearer.name()));
}

// Between a light and a dark area no grey reads at 3:1 on both: the best of them is taken,
// and it reads better than the colour did.
void TstContrast::twoBackgroundsNoneReaches() {
    const QColor light(0xd0, 0xd0, 0xd0);
    const QColor dark(0x30, 0x30, 0x30);
    const QColor line(0x2a, 0x2a, 0x2a);
    const QColor moved = ReadableOn(line, {light, dark}, kLineContrast);
    const double worst = std::min(ContrastRatio(moved, light), ContrastRatio(moved, dark));
    QVERIFY(worst > std::min(ContrastRatio(line, light), ContrastRatio(line, dark)));
    QVERIFY(worst < kLineContrast.target);
    QVERIFY(worst > 2.0); // about the middle: both sides near 2.4
    // Black and white read worse on one side.
    for (const QColor& extreme : {QColor(Qt::black), QColor(Qt::white)}) {
        QVERIFY(std::min(ContrastRatio(extreme, light), ContrastRatio(extreme, dark)) < worst);
    }
    // Kept where it reads on both.
    QCOMPARE(ReadableOn(QColor(0x80, 0x80, 0x80), {Qt::white, Qt::black}, {2.0, 3.0}),
             QColor(0x80, 0x80, 0x80));
}

QTEST_MAIN(TstContrast)
#include "tst_contrast.moc"
