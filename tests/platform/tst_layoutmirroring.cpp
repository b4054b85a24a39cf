// A window loaded mirrored (right to left) places each control across its client area from
// the right, and keeps it so from the right edge when the window grows or shrinks, with
// scroll bars once the controls no longer fit; a left-to-right window keeps them from the left.
#include "platform/controls/Button.h"
#include "platform/controls/Form.h"
#include "platform/controls/Label.h"
#include "platform/controls/LayoutLoader.h"
#include "tests/support/LayoutScreenPin.h"

#include <QScrollArea>
#include <QTest>

using namespace datora;

namespace {

TFormLayout Sample() {
    TFormLayout l;
    l.Name = "Sample";
    l.Caption = "Sample";
    l.Width = 248;
    l.Height = 123; // a client area of 240 x 100
    TControlLayout banner = ControlAt("TLabel", "Banner", 0, 0, 240, 20, "Banner");
    banner.Align = TAlign::Top;
    l.Controls = {banner, ControlAt("TButton", "Note", 8, 30, 60, 20, "&Note"),
                  ControlAt("TButton", "Ok", 150, 40, 70, 25, "&OK")};
    return l;
}

// Each control's distance from the client area's left and right edges.
struct Margins {
    int left;
    int right;
};
Margins MarginsOf(const QWidget& control) {
    return {control.x(), control.parentWidget()->width() - control.x() - control.width()};
}

} // namespace

class TstLayoutMirroring : public QObject {
    Q_OBJECT

private slots:
    void placesFollowTheDirection_data();
    void placesFollowTheDirection();
};

void TstLayoutMirroring::placesFollowTheDirection_data() {
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
}

void TstLayoutMirroring::placesFollowTheDirection() {
    QFETCH(bool, mirrored);
    const test::LayoutScreenPin screen;
    TForm form;
    form.setLayoutDirection(mirrored ? Qt::RightToLeft : Qt::LeftToRight);
    const auto controls = LoadLayout(form, Sample(), {});
    QWidget* note = controls.at("Note");
    QWidget* ok = controls.at("Ok");
    QWidget* banner = controls.at("Banner");
    QCOMPARE(form.ClientArea()->width(), 240);
    // As stored, or mirrored: the stored left margin becomes the right one.
    QCOMPARE(mirrored ? MarginsOf(*note).right : MarginsOf(*note).left, 8);
    QCOMPARE(mirrored ? MarginsOf(*ok).right : MarginsOf(*ok).left, 150);
    QCOMPARE(note->y(), 30);
    QCOMPARE(banner->geometry(), QRect(0, 0, 240, banner->height()));

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Wider: the controls stay where they are seen from.
    form.resize(form.width() + 60, form.height());
    QCOMPARE(form.ClientArea()->width(), 300);
    QCOMPARE(mirrored ? MarginsOf(*note).right : MarginsOf(*note).left, 8);
    QCOMPARE(mirrored ? MarginsOf(*ok).right : MarginsOf(*ok).left, 150);
    QCOMPARE(banner->width(), 300);

    // Narrower than the controls: scroll bars, every control whole inside the client area,
    // each still as far from its edge.
    form.resize(120, form.height());
    QVERIFY(form.ScrollArea() != nullptr);
    for (QWidget* control : {note, ok}) {
        QVERIFY2(control->x() >= 0, qPrintable(control->objectName()));
        QVERIFY2(control->geometry().right() < form.ClientArea()->width(),
                 qPrintable(control->objectName()));
    }
    QCOMPARE(mirrored ? MarginsOf(*note).right : MarginsOf(*note).left, 8);
    QCOMPARE(mirrored ? MarginsOf(*ok).right : MarginsOf(*ok).left, 150);

    // And back: as loaded.
    form.resize(240, form.height());
    QCOMPARE(form.ScrollArea(), nullptr);
    QCOMPARE(form.ClientArea()->width(), 240);
    QCOMPARE(mirrored ? MarginsOf(*note).right : MarginsOf(*note).left, 8);
    QCOMPARE(mirrored ? MarginsOf(*ok).right : MarginsOf(*ok).left, 150);
}

QTEST_MAIN(TstLayoutMirroring)
#include "tst_layoutmirroring.moc"
