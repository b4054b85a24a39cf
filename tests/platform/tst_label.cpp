#include "platform/controls/Colors.h"
#include "platform/controls/Label.h"

#include <QFontMetrics>
#include <QImage>
#include <QTest>

using namespace datora;

class TstLabel : public QObject {
    Q_OBJECT

private slots:
    void acceleratorLetter_data();
    void acceleratorLetter();
    void autoSizeKeepsTheLeftEdge();
    void autoSizeOfARightAlignedLabelKeepsTheRightEdge();
    void wrappedTextKeepsTheWidthAndGrowsDown();
    void noResizeWhileLoadingOrWithoutAutoSize();
    void paintsItsOwnColourOpaquely();
};

void TstLabel::acceleratorLetter_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("letter");
    QTest::newRow("first") << "&Last Year"
                           << "L";
    QTest::newRow("inside, lower case") << "Next Mont&h"
                                        << "H";
    QTest::newRow("none") << "Welcome"
                          << "";
    QTest::newRow("&& is a literal") << "Fish && Chips"
                                     << "";
    QTest::newRow("after a literal") << "A && &B"
                                     << "B";
    QTest::newRow("trailing &") << "Oops&"
                                << "";
}

void TstLabel::acceleratorLetter() {
    QFETCH(QString, caption);
    QFETCH(QString, letter);
    const QChar found = AcceleratorOf(caption);
    QCOMPARE(found.isNull() ? QString() : QString(found), letter);
}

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

void TstLabel::autoSizeOfARightAlignedLabelKeepsTheRightEdge() {
    TLabel label;
    label.SetAlignment(TAlignment::RightJustify);
    label.setGeometry(40, 10, 200, 5);
    const int right = label.geometry().right();
    label.SetCaption("Short");
    QCOMPARE(label.geometry().right(), right);
    QVERIFY(qAbs(label.width() - QFontMetrics(label.font()).horizontalAdvance("Short")) <= 1);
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
    label.SetColor(11395772);
    label.SetFontColor(clBlue);
    label.SetCaption("");
    const QImage image = label.grab().toImage();
    QCOMPARE(QColor(image.pixel(0, 0)), QColor(188, 226, 173));
    QCOMPARE(QColor(image.pixel(59, 29)), QColor(188, 226, 173));
}

QTEST_MAIN(TstLabel)
#include "tst_label.moc"
