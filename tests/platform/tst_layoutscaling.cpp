#include "platform/controls/Button.h"
#include "platform/controls/Form.h"
#include "platform/controls/Label.h"
#include "platform/controls/LayoutLoader.h"
#include "platform/controls/LayoutScaling.h"
#include "runtime/Exceptions.h"
#include "tests/support/LayoutScreenPin.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace datora;

namespace {

// A window like the program's: a banner across the top, a wrapped label with its own font,
// and a row of buttons near the bottom edge of a 427 x 273 client area.
TFormLayout SampleLayout() {
    TFormLayout l;
    l.Name = "Sample";
    l.Caption = "Sample";
    l.Left = 130;
    l.Top = 76;
    l.Width = 435;
    l.Height = 300;
    TControlLayout banner = ControlAt("TLabel", "Banner", 0, 0, 427, 42, "Banner");
    banner.Align = TAlign::Top;
    banner.Font = TFontSpec{"DejaVu Sans", -33, clBlue, false, false, TFontPitch::Default};
    TControlLayout hint = ControlAt("TLabel", "Hint", 8, 58, 85, 114, "Some words to wrap here.");
    hint.WordWrap = true;
    hint.Font = TFontSpec{"DejaVu Serif", -16, clRed, true, true, TFontPitch::Variable};
    TControlLayout left = ControlAt("TButton", "Left", 8, 208, 70, 40, "&Left");
    left.TabOrder = 0;
    TControlLayout right = ControlAt("TButton", "Right", 352, 208, 65, 41, "&Right");
    right.TabOrder = 1;
    l.Controls = {banner, hint, left, right};
    return l;
}

} // namespace

class TstLayoutScaling : public QObject {
    Q_OBJECT

private slots:
    void windowFontForDensity_data();
    void windowFontForDensity();
    void controlRectForTextHeight_data();
    void controlRectForTextHeight();
    void ownFontForTextHeight_data();
    void ownFontForTextHeight();
    void loadAtDesignDensityKeepsEverything();
    void loadScaledKeepsOuterSizeAndScrolls();
    void loadScaledWithinClientShowsNoScrollBars();
};

void TstLayoutScaling::windowFontForDensity_data() {
    QTest::addColumn<int>("density");
    QTest::addColumn<int>("height");
    QTest::newRow("96") << 96 << -11;
    QTest::newRow("95 keeps the layout's font") << 95 << -11;
    QTest::newRow("103 keeps the layout's font") << 103 << -11;
    QTest::newRow("94") << 94 << -11;                          // -10.77
    QTest::newRow("104") << 104 << -12;                        // -11.92
    QTest::newRow("120") << 120 << -14;                        // -13.75
    QTest::newRow("144, a half away from zero") << 144 << -17; // -16.5
    QTest::newRow("192") << 192 << -22;
    QTest::newRow("72") << 72 << -8; // -8.25
}

void TstLayoutScaling::windowFontForDensity() {
    QFETCH(int, density);
    QFETCH(int, height);
    QCOMPARE(ScaledWindowFontHeight(-11, density), height);
}

void TstLayoutScaling::controlRectForTextHeight_data() {
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<QRect>("scaled");
    QTest::newRow("13 keeps it") << QRect(8, 208, 70, 40) << 13 << QRect(8, 208, 70, 40);
    // left 9.85 -> 10, top 256, right 96, bottom 305.2 -> 305
    QTest::newRow("16") << QRect(8, 208, 70, 40) << 16 << QRect(10, 256, 86, 49);
    // left 198.2 -> 198, top 99.1 -> 99, right 596.2 -> 596, bottom 299 exactly
    QTest::newRow("23, edges rounded")
        << QRect(112, 56, 225, 113) << 23 << QRect(198, 99, 398, 200);
    QTest::newRow("26 doubles") << QRect(352, 168, 65, 33) << 26 << QRect(704, 336, 130, 66);
    // right 30 * 6.5 / 13 = 15 exactly; left 0
    QTest::newRow("smaller text") << QRect(0, 0, 30, 14) << 6 << QRect(0, 0, 14, 6);
}

void TstLayoutScaling::controlRectForTextHeight() {
    QFETCH(QRect, stored);
    QFETCH(int, textHeight);
    QFETCH(QRect, scaled);
    QCOMPARE(ScaledControlRect(stored, textHeight), scaled);
}

void TstLayoutScaling::ownFontForTextHeight_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("density");
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<int>("scaled");
    QTest::newRow("13 keeps it") << -33 << 96 << 13 << -33;
    // 24.75 pt -> 25; x 16/13 = 30.8 -> 31; 31 pt at 96 = 41.3 px -> 41
    QTest::newRow("16 at 96") << -33 << 96 << 16 << -41;
    // 16.5 pt -> 17 (half away); x 20/13 = 26.2 -> 26; 26 pt at 144 = 52 px
    QTest::newRow("20 at 144") << -33 << 144 << 20 << -52;
    // 12 pt; x 16/13 = 14.8 -> 15; 15 pt at 96 = 20 px
    QTest::newRow("-16 at 96, 16") << -16 << 96 << 16 << -20;
}

void TstLayoutScaling::ownFontForTextHeight() {
    QFETCH(int, height);
    QFETCH(int, density);
    QFETCH(int, textHeight);
    QFETCH(int, scaled);
    QCOMPARE(ScaledOwnFontHeight(height, density, textHeight), scaled);
}

void TstLayoutScaling::loadAtDesignDensityKeepsEverything() {
    const test::LayoutScreenPin pinned(96, 13);
    TForm form;
    const auto controls = LoadLayout(form, SampleLayout(), {});
    QCOMPARE(form.size(), QSize(427, 273));
    QCOMPARE(form.pos(), QPoint(130, 76));
    QCOMPARE(form.font().pixelSize(), 11);
    QCOMPARE(controls.at("Left")->geometry(), QRect(8, 208, 70, 40));
    QCOMPARE(controls.at("Right")->geometry(), QRect(352, 208, 65, 41));
    // Labels keep their stored size while the layout is read.
    QCOMPARE(controls.at("Hint")->geometry(), QRect(8, 58, 85, 114));
    QCOMPARE(controls.at("Hint")->font().pixelSize(), 16);
    QCOMPARE(controls.at("Banner")->geometry(), QRect(0, 0, 427, 42));
    QCOMPARE(form.TabOrderList(),
             (std::vector<QWidget*>{controls.at("Left"), controls.at("Right")}));
}

void TstLayoutScaling::loadScaledKeepsOuterSizeAndScrolls() {
    // 120 dpi: the window font becomes -14; a text height of 20 scales every control.
    const test::LayoutScreenPin pinned(120, 20);
    TForm form;
    const auto controls = LoadLayout(form, SampleLayout(), {});
    form.show();
    QCOMPARE(form.size(), QSize(427, 273));
    QCOMPARE(form.font().pixelSize(), 14);
    QCOMPARE(controls.at("Right")->geometry(), ScaledControlRect(QRect(352, 208, 65, 41), 20));
    QCOMPARE(controls.at("Left")->geometry(), QRect(12, 320, 108, 62));
    // Own fonts: -16 at 120 dpi is 9.6 -> 10 pt, x 20/13 -> 15 pt, 25 px.
    QCOMPARE(controls.at("Hint")->font().pixelSize(), 25);
    // The label with its own font fits its text again: wider font, same width, taller.
    auto* hint = static_cast<TLabel*>(controls.at("Hint"));
    QCOMPARE(hint->x(), 12);
    QCOMPARE(hint->width(), 131);
    QVERIFY(hint->height() > 0);
    QCOMPARE(hint->height(),
             QFontMetrics(hint->font())
                 .boundingRect(QRect(0, 0, 131, 10000),
                               Qt::TextWordWrap | Qt::TextShowMnemonic | Qt::TextExpandTabs,
                               hint->Caption())
                 .height());
    // What lies past the client area is reached by scrolling.
    QTRY_VERIFY(form.ScrollArea()->horizontalScrollBar()->isVisible());
    QTRY_VERIFY(form.ScrollArea()->verticalScrollBar()->isVisible());
    QVERIFY(form.ClientArea()->width() >= controls.at("Right")->geometry().right() + 1);
    QVERIFY(form.ClientArea()->height() >= controls.at("Right")->geometry().bottom() + 1);
    // The banner spans the client width.
    QCOMPARE(controls.at("Banner")->width(), form.ClientArea()->width());
}

void TstLayoutScaling::loadScaledWithinClientShowsNoScrollBars() {
    // A smaller text height shrinks the controls: nothing to scroll to.
    const test::LayoutScreenPin pinned(96, 11);
    TForm form;
    const auto controls = LoadLayout(form, SampleLayout(), {});
    form.show();
    QCOMPARE(form.size(), QSize(427, 273));
    QCOMPARE(controls.at("Left")->geometry(), ScaledControlRect(QRect(8, 208, 70, 40), 11));
    // The scroll area has laid out its bars once the window is on screen and the layout
    // requests are handled; its viewport then shows the bars' room, if any was taken.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(form.ScrollArea()->viewport()->size(), QSize(427, 273));
    QVERIFY(!form.ScrollArea()->horizontalScrollBar()->isVisible());
    QVERIFY(!form.ScrollArea()->verticalScrollBar()->isVisible());
    QCOMPARE(form.ClientArea()->size(), QSize(427, 273));
}

QTEST_MAIN(TstLayoutScaling)
#include "tst_layoutscaling.moc"
