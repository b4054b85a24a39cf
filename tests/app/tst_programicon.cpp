// The program's icon: the pixels compiled in as its image resource "MAINICON" are the icon
// file's as Qt decodes it, and they are the icon of the application and of both windows.

#include "platform/application/ImageResource.h"
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QTest>

using namespace datora;
using namespace datora::test;

namespace {

// The icon file decoded by Qt's PNG reader, in the format a translucent pixmap keeps.
QImage DecodedIconFile() {
    QImageReader reader(QStringLiteral(DATORA_ICON_PNG), "png");
    return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Where two images differ first, or an empty text when they are the same size and pixels.
QString FirstDifference(const QImage& seen, const QImage& expected) {
    if (seen.size() != expected.size()) {
        return QStringLiteral("size %1 x %2, expected %3 x %4")
            .arg(seen.width())
            .arg(seen.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    const QImage a = seen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb got = reinterpret_cast<const QRgb*>(a.constScanLine(y))[x];
            const QRgb want = reinterpret_cast<const QRgb*>(expected.constScanLine(y))[x];
            if (got != want) {
                return QStringLiteral("pixel (%1, %2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(got, 8, 16, QLatin1Char('0'))
                    .arg(want, 8, 16, QLatin1Char('0'));
            }
        }
    }
    return {};
}

// The 32 x 32 picture of an icon.
QImage PictureOf(const QIcon& icon) {
    return icon.pixmap(QSize(32, 32)).toImage();
}

} // namespace

class TstProgramIcon : public QObject {
    Q_OBJECT

private slots:
    void compiledPixelsAreTheIconFiles();
    void theApplicationAndBothWindowsShowIt();
};

void TstProgramIcon::compiledPixelsAreTheIconFiles() {
    const QImage file = DecodedIconFile();
    QVERIFY2(!file.isNull(), DATORA_ICON_PNG);
    QCOMPARE(file.size(), QSize(32, 32));
    const QImage compiled = FindImageResource("MAINICON");
    QCOMPARE(compiled.format(), QImage::Format_ARGB32_Premultiplied);
    const QString difference = FirstDifference(compiled, file);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TstProgramIcon::theApplicationAndBothWindowsShowIt() {
    const QImage file = DecodedIconFile();
    ProgramFixture program(false);
    program.Main().show(); // the X window's icon is taken when the window is created
    QVERIFY(QTest::qWaitForWindowExposed(&program.Main()));
    const struct {
        const char* what;
        QIcon icon;
    } shown[] = {
        {"application object", program.App().Icon()},
        {"application", QApplication::windowIcon()},
        {"main window", program.Main().windowIcon()},
        {"main window's window", program.Main().windowHandle()->icon()},
        {"About window", program.About().windowIcon()},
    };
    for (const auto& [what, icon] : shown) {
        const QString difference = FirstDifference(PictureOf(icon), file);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(what, difference)));
    }
}

QTEST_MAIN(TstProgramIcon)
#include "tst_programicon.moc"
