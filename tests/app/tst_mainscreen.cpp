#include "AppTestSupport.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace datora;
using namespace datora::test;

class MainScreenTest : public QObject {
    Q_OBJECT

private slots:
    void layoutAtDesignDensity();
};

void MainScreenTest::layoutAtDesignDensity() {
    ProgramFixture program;
    TMainScreen& main = program.Main();
    QCOMPARE(main.size(), QSize(427, 273));
    QCOMPARE(main.Calendar1->geometry(), QRect(112, 56, 225, 113));
    QVERIFY(!main.ScrollArea()->horizontalScrollBar()->isVisible());
    QVERIFY(!main.ScrollArea()->verticalScrollBar()->isVisible());
    QCOMPARE(main.ClientArea()->size(), QSize(427, 273));
}

QTEST_MAIN(MainScreenTest)
#include "tst_mainscreen.moc"
