// The whole program at 144 dots per inch on a real X server. With Qt's scaling on, Qt draws
// each logical pixel 1.5 device pixels wide and the layout stays as stored; with it off, the
// layout is scaled at load, the outer size is kept and the window scrolls to the rest.
#include "AppTestSupport.h"
#include "LayoutScaling.h"

#include <QDir>
#include <QFontMetrics>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace datora;
using namespace datora::test;

namespace {

// A picture of the window for a person to look at, in the build tree.
void SaveArtefact(QWidget& window, const char* name) {
    QDir().mkpath("artefacts");
    window.grab().save(QStringLiteral("artefacts/") + name);
}

} // namespace

class ScreenDensity : public QObject {
    Q_OBJECT

private slots:
    void layoutAtTheScreensDensity();
};

void ScreenDensity::layoutAtTheScreensDensity() {
    const bool scaled = qgetenv("DATORA_SCREEN_VARIANT") == "scaled";
    ProgramFixture program;
    TMainScreen& main = program.Main();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const QScreen* screen = main.screen();
    QVERIFY(screen);
    if (scaled) {
        QCOMPARE(main.devicePixelRatio(), 1.5);
        QCOMPARE(qRound(screen->logicalDotsPerInch()), 96);
        QCOMPARE(main.size(), QSize(427, 273));
        QCOMPARE(main.Calendar1->geometry(), QRect(112, 56, 225, 113));
        QCOMPARE(main.Button1->geometry(), QRect(352, 168, 65, 33));
        QCOMPARE(main.font().pixelSize(), 11);
        QTest::qWait(50);
        QVERIFY(!main.ScrollArea()->horizontalScrollBar()->isVisible());
        QVERIFY(!main.ScrollArea()->verticalScrollBar()->isVisible());
        // The calendar's text is drawn in device pixels: a grab is 1.5 times the layout.
        const QPixmap calendar = main.Calendar1->grab();
        QCOMPARE(calendar.size(), QSize(338, 170));
        SaveArtefact(main, "main_144_scaled.png");
        return;
    }
    QCOMPARE(main.devicePixelRatio(), 1.0);
    QCOMPARE(qRound(screen->logicalDotsPerInch()), 144);
    // -11 at 144 dpi is -16.5, a half rounded away from zero.
    QCOMPARE(main.font().pixelSize(), 17);
    const int h = QFontMetrics(main.font()).height();
    QVERIFY(h != 13);
    QCOMPARE(main.size(), QSize(427, 273)); // the outer size as stored
    QCOMPARE(main.Calendar1->geometry(), ScaledControlRect(QRect(112, 56, 225, 113), h));
    QCOMPARE(main.Aboutbtn->geometry(), ScaledControlRect(QRect(352, 208, 65, 41), h));
    // What lies beyond the client area is reached by scrolling, with bars shown.
    QTRY_VERIFY(main.ScrollArea()->horizontalScrollBar()->isVisible());
    QTRY_VERIFY(main.ScrollArea()->verticalScrollBar()->isVisible());
    QScrollArea* scroll = main.ScrollArea();
    scroll->ensureWidgetVisible(main.Aboutbtn);
    QVERIFY(scroll->horizontalScrollBar()->value() > 0);
    // Tab to the last button scrolls it into view as well.
    scroll->horizontalScrollBar()->setValue(0);
    scroll->verticalScrollBar()->setValue(0);
    main.Button1->setFocus();
    QTest::keyClick(main.Button1, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), main.Aboutbtn);
    const QRect visible(
        QPoint(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value()),
        scroll->viewport()->size());
    QVERIFY(visible.intersects(main.Aboutbtn->geometry()));
    SaveArtefact(main, "main_144_unscaled.png");
}

QTEST_MAIN(ScreenDensity)
#include "screen_density.moc"
