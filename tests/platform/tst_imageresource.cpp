// Pictures compiled in as pixels: found by their exact name, shown from the compiled-in pixels
// themselves, and taken by a pixmap as they are, so that start-up neither copies nor converts
// them.

#include "platform/application/ImageResource.h"

#include <QPixmap>
#include <QTest>
#include <cstdint>

using namespace datora;

namespace {

// 3 x 2: opaque, translucent (premultiplied: no channel above the alpha) and clear pixels.
const std::uint32_t kPixels[] = {
    0xff204060, 0x48141820, 0x00000000, //
    0x80402010, 0xffffffff, 0x01010101,
};
const ImageResource kTestImage("TEST_IMAGE", 3, 2, kPixels);
const std::uint32_t kOther[] = {0xff000000};
const ImageResource kOtherImage("OTHER", 1, 1, kOther);

} // namespace

class TstImageResource : public QObject {
    Q_OBJECT

private slots:
    void foundByItsNameOverItsOwnPixels();
    void otherNamesFindNothing_data();
    void otherNamesFindNothing();
    void aPixmapKeepsThePixelsAsTheyAre();
};

void TstImageResource::foundByItsNameOverItsOwnPixels() {
    const QImage image = FindImageResource("TEST_IMAGE");
    QCOMPARE(image.size(), QSize(3, 2));
    QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(static_cast<const void*>(image.constBits()), static_cast<const void*>(kPixels));
    QCOMPARE(image.pixelColor(1, 0).alpha(), 0x48);
    QCOMPARE(image.pixelColor(0, 1).alpha(), 0x80); // rows of 3 pixels, no padding
    // Each of the program's pictures is found, not only the last registered.
    const QImage other = FindImageResource("OTHER");
    QCOMPARE(other.size(), QSize(1, 1));
    QCOMPARE(static_cast<const void*>(other.constBits()), static_cast<const void*>(kOther));
}

void TstImageResource::otherNamesFindNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("unknown") << "MAINICON";
    QTest::newRow("a prefix") << "TEST";
    QTest::newRow("longer") << "TEST_IMAGE2";
    QTest::newRow("other case") << "test_image";
    QTest::newRow("empty") << "";
}

void TstImageResource::otherNamesFindNothing() {
    QFETCH(QString, name);
    const QByteArray bytes = name.toLatin1();
    QVERIFY(FindImageResource(std::string_view(bytes.constData(), bytes.size())).isNull());
}

void TstImageResource::aPixmapKeepsThePixelsAsTheyAre() {
    // A translucent picture becomes a pixmap in the compiled-in format: no conversion, and the
    // pixmap's image is the compiled-in pixels themselves.
    const QPixmap pixmap = QPixmap::fromImage(FindImageResource("TEST_IMAGE"));
    const QImage held = pixmap.toImage();
    QCOMPARE(held.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(static_cast<const void*>(held.constBits()), static_cast<const void*>(kPixels));
}

QTEST_MAIN(TstImageResource)
#include "tst_imageresource.moc"
