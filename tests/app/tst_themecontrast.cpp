// The main window's colours of its own, read from its pixels under a table of theme palettes:
// the hint's red on the window's face, the grid's black header lines and silver day lines on
// the theme's cells.
#include "platform/controls/Contrast.h"
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <memory>

using namespace datora;
using namespace datora::test;

namespace {

// A colour scheme file of qt6ct: per group, the 21 palette roles in QPalette's order.
QPalette Qt6ctScheme(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    const QMap<QString, QPalette::ColorGroup> groups{{"active_colors", QPalette::Active},
                                                     {"inactive_colors", QPalette::Inactive},
                                                     {"disabled_colors", QPalette::Disabled}};
    QPalette palette;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype eq = line.indexOf('=');
        if (eq < 0 || !groups.contains(line.left(eq))) {
            continue;
        }
        const QStringList colours = line.mid(eq + 1).split(',');
        for (qsizetype role = 0; role < colours.size() && role < QPalette::NColorRoles; ++role) {
            palette.setColor(groups[line.left(eq)], QPalette::ColorRole(role),
                             QColor(colours[role].trimmed()));
        }
    }
    return palette;
}

// The most common colour of an area, and the most common of the rest: a text's face and the
// solid middle of its strokes (their edges are many different blends).
std::pair<QColor, QColor> FaceAndInk(const QImage& image, const QRect& area) {
    QMap<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[image.pixel(x, y) | 0xFF000000u];
        }
    }
    QRgb face = 0;
    QRgb ink = 0;
    int faceCount = 0;
    int inkCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > faceCount) {
            ink = face;
            inkCount = faceCount;
            face = it.key();
            faceCount = it.value();
        } else if (it.value() > inkCount) {
            ink = it.key();
            inkCount = it.value();
        }
    }
    return {QColor::fromRgb(face), QColor::fromRgb(ink)};
}

} // namespace

class TstThemeContrast : public QObject {
    Q_OBJECT

private slots:
    void fixedColoursReadOnTheTheme_data();
    void fixedColoursReadOnTheTheme();
};

void TstThemeContrast::fixedColoursReadOnTheTheme_data() {
    QTest::addColumn<QString>("style");  // a style whose own palette is the theme's
    QTest::addColumn<QString>("scheme"); // or a qt6ct colour scheme
    QTest::addColumn<bool>("redKept");   // the hint's red reads at 3:1 there as it is
    QTest::newRow("Fusion light") << "Fusion"
                                  << "" << true;
    QTest::newRow("qt6ct dusk") << ""
                                << "/usr/share/qt6ct/colors/dusk.conf" << false;
    QTest::newRow("qt6ct darker") << ""
                                  << "/usr/share/qt6ct/colors/darker.conf" << false;
    QTest::newRow("Adwaita-Dark") << "Adwaita-Dark"
                                  << "" << false;
    QTest::newRow("Adwaita-HighContrast") << "Adwaita-HighContrast"
                                          << "" << true;
    QTest::newRow("Adwaita-HighContrastInverse") << "Adwaita-HighContrastInverse"
                                                 << "" << true;
}

void TstThemeContrast::fixedColoursReadOnTheTheme() {
    QFETCH(QString, style);
    QFETCH(QString, scheme);
    QFETCH(bool, redKept);
    QPalette palette;
    if (!style.isEmpty()) {
        std::unique_ptr<QStyle> s(QStyleFactory::create(style));
        if (!s) {
            QSKIP(qPrintable("style " + style + " not installed"));
        }
        palette = s->standardPalette();
    } else {
        if (!QFile::exists(scheme)) {
            QSKIP(qPrintable(scheme + " not installed (package qt6ct)"));
        }
        palette = Qt6ctScheme(scheme);
    }
    // Set before the windows exist, as a theme is at start-up.
    const QPalette before = QApplication::palette();
    QApplication::setPalette(palette);
    LongDatePin pin;
    ProgramFixture program;
    TMainScreen& main = program.Main();
    const QColor face = palette.color(QPalette::Active, QPalette::Button);
    const QColor base = palette.color(QPalette::Active, QPalette::Base);

    // The hint.
    const QImage hint = main.Label2->grab().toImage();
    const auto [hintFace, ink] = FaceAndInk(hint, hint.rect());
    QCOMPARE(hintFace, face);
    const double hintRatio = ContrastRatio(ink, hintFace);
    qInfo("hint %s on %s: %.2f:1", qPrintable(ink.name()), qPrintable(hintFace.name()), hintRatio);
    QVERIFY(hintRatio >= 3.0);
    if (redKept) {
        QCOMPARE(ink, QColor(255, 0, 0));
    } else {
        QVERIFY(hintRatio >= 4.5);
        QCOMPARE(ink.hslHue(), 0); // still a red
    }

    // The grid, inside its 2-pixel border, in cells of 30 x 14 with 1-pixel lines: a header
    // cell's face at (2, 7), the header band's line below it at (2, 14), the last day
    // column's line at (216, 20) and the day area's colour beyond it at (218, 20).
    const QImage grid = main.Calendar1->grab().toImage();
    const auto at = [&grid](int x, int y) { return grid.pixelColor(x + 2, y + 2); };
    QCOMPARE(at(2, 7), face);
    QCOMPARE(at(218, 20), base);
    const QColor headerLine = at(2, 14);
    const QColor dayLine = at(216, 20);
    qInfo("header line %s: %.2f:1 on the face, %.2f:1 on the days; day line %s: %.2f:1",
          qPrintable(headerLine.name()), ContrastRatio(headerLine, face),
          ContrastRatio(headerLine, base), qPrintable(dayLine.name()),
          ContrastRatio(dayLine, base));
    QVERIFY(ContrastRatio(headerLine, face) >= 1.5);
    QVERIFY(ContrastRatio(headerLine, base) >= 1.5);
    QVERIFY(ContrastRatio(dayLine, base) >= 1.5);
    // Kept exactly where black reads on both.
    if (std::min(ContrastRatio(Qt::black, face), ContrastRatio(Qt::black, base)) >= 1.5) {
        QCOMPARE(headerLine, QColor(Qt::black));
    }
    QApplication::setPalette(before);
}

QTEST_MAIN(TstThemeContrast)
#include "tst_themecontrast.moc"
