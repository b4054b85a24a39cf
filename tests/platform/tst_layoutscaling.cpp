#include "platform/controls/Button.h"
#include "platform/controls/Form.h"
#include "platform/controls/Label.h"
#include "platform/controls/LayoutLoader.h"
#include "platform/controls/LayoutScaling.h"
#include "runtime/Exceptions.h"
#include "tests/support/LayoutScreenPin.h"
#include "tests/support/Windows.h"

#include <QAccessible>
#include <QApplication>
#include <QStyle>
#include <QTest>
#include <cmath>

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
    void clientSizeForTextHeight_data();
    void clientSizeForTextHeight();
    void ownFontForTextHeight_data();
    void ownFontForTextHeight();
    void loadAtDesignDensityKeepsEverything();
    void loadScaledGrowsTheWindowWithItsControls();
    void loadScaledPastTheScreenScrolls();
    void loadWithSmallerTextShrinksTheWindow();
    void scrollsOnlyWhileTheControlsDoNotFit_data();
    void scrollsOnlyWhileTheControlsDoNotFit();
    void textScaleToApply_data();
    void textScaleToApply();
    void loadWithTextScaleEnlargesTheWindowFont();
    void refitFollowsTheTextScale_data();
    void refitFollowsTheTextScale();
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

void TstLayoutScaling::clientSizeForTextHeight_data() {
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<QSize>("limit");
    QTest::addColumn<QSize>("scaled");
    const QSize client(427, 273);
    const QSize screen(1016, 741); // 1024 x 768 less the frame
    QTest::newRow("13 keeps it") << client << 13 << screen << client;
    QTest::newRow("13 keeps it on a smaller screen") << client << 13 << QSize(300, 200) << client;
    // 427 x 20 / 13 = 656.9, 273 x 20 / 13 = 420 exactly
    QTest::newRow("20") << client << 20 << screen << QSize(657, 420);
    QTest::newRow("26 doubles") << client << 26 << screen << QSize(854, 546);
    // 427 x 15 / 13 = 492.7, 315 exactly; the About window's 426 x 16 / 13 = 524.3, 336
    QTest::newRow("15") << client << 15 << screen << QSize(493, 315);
    QTest::newRow("16") << QSize(426, 273) << 16 << screen << QSize(524, 336);
    // 39: 1281 x 819, both past the screen
    QTest::newRow("39, bounded by the screen") << client << 39 << screen << screen;
    // 985.4 x 630: only the height is bounded
    QTest::newRow("30, a screen too low") << client << 30 << QSize(1016, 600) << QSize(985, 600);
    QTest::newRow("never below the stored size") << client << 20 << QSize(300, 200) << client;
    QTest::newRow("no screen: no bound") << client << 39 << QSize() << QSize(1281, 819);
    // 427 x 11 / 13 = 361.3, 273 x 11 / 13 = 231 exactly
    QTest::newRow("smaller text shrinks it") << client << 11 << screen << QSize(361, 231);
}

void TstLayoutScaling::clientSizeForTextHeight() {
    QFETCH(QSize, stored);
    QFETCH(int, textHeight);
    QFETCH(QSize, limit);
    QFETCH(QSize, scaled);
    QCOMPARE(ScaledClientSize(stored, textHeight, limit), scaled);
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

void TstLayoutScaling::loadScaledGrowsTheWindowWithItsControls() {
    // 120 dpi: the window font becomes -14; a text height of 20 scales every control, and the
    // window with them: 427 x 273 becomes 657 x 420, within the offscreen screen.
    const test::LayoutScreenPin pinned(120, 20);
    TForm form;
    const auto controls = LoadLayout(form, SampleLayout(), {});
    QVERIFY(form.screen()->availableGeometry().width() >= 665);
    form.show();
    QCOMPARE(form.size(), QSize(657, 420));
    QCOMPARE(form.pos(), QPoint(130, 76));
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
    // Every control is in view: nothing to scroll to, and no scroll bar once any would have
    // been laid out.
    QVERIFY(test::ExposedAndLaidOut(form));
    QCOMPARE(form.VisibleClientRect(), QRect(0, 0, 657, 420));
    QCOMPARE(test::ShownScrollBars(form), Qt::Orientations());
    QCOMPARE(form.ClientArea()->size(), QSize(657, 420));
    for (const auto& [name, control] : controls) {
        QVERIFY2(form.ClientArea()->rect().contains(control->geometry()), name.c_str());
    }
    // The banner spans the client width.
    QCOMPARE(controls.at("Banner")->width(), 657);
}

void TstLayoutScaling::loadScaledPastTheScreenScrolls() {
    // A text height of 40 would make the window 1314 x 840: it is bounded by the screen's
    // available area less the frame, and the rest is reached by scrolling.
    const test::LayoutScreenPin pinned(96, 40);
    TForm form;
    const auto controls = LoadLayout(form, SampleLayout(), {});
    const QSize available = form.screen()->availableGeometry().size();
    QVERIFY(available.width() < 1314 + 8 && available.height() < 840 + 27);
    form.show();
    QCOMPARE(form.size(),
             QSize(ClientWidthOf(available.width()), ClientHeightOf(available.height())));
    QTRY_COMPARE(test::ShownScrollBars(form), Qt::Horizontal | Qt::Vertical);
    const QRect right = controls.at("Right")->geometry();
    QCOMPARE(right, ScaledControlRect(QRect(352, 208, 65, 41), 40));
    QVERIFY(form.ClientArea()->width() >= right.right() + 1);
    QVERIFY(form.ClientArea()->height() >= right.bottom() + 1);
    QCOMPARE(controls.at("Banner")->width(), form.ClientArea()->width());
    // The bars take their room from the view.
    const int bar = form.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QCOMPARE(form.VisibleClientRect().size(), form.size() - QSize(bar, bar));
    // Tab scrolls each control it reaches into view.
    QVERIFY(test::ActivateAndWait(form));
    form.FocusFirst();
    for (const char* name : {"Right", "Left"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), controls.at(name));
        QVERIFY2(form.VisibleClientRect().contains(controls.at(name)->geometry()), name);
    }
}

void TstLayoutScaling::loadWithSmallerTextShrinksTheWindow() {
    // A smaller text height shrinks the controls and the window alike: 361 x 231.
    const test::LayoutScreenPin pinned(96, 11);
    TForm form;
    const auto controls = LoadLayout(form, SampleLayout(), {});
    form.show();
    QCOMPARE(form.size(), QSize(361, 231));
    QCOMPARE(controls.at("Left")->geometry(), ScaledControlRect(QRect(8, 208, 70, 40), 11));
    // No scroll bar once any would have been laid out, and all of the client area in view.
    QVERIFY(test::ExposedAndLaidOut(form));
    QCOMPARE(form.VisibleClientRect(), QRect(0, 0, 361, 231));
    QCOMPARE(test::ShownScrollBars(form), Qt::Orientations());
    QCOMPARE(form.ClientArea()->size(), QSize(361, 231));
    QCOMPARE(controls.at("Banner")->width(), 361);
}

void TstLayoutScaling::scrollsOnlyWhileTheControlsDoNotFit_data() {
    // The controls reach to 417 x 249 of the 427 x 273 window; a bar needed one way takes the
    // room the other way needs only when that is short too.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Qt::Orientations>("bars");
    QTest::newRow("narrower") << QSize(300, 273) << Qt::Orientations(Qt::Horizontal);
    QTest::newRow("lower") << QSize(440, 200) << Qt::Orientations(Qt::Vertical);
    QTest::newRow("lower, its bar then too wide")
        << QSize(427, 200) << (Qt::Horizontal | Qt::Vertical);
    QTest::newRow("smaller both ways") << QSize(300, 200) << (Qt::Horizontal | Qt::Vertical);
}

void TstLayoutScaling::scrollsOnlyWhileTheControlsDoNotFit() {
    // A window made smaller than its controls scrolls to them; made large enough again, it
    // shows, reads and takes the keyboard as it did at load.
    QFETCH(QSize, size);
    QFETCH(Qt::Orientations, bars);
    const test::LayoutScreenPin pinned(96, 13);
    TForm form;
    const auto controls = LoadLayout(form, SampleLayout(), {});
    QVERIFY(test::ActivateAndWait(form));
    QVERIFY(test::FocusAndWait(*controls.at("Right")));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(test::ShownScrollBars(form), Qt::Orientations());
    const QImage atLoad = form.grab().toImage();
    std::map<std::string, QRect> laidOut;
    for (const auto& [name, control] : controls) {
        laidOut[name] = control->geometry();
    }
    // A screen reader finds the controls right under the window's client area.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
    QAccessibleInterface* right = QAccessible::queryAccessibleInterface(controls.at("Right"));
    QVERIFY(window && right && right->parent());
    QCOMPARE(right->parent()->parent(), window);
    QCOMPARE(window->childCount(), 1);

    form.resize(size);
    QTRY_COMPARE(test::ShownScrollBars(form), bars);
    // The focus stays where it was, and the controls where they were in the client area.
    QCOMPARE(QApplication::focusWidget(), controls.at("Right"));
    for (const auto& [name, control] : controls) {
        if (name != "Banner") {
            QCOMPARE(control->geometry(), laidOut.at(name));
        }
    }
    QCOMPARE(controls.at("Banner")->width(), form.ClientArea()->width());
    QVERIFY(form.VisibleClientRect().width() < form.ClientArea()->width() ||
            form.VisibleClientRect().height() < form.ClientArea()->height());
    // Tab scrolls each control it reaches into view.
    for (const char* name : {"Left", "Right"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), controls.at(name));
        QVERIFY2(form.VisibleClientRect().contains(controls.at(name)->geometry()), name);
    }

    form.resize(427, 273);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(test::ShownScrollBars(form), Qt::Orientations());
    QCOMPARE(form.VisibleClientRect(), QRect(0, 0, 427, 273));
    QCOMPARE(form.ClientArea()->geometry(), QRect(0, 0, 427, 273));
    for (const auto& [name, control] : controls) {
        QCOMPARE(control->geometry(), laidOut.at(name));
    }
    QCOMPARE(QApplication::focusWidget(), controls.at("Right"));
    QCOMPARE(form.grab().toImage(), atLoad);
    QCOMPARE(right->parent()->parent(), window);
    QTRY_COMPARE(window->childCount(), 1);
    // Tab and Shift+Tab go on as before.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), controls.at("Left"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), controls.at("Right"));
}

void TstLayoutScaling::textScaleToApply_data() {
    QTest::addColumn<double>("textScale");
    QTest::addColumn<double>("densityFactor");
    QTest::addColumn<bool>("carried");
    QTest::addColumn<double>("applied");
    QTest::newRow("no scaling") << 1.0 << 1.0 << true << 1.0;
    QTest::newRow("X11 without Xft.dpi") << 1.5 << 1.0 << true << 1.5;
    QTest::newRow("X11, Xft.dpi 144 carries 1.5") << 1.5 << 1.5 << true << 1.0;
    QTest::newRow("X11, display scale 2, Xft.dpi 288") << 1.5 << 3.0 << true << 1.0;
    QTest::newRow("X11, Xft.dpi 145 rounded") << 1.5 << 145.0 / 96 << true << 1.0;
    QTest::newRow("X11, display scale 2 alone") << 1.25 << 2.0 << true << 1.25;
    QTest::newRow("X11, smaller text") << 0.8 << 0.8 << true << 1.0;
    QTest::newRow("X11, smaller text not carried") << 0.8 << 1.0 << true << 0.8;
    QTest::newRow("Wayland, display scale 1") << 1.5 << 1.0 << false << 1.5;
    QTest::newRow("Wayland, display scale 2") << 1.5 << 2.0 << false << 1.5;
    QTest::newRow("Wayland, factor that would carry on X11") << 1.5 << 1.5 << false << 1.5;
    QTest::newRow("below the range") << 0.2 << 1.0 << false << 1.0;
    QTest::newRow("above the range") << 9.0 << 1.0 << false << 1.0;
    QTest::newRow("not a number") << std::nan("") << 1.0 << true << 1.0;
    QTest::newRow("no density known") << 1.5 << 0.0 << true << 1.5;
}

void TstLayoutScaling::textScaleToApply() {
    QFETCH(double, textScale);
    QFETCH(double, densityFactor);
    QFETCH(bool, carried);
    QFETCH(double, applied);
    QCOMPARE(TextScaleToApply(textScale, densityFactor, carried), applied);
}

void TstLayoutScaling::loadWithTextScaleEnlargesTheWindowFont() {
    // The window font -11 at 1.5 is -16.5, a half away from zero: 17 pixels; its measured
    // text height then scales the controls as any other height does.
    const test::LayoutScreenPin pinned(96, std::nullopt);
    SetLayoutTextScale(1.5);
    TForm form;
    const auto controls = LoadLayout(form, SampleLayout(), {});
    SetLayoutTextScale(1.0);
    QCOMPARE(form.font().pixelSize(), 17);
    const int textHeight = QFontMetrics(form.font()).height();
    QVERIFY2(textHeight >= 19 && textHeight <= 20, qPrintable(QString::number(textHeight)));
    QCOMPARE(controls.at("Right")->geometry(),
             ScaledControlRect(QRect(352, 208, 65, 41), textHeight));
    QCOMPARE(form.size(), ScaledClientSize(QSize(427, 273), textHeight, QSize()));
    // Set back, the next window is as stored.
    TForm plain;
    LoadLayout(plain, SampleLayout(), {});
    QCOMPARE(plain.font().pixelSize(), 11);
}

namespace {

// What a window's fit to the screen consists of: its font and client size, each control's
// place and font.
QStringList FitOf(const TForm& form) {
    QStringList fit{QStringLiteral("window %1 px, %2 x %3")
                        .arg(form.font().pixelSize())
                        .arg(form.width())
                        .arg(form.height())};
    for (const QObject* child : form.ClientArea()->children()) {
        if (const auto* control = qobject_cast<const QWidget*>(child)) {
            const QRect r = control->geometry();
            fit << QStringLiteral("%1 %2,%3 %4 x %5, %6 px")
                       .arg(control->objectName())
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height())
                       .arg(control->font().pixelSize());
        }
    }
    return fit;
}

} // namespace

void TstLayoutScaling::refitFollowsTheTextScale_data() {
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("1 to 1.5") << 1.0 << 1.5 << false;
    QTest::newRow("1.5 back to 1") << 1.5 << 1.0 << false;
    QTest::newRow("1.25 to 2") << 1.25 << 2.0 << false;
    QTest::newRow("mirrored, 1 to 1.5") << 1.0 << 1.5 << true;
    QTest::newRow("mirrored, 2 to 1") << 2.0 << 1.0 << true;
    QTest::newRow("mirrored, 1 to 2") << 1.0 << 2.0 << true;
}

void TstLayoutScaling::refitFollowsTheTextScale() {
    // A window fitted again for a new text scaling is as one loaded with it, its place on the
    // screen kept; twice over changes nothing more.
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(bool, mirrored);
    const test::LayoutScreenPin pinned(96, std::nullopt);
    const auto load = [mirrored](TForm& form, double scale) {
        SetLayoutTextScale(scale);
        form.setLayoutDirection(mirrored ? Qt::RightToLeft : Qt::LeftToRight);
        return LoadLayout(form, SampleLayout(), {});
    };
    TForm running;
    load(running, from);
    const QStringList before = FitOf(running);
    const QPoint place(170, 90);
    running.move(place);
    SetLayoutTextScale(to);
    RefitLoadedLayouts();
    TForm fresh;
    load(fresh, to);
    SetLayoutTextScale(1.0);
    QCOMPARE(FitOf(running), FitOf(fresh));
    QVERIFY(FitOf(running) != before);
    QCOMPARE(running.pos(), place);
    // Scrolled where the fresh one is, and only there.
    QCOMPARE(running.ClientArea()->parentWidget() == &running,
             fresh.ClientArea()->parentWidget() == &fresh);
    const QStringList once = FitOf(running);
    SetLayoutTextScale(to);
    RefitLoadedLayouts();
    SetLayoutTextScale(1.0);
    QCOMPARE(FitOf(running), once);
}

QTEST_MAIN(TstLayoutScaling)
#include "tst_layoutscaling.moc"
