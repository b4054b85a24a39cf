/*
 * Checks how a dark palette is obtained for a light theme: from the style's own dark variant if
 * one is installed, otherwise by deriving it from the given palette. Colours are judged by
 * luminance and contrast ratio and not by exact values, so the derivation may be tuned as long as
 * its result stays dark and readable. Styles are created directly, without changing the
 * application's style.
 */
#include "platform/controls/Contrast.h"
#include "platform/controls/DarkPalette.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <memory>

using namespace datora;

Q_DECLARE_METATYPE(QPalette)

namespace {

// A light theme's palette of our own making, with a blue selection.
QPalette LightPalette() {
    // The constructor works out the other roles from this button colour; the lines below fix those
    // the tests depend on.
    QPalette p(QColor(0xef, 0xef, 0xef));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    p.setColor(QPalette::HighlightedText, Qt::white);
    // Has to follow the general WindowText line, which sets all colour groups and would overwrite
    // this one.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xbe, 0xbe, 0xbe));
    return p;
}

} // namespace

class TstDarkPalette : public QObject {
    Q_OBJECT

private slots:
    void lightOrDark_data();
    void lightOrDark();
    void derivedPaletteIsDarkAndReadable_data();
    void derivedPaletteIsDarkAndReadable();
    void aStyleWithADarkVariantGivesItsOwn();
    void aStyleWithoutOneGetsTheDerivedPalette();
};

void TstDarkPalette::lightOrDark_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("light");
    QTest::newRow("light theme") << LightPalette() << true;
    // standardPalette() returns by value, so the row keeps its palette after the temporary style
    // is deleted.
    QTest::newRow("Fusion's own")
        << std::unique_ptr<QStyle>(QStyleFactory::create("Fusion"))->standardPalette() << true;
    // What the derivation produces must itself count as dark, or deriving and detecting would
    // disagree.
    QTest::newRow("derived dark") << DerivedDarkPalette(LightPalette()) << false;
    QPalette dark(QColor(0x31, 0x36, 0x3b));
    dark.setColor(QPalette::WindowText, QColor(0xef, 0xf0, 0xf1));
    QTest::newRow("a dark theme") << dark << false;
}

void TstDarkPalette::lightOrDark() {
    QFETCH(QPalette, palette);
    QFETCH(bool, light);
    QCOMPARE(IsLightPalette(palette), light);
}

void TstDarkPalette::derivedPaletteIsDarkAndReadable_data() {
    QTest::addColumn<QPalette>("theme");
    QTest::newRow("light theme") << LightPalette();
    QTest::newRow("Fusion's own")
        << std::unique_ptr<QStyle>(QStyleFactory::create("Fusion"))->standardPalette();
}

void TstDarkPalette::derivedPaletteIsDarkAndReadable() {
    QFETCH(QPalette, theme);
    const QPalette dark = DerivedDarkPalette(theme);
    // The disabled group is left out: its text is meant to be dim and is checked after the loop.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        // Below a luminance of 0.1, white text reads at more than (1 + 0.05) / (0.1 + 0.05) = 7,
        // so the 4.5 asked for below is within reach.
        const QColor window = dark.color(group, QPalette::Window);
        const QColor base = dark.color(group, QPalette::Base);
        // Dark faces, light text on them, at body text's ratio or more.
        QVERIFY(RelativeLuminance(window) < 0.1);
        QVERIFY(RelativeLuminance(base) < 0.1);
        QVERIFY(ContrastRatio(dark.color(group, QPalette::WindowText), window) >= 4.5);
        QVERIFY(ContrastRatio(dark.color(group, QPalette::Text), base) >= 4.5);
        QVERIFY(ContrastRatio(dark.color(group, QPalette::ButtonText),
                              dark.color(group, QPalette::Button)) >= 4.5);
        // The selection is the theme's.
        QCOMPARE(dark.color(group, QPalette::Highlight), theme.color(group, QPalette::Highlight));
        QCOMPARE(dark.color(group, QPalette::HighlightedText),
                 theme.color(group, QPalette::HighlightedText));
        // Bevels keep their sense: the light edge lighter than the dark one.
        QVERIFY(RelativeLuminance(dark.color(group, QPalette::Light)) >
                RelativeLuminance(dark.color(group, QPalette::Dark)));
    }
    // Disabled text stays dimmer than enabled text.
    QVERIFY(ContrastRatio(dark.color(QPalette::Disabled, QPalette::WindowText),
                          dark.color(QPalette::Disabled, QPalette::Window)) <
            ContrastRatio(dark.color(QPalette::Active, QPalette::WindowText),
                          dark.color(QPalette::Active, QPalette::Window)));
}

void TstDarkPalette::aStyleWithADarkVariantGivesItsOwn() {
    // Without both styles there is nothing to compare, so the test is skipped and not failed.
    if (!QStyleFactory::keys().contains("Adwaita-Dark", Qt::CaseInsensitive)) {
        QSKIP("the Adwaita styles are not installed (package adwaita-qt6)");
    }
    const std::unique_ptr<QStyle> light(QStyleFactory::create("Adwaita"));
    const std::unique_ptr<QStyle> darkStyle(QStyleFactory::create("Adwaita-Dark"));
    QVERIFY(light && darkStyle);
    // The result must match the dark style's own window colour, which shows that the variant was
    // looked up from the light style.
    const QPalette dark = DarkPaletteFor(light->standardPalette(), light.get());
    QCOMPARE(dark.color(QPalette::Active, QPalette::Window),
             darkStyle->standardPalette().color(QPalette::Active, QPalette::Window));
    QVERIFY(!IsLightPalette(dark));
}

void TstDarkPalette::aStyleWithoutOneGetsTheDerivedPalette() {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    // The palette passed in is not Fusion's own, so the comparison shows that the derivation
    // starts from the argument and not from the style.
    const QPalette dark = DarkPaletteFor(LightPalette(), fusion.get());
    QCOMPARE(dark, DerivedDarkPalette(LightPalette()));
    // A null style is allowed and leads to the derived palette as well.
    QCOMPARE(DarkPaletteFor(LightPalette(), nullptr), DerivedDarkPalette(LightPalette()));
}

QTEST_MAIN(TstDarkPalette)
#include "tst_darkpalette.moc"
