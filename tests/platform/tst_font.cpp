#include "platform/controls/Font.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

using namespace datora;

// The layouts' font names are drawn in the fonts the program is packaged with (DejaVu Sans and
// Liberation Serif, which the test machine has like every machine the package is installed
// on), whatever fontconfig prefers; other names are left to fontconfig.
class TstFont : public QObject {
    Q_OBJECT

private slots:
    void layoutNamesUseThePackagedFamilies_data();
    void layoutNamesUseThePackagedFamilies();
    void otherNamesAreLeftToFontconfig();
    void windowFontGivesTheDesignTextHeight();
    void slantedOnlyWhereASlantedFaceDraws_data();
    void slantedOnlyWhereASlantedFaceDraws();
};

void TstFont::layoutNamesUseThePackagedFamilies_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("family");
    QTest::newRow("window font") << "MS Sans Serif" << -11 << false << false << "DejaVu Sans";
    QTest::newRow("banner, a font no system has")
        << "NevisonCasD" << -33 << false << false << "DejaVu Sans";
    QTest::newRow("hint") << "Times New Roman" << -16 << true << true << "Liberation Serif";
}

void TstFont::layoutNamesUseThePackagedFamilies() {
    QFETCH(QString, name);
    QFETCH(int, height);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, family);
    QCOMPARE(InstalledFamilyFor(name.toStdString()), family);
    TFontSpec stored;
    stored.Name = name.toStdString();
    stored.Height = height;
    stored.Bold = bold;
    stored.Italic = italic;
    const QFont font = MakeFont(stored);
    QCOMPARE(font.family(), family);
    // The font Qt really draws with, style and size as stored.
    const QFontInfo info(font);
    QCOMPARE(info.family(), family);
    QCOMPARE(info.pixelSize(), -height);
    QCOMPARE(info.bold(), bold);
    QCOMPARE(info.italic(), italic);
}

void TstFont::otherNamesAreLeftToFontconfig() {
    QCOMPARE(InstalledFamilyFor("Courier New"), QString("Courier New"));
    QCOMPARE(InstalledFamilyFor("DejaVu Serif"), QString("DejaVu Serif"));
    QCOMPARE(InstalledFamilyFor(""), QString());
}

void TstFont::windowFontGivesTheDesignTextHeight() {
    // The layouts are stored for a text height of 13 with their window font at 96 dpi.
    QCOMPARE(QFontMetrics(MakeFont(TFontSpec{})).height(), 13);
}

// The hint's bold italic serif: Latin and Hebrew have slanted faces among the packaged
// fonts (Liberation Serif, DejaVu Sans), Arabic none, so an Arabic text is drawn upright.
void TstFont::slantedOnlyWhereASlantedFaceDraws_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("italic");
    QTest::newRow("English") << "Click on  buttons" << true;
    QTest::newRow("Hebrew") << QString::fromUtf8("בכפתורים עוברים") << true;
    QTest::newRow("Arabic") << QString::fromUtf8("بالأزرار تنتقل") << false;
    QTest::newRow("Arabic within Latin") << QString::fromUtf8("Datora حول") << false;
    QTest::newRow("digits and marks alone") << "1, 2." << true;
}

void TstFont::slantedOnlyWhereASlantedFaceDraws() {
    QFETCH(QString, text);
    QFETCH(bool, italic);
    const QFont hint =
        MakeFont(TFontSpec{"Times New Roman", -16, clRed, true, true, TFontPitch::Variable});
    QVERIFY(hint.italic());
    const QFont drawn = DrawableFont(hint, text);
    QCOMPARE(drawn.italic(), italic);
    QCOMPARE(drawn.bold(), true);
    QCOMPARE(drawn.family(), hint.family());
    // Whatever the slant, every letter has a glyph.
    const QFontMetrics metrics(drawn);
    for (const char32_t c : text.toUcs4()) {
        QVERIFY2(!QChar::isLetter(c) || metrics.inFontUcs4(c), qPrintable(QString::number(c, 16)));
    }
    // Upright text stays upright.
    QFont upright = hint;
    upright.setItalic(false);
    QCOMPARE(DrawableFont(upright, text).italic(), false);
}

QTEST_MAIN(TstFont)
#include "tst_font.moc"
