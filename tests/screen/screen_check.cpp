// The whole program on a real X server at another density, with Qt's own scaling and
// without it, and with a dark palette. With Qt's scaling on, Qt draws each logical pixel
// devicePixelRatio device pixels wide and the layout stays as stored; with it off, the
// layout is scaled at load and the windows grow with it, scrolling only past the screen.
// In every variant: no control's text is cut off, and the pictures are saved for a person.
#include "platform/controls/Colors.h"
#include "platform/controls/Layout.h"
#include "platform/controls/LayoutScaling.h"
#include "tests/app/AppTestSupport.h"

#include <QDir>
#include <QFontMetrics>
#include <QPalette>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

using namespace datora;
using namespace datora::test;

namespace {

QString Variant() {
    return QString::fromLocal8Bit(qgetenv("DATORA_SCREEN_VARIANT"));
}

// A picture of a window for a person to look at, in the build tree.
void SaveArtefact(QWidget& window, const QString& name) {
    QDir().mkpath("artefacts");
    window.grab().save("artefacts/" + name + "_" + Variant() + ".png");
}

QPalette DarkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    p.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    p.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    p.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::ButtonText, QColor(0xe0, 0xe0, 0xe0));
    p.setColor(QPalette::Highlight, QColor(0x3d, 0x7a, 0xd6));
    p.setColor(QPalette::HighlightedText, QColor(0xff, 0xff, 0xff));
    p.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    p.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    p.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x18));
    p.setColor(QPalette::Shadow, QColor(0x00, 0x00, 0x00));
    return p;
}

// A button's caption, without its "&", fits inside the button's frame.
void CheckButtonText(const TButton* button) {
    QString text = button->text();
    text.remove(QLatin1Char('&'));
    const QFontMetrics metrics(button->font());
    const int frame = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    QVERIFY2(metrics.horizontalAdvance(text) + frame <= button->width(),
             qPrintable(button->objectName()));
    QVERIFY2(metrics.height() <= button->height(), qPrintable(button->objectName()));
}

// A label's text, wrapped as drawn, fits inside the label.
void CheckLabelText(const TLabel* label) {
    const int flags =
        Qt::TextShowMnemonic | Qt::TextExpandTabs | (label->WordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed =
        QFontMetrics(label->font())
            .boundingRect(QRect(0, 0, label->width(), 100000), flags, label->Caption());
    QVERIFY2(needed.height() <= label->height(), qPrintable(label->objectName()));
    QVERIFY2(needed.width() <= label->width(), qPrintable(label->objectName()));
}

// Every cell text of the calendar fits its cell.
void CheckCalendarText(const TCalendar* calendar) {
    const QFontMetrics metrics(calendar->font());
    const QRect cell = calendar->CellRect(0, 0);
    for (int row = 0; row < calendar->RowCount(); ++row) {
        for (int col = 0; col < calendar->ColCount(); ++col) {
            const QString text = QString::fromStdString(calendar->CellText(col, row));
            QVERIFY2(metrics.horizontalAdvance(text) <= cell.width() &&
                         metrics.height() <= cell.height() + 2,
                     qPrintable(text));
        }
    }
}

// Every control of the window lies inside its client area, which shows all of it.
void CheckAllInView(TForm& form) {
    // No scroll bar once any would have been laid out, and all of the client area in view.
    QVERIFY(ExposedAndLaidOut(form));
    QCOMPARE(form.VisibleClientRect(), QRect(QPoint(0, 0), form.size()));
    QVERIFY2(ShownScrollBars(form) == Qt::Orientations(), qPrintable(form.objectName()));
    QCOMPARE(form.ClientArea()->size(), form.size());
    const QRect client = form.ClientArea()->rect();
    for (const QWidget* control :
         form.ClientArea()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QVERIFY2(client.contains(control->geometry()), qPrintable(control->objectName()));
    }
}

} // namespace

class ScreenCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void mainWindowAtTheScreensDensity();
    void nothingIsCutOff();
    void darkPaletteIsFollowed();

private:
    std::unique_ptr<ProgramFixture> program_;
};

void ScreenCheck::initTestCase() {
    if (Variant() == "dark") {
        QApplication::setPalette(DarkPalette());
    }
    program_ = std::make_unique<ProgramFixture>();
    QVERIFY(QTest::qWaitForWindowExposed(&program_->Main()));
    program_->About().Show();
    QVERIFY(QTest::qWaitForWindowExposed(&program_->About()));
    QTest::qWait(100);
    SaveArtefact(program_->Main(), "main");
    SaveArtefact(program_->About(), "about");
}

void ScreenCheck::mainWindowAtTheScreensDensity() {
    TMainScreen& main = program_->Main();
    const QScreen* screen = main.screen();
    QVERIFY(screen);
    const QString variant = Variant();
    if (!variant.endsWith("_unscaled")) {
        // Qt's scaling keeps the logical density at 96: the layout stays as stored.
        const qreal ratio = variant == "scale2"   ? 2.0
                            : variant == "dpi120" ? 1.25
                            : variant == "dpi144" ? 1.5
                            : variant == "dpi192" ? 2.0
                                                  : 1.0;
        QCOMPARE(main.devicePixelRatio(), ratio);
        QCOMPARE(qRound(screen->logicalDotsPerInch()), 96);
        QCOMPARE(main.size(), QSize(427, 273));
        QCOMPARE(main.Calendar1->geometry(), QRect(112, 56, 225, 113));
        QCOMPARE(main.Button1->geometry(), QRect(352, 168, 65, 33));
        QCOMPARE(main.font().pixelSize(), 11);
        QCOMPARE(ShownScrollBars(main), Qt::Orientations());
        // The calendar is drawn in device pixels.
        const QPixmap calendar = main.Calendar1->grab();
        QCOMPARE(calendar.size(), QSize(qRound(225 * ratio), qRound(113 * ratio)));
        return;
    }
    // Qt's scaling off: the layout is scaled at load, and the window with it.
    const int density = variant.mid(3, variant.indexOf('_') - 3).toInt();
    QCOMPARE(main.devicePixelRatio(), 1.0);
    QCOMPARE(qRound(screen->logicalDotsPerInch()), density);
    QCOMPARE(main.font().pixelSize(), RoundHalfAway(11.0 * density / 96));
    const int h = QFontMetrics(main.font()).height();
    QVERIFY(h > 13);
    const QSize available = screen->availableGeometry().size();
    const QSize limit(ClientWidthOf(available.width()), ClientHeightOf(available.height()));
    const QSize grown(RoundHalfAway(427.0 * h / 13), RoundHalfAway(273.0 * h / 13));
    QCOMPARE(main.size(), grown.boundedTo(limit));
    QCOMPARE(main.Calendar1->geometry(), ScaledControlRect(QRect(112, 56, 225, 113), h));
    QCOMPARE(main.Aboutbtn->geometry(), ScaledControlRect(QRect(352, 208, 65, 41), h));
    // On the 1024 x 768 screen the window fits up to 192 dpi; at 288 it would not.
    QCOMPARE(grown.boundedTo(limit) == grown, density <= 192);
    if (grown.boundedTo(limit) == grown) {
        // Every control of both windows is in view, with no scroll bars.
        CheckAllInView(main);
        CheckAllInView(program_->About());
        return;
    }
    // Only a window that would be larger than the screen scrolls to the rest, with bars shown.
    QScrollArea* scroll = main.ScrollArea();
    QVERIFY(scroll);
    QTRY_COMPARE(ShownScrollBars(main), Qt::Horizontal | Qt::Vertical);
    // Shift+Tab from the last control scrolls the button it reaches into view.
    scroll->horizontalScrollBar()->setValue(0);
    scroll->verticalScrollBar()->setValue(0);
    QVERIFY(!main.VisibleClientRect().intersects(main.Aboutbtn->geometry()));
    QVERIFY(ActivateAndWait(main));
    main.Button1->setFocus();
    QTest::keyClick(main.Button1, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), main.Aboutbtn);
    QVERIFY(main.VisibleClientRect().intersects(main.Aboutbtn->geometry()));
    SaveArtefact(main, "main_scrolled");
}

void ScreenCheck::nothingIsCutOff() {
    TMainScreen& main = program_->Main();
    TAboutfm& about = program_->About();
    for (const TButton* button : {main.PrevYearBtn, main.PrevMonthBtn, main.NBextYearBtn,
                                  main.NextMonthBtn, main.Aboutbtn, main.Button1, about.Button1}) {
        CheckButtonText(button);
    }
    for (const TLabel* label : {about.NameLabel, about.WhatLabel, about.HowLabel}) {
        CheckLabelText(label);
    }
    CheckLabelText(main.Label2);
    CheckCalendarText(main.Calendar1);
    // The banner's text fits across the window.
    QVERIFY(QFontMetrics(main.Titltelbl->font()).horizontalAdvance(main.Titltelbl->Caption()) <=
            main.Titltelbl->width());
}

void ScreenCheck::darkPaletteIsFollowed() {
    if (Variant() != "dark") {
        QSKIP("only with the dark palette");
    }
    TMainScreen& main = program_->Main();
    const QImage window = main.grab().toImage();
    // System colours follow the palette: the window face and the calendar's cells.
    QCOMPARE(QColor(window.pixel(100, 190)), QColor(0x35, 0x35, 0x35));
    const QImage calendar = main.Calendar1->grab().toImage();
    const QRect cell = main.Calendar1->CellRect(0, 6);
    QCOMPARE(QColor(calendar.pixel(cell.left() + 3, cell.top() + 2)), QColor(0x1e, 0x1e, 0x1e));
    // The colours the layout fixes stay: the pale green banner, the silver About window.
    QCOMPARE(QColor(window.pixel(2, 2)), QColor(188, 226, 173));
    QCOMPARE(QColor(program_->About().grab().toImage().pixel(420, 5)), QColor(192, 192, 192));
    // The About window's own text is black on its silver, readable in either theme.
    QCOMPARE(program_->About().HowLabel->FontColor(), clBlack);
}

QTEST_MAIN(ScreenCheck)
#include "screen_check.moc"
