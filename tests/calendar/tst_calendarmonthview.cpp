// The month grid of the calendar: where each day falls, the header, the veto, the cell
// size, and what the painted control looks like.

#include "platform/controls/Canvas.h"
#include "platform/controls/Colors.h"
#include "tests/calendar/CalendarTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <climits>
#include <cmath>
#include <optional>

using namespace datora;
using namespace datora::test;

namespace {

// The colour of a pixel of the calendar, given in client coordinates.
QColor ClientPixel(const TCalendar& calendar, const QImage& image, QPoint client) {
    // The scale step matters on high-density screens: the grabbed image holds physical pixels
    // while the widget counts logical ones. With a ratio of 2, widget point (10, 4) is read at
    // image pixel (20, 8).
    const QPoint widget = calendar.ClientToWidget(client);
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(widget.x() * ratio), int(widget.y() * ratio));
}

QImage Grab(TCalendar& calendar) {
    // The fixed format matters because QImage's equality operator treats images of different
    // formats as unequal, and ReferenceCell also builds its images in Format_RGB32.
    return calendar.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Cells repeat at a pitch of cell size plus one line, and the line follows its cell. With 30-pixel
// columns and a 1-pixel line, column 2 starts at x 62 and covers 62..91, and its line is at 92.
// Row 0 is the header.
QRect ClientCellRect(const TCalendar& calendar, int column, int row) {
    const int w = calendar.DefaultColWidth();
    const int h = calendar.DefaultRowHeight();
    const int line = calendar.GridLineWidth();
    return {column * (w + line), row * (h + line), w, h};
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Counting starts at construction, so paints already delivered are not included. The widget is
    // watched, not owned.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++count;
        }
        // Returning false passes the event on to the widget. Returning true would swallow the
        // paint that is being counted.
        return false;
    }
};

// The cell as the canvas draws text at (x, y) into it, for comparison with the painted cell.
QImage ReferenceCell(const QSize& size, const QFont& font, const QColor& brush, const QColor& ink,
                     int x, int y, const std::string& text) {
    // The whole image takes the brush colour first, so the pixels the text leaves alone already
    // match a painted cell's background.
    QImage image(size, QImage::Format_RGB32);
    image.fill(brush);
    QPainter painter(&image);
    TCanvas canvas(&painter);
    canvas.SetFont(font);
    canvas.SetFontColor(ink);
    canvas.SetBrushColor(brush);
    canvas.TextRect(QRect(QPoint(0, 0), size), x, y, text);
    return image;
}

// The cell's interior (its one-pixel edge may carry a bevel or the focus rectangle).
QImage Interior(const QImage& cell) {
    // A 30 x 14 cell shrinks to 28 x 12. A cell of 2 pixels or less in either direction would
    // leave nothing to compare, which is why textIsCentred insists on more than 2.
    return cell.copy(cell.rect().adjusted(1, 1, -1, -1));
}

} // namespace

// Tests of TCalendar as a month grid, driven through QtTest's private slots. A slot with a _data
// partner runs once per row of that partner's table, and init and cleanup surround each such run.
// Most tests set a date and a first weekday, then compare cell texts, coordinates and the current
// cell with hand-written values or test helpers; the painting tests grab the widget and compare
// pixels at client coordinates.
class TestCalendarMonthView : public QObject {
    Q_OBJECT

private slots:
    void init() { pin_.emplace(); }
    void cleanup();

    void layout_data();
    void layout();
    void cellsAndDaysMapBothWays_data();
    void cellsAndDaysMapBothWays();
    void headerReadsLocaleDayNames();
    void startOfWeek();
    void startOfWeekOutOfRangeIsRefused_data();
    void startOfWeekOutOfRangeIsRefused();
    void veto();
    void aDayTheMonthLacksHasNoCell();
    void resizeCells_data();
    void resizeCells();
    void sizeNotificationSetsCells();
    void stripAndGridLines_data();
    void stripAndGridLines();
    void cellColours();
    void textIsCentred_data();
    void textIsCentred();
    void tinyAndOddGeometryNeverFails_data();
    void tinyAndOddGeometryNeverFails();

private:
    // The test object lives through the whole run, so the pin is an optional: init makes a new one
    // for each run of a test and cleanup ends it, even when a failed check has returned early from
    // the test.
    std::optional<LocaleTextsPin> pin_;
};

// Windows still open are closed while the pin is in place, and the pin goes last, so whatever
// closing sets off still runs under it.
void TestCalendarMonthView::cleanup() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->close();
    }
    pin_.reset();
}

// The month offset is the day number that cell (0, 1) would hold if counting ran back before the
// 1st: 1 minus the column of day 1. June 2024 from Sunday has day 1 in column 6, so the offset is
// -5; September 2024 has it in column 0, so the offset is 1. The rows span that whole range.
void TestCalendarMonthView::layout_data() {
    QTest::addColumn<int>("date");
    QTest::addColumn<int>("startOfWeek");
    QTest::addColumn<int>("monthOffset");
    QTest::addColumn<TGridCoord>("firstDayCell");
    QTest::addColumn<TGridCoord>("lastDayCell");
    QTest::addColumn<QString>("firstHeader");

    // Known weekdays of the real calendar: 1 June 2024 Saturday, 1 March 2024 Friday,
    // 1 August 2020 Saturday, 1 September 2024 Sunday, 1 February 2015 Sunday,
    // 1 January 2023 Sunday, 1 December 9999 Wednesday, 1 January of year 1 Monday.
    QTest::newRow("June 2024") << Ymd(2024, 6, 30) << 0 << -5 << TGridCoord{6, 1}
                               << TGridCoord{0, 6} << "Sun";
    QTest::newRow("March 2024") << Ymd(2024, 3, 31) << 0 << -4 << TGridCoord{5, 1}
                                << TGridCoord{0, 6} << "Sun";
    // The longest layout: day 1 in column 6 and 31 days. The last day is 6 + 30 = 36 places after
    // cell (0, 1), which is column 1 of row 6.
    QTest::newRow("August 2020") << Ymd(2020, 8, 30) << 0 << -5 << TGridCoord{6, 1}
                                 << TGridCoord{1, 6} << "Sun";
    QTest::newRow("September 2024")
        << Ymd(2024, 9, 29) << 0 << 1 << TGridCoord{0, 1} << TGridCoord{1, 5} << "Sun";
    // The shortest layout: 28 days from column 0 fill rows 1 to 4 exactly, so the last day ends in
    // column 6 and rows 5 and 6 stay empty.
    QTest::newRow("February 2015")
        << Ymd(2015, 2, 14) << 0 << 1 << TGridCoord{0, 1} << TGridCoord{6, 4} << "Sun";
    QTest::newRow("September 2024 from Monday")
        << Ymd(2024, 9, 1) << 1 << -5 << TGridCoord{6, 1} << TGridCoord{0, 6} << "Mon";
    QTest::newRow("June 2024 from Wednesday")
        << Ymd(2024, 6, 12) << 3 << -2 << TGridCoord{3, 1} << TGridCoord{4, 5} << "Wed";
    QTest::newRow("January 2023 from Wednesday")
        << Ymd(2023, 1, 31) << 3 << -3 << TGridCoord{4, 1} << TGridCoord{6, 5} << "Wed";
    QTest::newRow("September 2024 from Saturday")
        << Ymd(2024, 9, 15) << 6 << 0 << TGridCoord{1, 1} << TGridCoord{2, 5} << "Sat";
    // The last month and, in the next row, the first month of the supported years check that
    // laying out a month does not depend on a valid date before or after it.
    QTest::newRow("December 9999")
        << Ymd(9999, 12, 31) << 0 << -2 << TGridCoord{3, 1} << TGridCoord{5, 5} << "Sun";
    QTest::newRow("January of year 1")
        << Ymd(1, 1, 1) << 0 << 0 << TGridCoord{1, 1} << TGridCoord{3, 5} << "Sun";
}

void TestCalendarMonthView::layout() {
    QFETCH(int, date);
    QFETCH(int, startOfWeek);
    QFETCH(int, monthOffset);
    QFETCH(TGridCoord, firstDayCell);
    QFETCH(TGridCoord, lastDayCell);
    QFETCH(QString, firstHeader);

    TCalendar calendar;
    calendar.SetStartOfWeek(static_cast<TDayOfWeek>(startOfWeek));
    calendar.SetSelectedDate(DateOf(date));

    QCOMPARE(calendar.MonthOffset(), monthOffset);
    QCOMPARE(calendar.CellText(firstDayCell.X, firstDayCell.Y), std::string("1"));
    // The length comes from a test helper, not from the calendar under test, so an error in the
    // control's own month length shows here.
    const int length = MonthLengthOf(YearOf(date), MonthOf(date));
    QCOMPARE(calendar.CellText(lastDayCell.X, lastDayCell.Y), std::to_string(length));
    QCOMPARE(QString::fromStdString(calendar.CellText(0, 0)), firstHeader);

    // Every cell, against the independent calendar: the cells before day 1 and after the
    // last day are empty.
    const auto names = LocaleTexts{}.ShortDayNames;
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            QCOMPARE(calendar.CellText(column, row),
                     ExpectedCellText(date, startOfWeek, column, row, names));
        }
    }
    // The current cell stands on the selected day.
    QCOMPARE((TGridCoord{calendar.Col(), calendar.Row()}), ExpectedCell(date, startOfWeek));
    QCOMPARE(calendar.CellText(calendar.Col(), calendar.Row()), std::to_string(DayOf(date)));
}

// The weekday and length of each month are written out as constants, so the expected mapping owes
// nothing to the control's date arithmetic. The rows mix century leap rules with different first
// weekdays.
void TestCalendarMonthView::cellsAndDaysMapBothWays_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("firstWeekday"); // of the 1st, 0 = Sunday
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("startOfWeek");

    // Known weekdays of the 1st and month lengths of the proleptic Gregorian calendar.
    QTest::newRow("January of year 1") << 1 << 1 << 1 << 31 << 0;
    QTest::newRow("October 1582") << 1582 << 10 << 5 << 31 << 1;
    QTest::newRow("February 1600, leap by 400") << 1600 << 2 << 2 << 29 << 0;
    QTest::newRow("February 1700, not leap by 100") << 1700 << 2 << 1 << 28 << 6;
    QTest::newRow("September 1752") << 1752 << 9 << 5 << 30 << 3;
    QTest::newRow("February 1900, not leap by 100") << 1900 << 2 << 4 << 28 << 4;
    QTest::newRow("January 2000, six rows") << 2000 << 1 << 6 << 31 << 0;
    QTest::newRow("February 2000, leap by 400") << 2000 << 2 << 2 << 29 << 2;
    QTest::newRow("February 2023, four full rows") << 2023 << 2 << 3 << 28 << 3;
    QTest::newRow("February 2024, leap by 4") << 2024 << 2 << 4 << 29 << 1;
    QTest::newRow("September 2024") << 2024 << 9 << 0 << 30 << 0;
    QTest::newRow("February 2100, not leap by 100") << 2100 << 2 << 1 << 28 << 1;
    QTest::newRow("December 9999") << 9999 << 12 << 3 << 31 << 5;
}

void TestCalendarMonthView::cellsAndDaysMapBothWays() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, firstWeekday);
    QFETCH(int, length);
    QFETCH(int, startOfWeek);

    TCalendar calendar;
    calendar.SetStartOfWeek(static_cast<TDayOfWeek>(startOfWeek));
    // Selecting the last day puts the current cell at the far end of the month, which the final
    // check compares with CellOfDay(length).
    calendar.SetSelectedDate(DateOf(Ymd(year, month, length)));

    // Day 1 stands in its weekday's column of the first week row; the others follow row by row.
    const int firstColumn = (firstWeekday - startOfWeek + 7) % 7;
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            // The index counts days after the 1st and is negative before it. For January 2000 from
            // Sunday, firstColumn is 6: cell (6, 1) gives 0, so day 1, and cell (1, 6) gives 35 +
            // 1 - 6 = 30, so day 31. Cell (2, 6) gives 31, which is not below the length, so it is
            // empty.
            const int index = (row - 1) * 7 + column - firstColumn;
            const int day = row > 0 && index >= 0 && index < length ? index + 1 : 0;
            QCOMPARE(calendar.DayOfCell(column, row), day);
            if (day != 0) {
                // The reverse mapping is checked on the same cell, so the two functions cannot
                // drift apart for a day the month has.
                QCOMPARE(calendar.CellOfDay(day), (TGridCoord{column, row}));
            }
        }
    }
    QCOMPARE(calendar.CellOfDay(1), (TGridCoord{firstColumn, 1}));
    // Places are counted from cell (0, 1). In January 2000, 6 + 31 - 1 = 36 gives column 36 % 7 =
    // 1 and row 36 / 7 + 1 = 6, where the added 1 skips the header row.
    const int last = firstColumn + length - 1;
    QCOMPARE(calendar.CellOfDay(length), (TGridCoord{last % 7, last / 7 + 1}));
    // Days the month does not have, and cells outside the grid.
    QCOMPARE(calendar.CellOfDay(0), TGridCoord{});
    // A day the month lacks yields the default coordinate, so callers must compare with
    // TGridCoord{} before using the result.
    QCOMPARE(calendar.CellOfDay(length + 1), TGridCoord{});
    QCOMPARE(calendar.CellOfDay(-1), TGridCoord{});
    QCOMPARE(calendar.DayOfCell(-1, 1), 0);
    // The column needs its own bounds check: the index formula alone would take (7, 1) for cell
    // (0, 2) and answer with a real day.
    QCOMPARE(calendar.DayOfCell(7, 1), 0);
    QCOMPARE(calendar.DayOfCell(firstColumn, 7), 0);
    // The current cell holds the selected day.
    QCOMPARE((TGridCoord{calendar.Col(), calendar.Row()}), calendar.CellOfDay(length));
}

void TestCalendarMonthView::headerReadsLocaleDayNames() {
    // The array starts at Sunday whatever the first weekday is. With a start of 2, column 0 shows
    // entry 2, "Di", and column 5 wraps round to entry (5 + 2) % 7 = 0, "So".
    GlobalLocaleTexts().ShortDayNames = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    TCalendar calendar;
    calendar.SetStartOfWeek(2);
    const std::array<std::string, 7> expected{"Di", "Mi", "Do", "Fr", "Sa", "So", "Mo"};
    for (int column = 0; column < 7; ++column) {
        QCOMPARE(calendar.CellText(column, 0), expected[std::size_t(column)]);
    }
    // The names are read when a cell needs them, not kept.
    GlobalLocaleTexts().ShortDayNames[2] = "Dienstag";
    QCOMPARE(calendar.CellText(0, 0), std::string("Dienstag"));
}

void TestCalendarMonthView::startOfWeek() {
    CalendarHost host;
    ProbeCalendar& calendar = *host.calendar;
    calendar.SetSelectedDate(DateOf(Ymd(2024, 6, 12)));
    QStringList events;
    RecordEvents(calendar, events);
    QCOMPARE((TGridCoord{calendar.Col(), calendar.Row()}), (TGridCoord{3, 3}));

    // The earlier date selection may have refreshed the calendar, so the counter restarts. Setting
    // the first weekday it already has must then cause no refresh.
    calendar.refreshCount = 0;
    calendar.SetStartOfWeek(0);
    QCOMPARE(calendar.refreshCount, 0);

    // The user may not move the current cell, but the new layout does.
    calendar.ReadOnly = true;
    // Paints still waiting are delivered before the counter is attached; otherwise one of them
    // could pass for the repaint that the new first weekday must cause.
    QCoreApplication::processEvents();
    PaintCounter paints(&calendar);
    calendar.SetStartOfWeek(1);
    QCOMPARE(calendar.StartOfWeek(), TDayOfWeek{1});
    QCOMPARE(calendar.refreshCount, 1);
    // From Monday, 1 June 2024 moves from column 6 to column 5, so the offset becomes 1 - 5 = -4.
    // The 12th lies 5 + 11 = 16 places on, in column 2 of row 3, one column left of its old cell.
    QCOMPARE(calendar.MonthOffset(), -4);
    QCOMPARE((TGridCoord{calendar.Col(), calendar.Row()}), (TGridCoord{2, 3}));
    QCOMPARE(calendar.CellText(0, 0), std::string("Mon"));
    QCOMPARE(YmdOf(calendar.SelectedDate()), Ymd(2024, 6, 12));
    QVERIFY(!calendar.Updating());
    // A change of layout is not a change of date, so the listeners attached by RecordEvents must
    // hear nothing.
    QVERIFY(events.isEmpty());
    // The repaint may arrive later through the event loop, so the check polls. It must come before
    // Grab, which makes the widget paint and would raise the count by itself.
    QTRY_VERIFY(paints.count > 0);

    // The highlight is painted on the new cell.
    const QImage image = Grab(calendar);
    const QColor highlight = ColorToQColor(clHighlight, calendar);
    QCOMPARE(ClientPixel(calendar, image, ClientCellRect(calendar, 2, 3).topLeft() + QPoint(3, 3)),
             highlight);
    // The old cell (3, 3) now holds the 13th and must have lost the highlight. The sample sits 3
    // pixels inside the corner, clear of the cell's edge.
    QVERIFY(ClientPixel(calendar, image, ClientCellRect(calendar, 3, 3).topLeft() + QPoint(3, 3)) !=
            highlight);
}

void TestCalendarMonthView::startOfWeekOutOfRangeIsRefused_data() {
    QTest::addColumn<int>("value");
    QTest::newRow("7") << 7;
    QTest::newRow("8") << 8;
    QTest::newRow("255") << 255;
}

void TestCalendarMonthView::startOfWeekOutOfRangeIsRefused() {
    QFETCH(int, value);
    ProbeCalendar calendar;
    calendar.SetSelectedDate(DateOf(Ymd(2024, 6, 30)));
    // Starting from 4 rather than the default tells a refusal apart from a fall back to Sunday: a
    // refused value must leave Thursday in column 0.
    calendar.SetStartOfWeek(4);
    calendar.refreshCount = 0;

    calendar.SetStartOfWeek(static_cast<TDayOfWeek>(value));

    QCOMPARE(calendar.StartOfWeek(), TDayOfWeek{4});
    QCOMPARE(calendar.refreshCount, 0);
    QCOMPARE(calendar.CellText(0, 0), std::string("Thu"));
    QCOMPARE((TGridCoord{calendar.Col(), calendar.Row()}), ExpectedCell(Ymd(2024, 6, 30), 4));
}

void TestCalendarMonthView::aDayTheMonthLacksHasNoCell() {
    // A calendar whose months all end on the 28th.
    class ShortMonths : public TCalendar {
    public:
        // The override shortens the month for the control while the dates passed in stay real,
        // which gives a selected day that the grid cannot place.
        int DaysPerMonth(int, int) const override { return 28; }
    };
    ShortMonths calendar;
    calendar.SetSelectedDate(DateOf(Ymd(2024, 6, 12)));
    const TGridCoord twelfth{calendar.Col(), calendar.Row()};
    QCOMPARE(twelfth, ExpectedCell(Ymd(2024, 6, 12), 0));
    // The 30th has no cell: the refresh leaves the current cell where it was.
    calendar.SetSelectedDate(DateOf(Ymd(2024, 6, 30)));
    QCOMPARE(calendar.CellOfDay(30), TGridCoord{});
    // In the real June 2024 this cell holds the 30th; with 28 days it must be empty.
    QCOMPARE(calendar.DayOfCell(0, 6), 0);
    QCOMPARE((TGridCoord{calendar.Col(), calendar.Row()}), twelfth);
    // The refresh that finds no cell must still clear its updating state, or the calendar would
    // stay marked as updating after the call.
    QVERIFY(!calendar.Updating());
}

void TestCalendarMonthView::veto() {
    ProbeCalendar calendar;
    calendar.SetSelectedDate(DateOf(Ymd(2024, 6, 12)));
    // A true answer means that the cell may be selected. The cells asked for lie on both sides of
    // each end of June: day 1 and the place before it, day 30 and the place after it.
    QVERIFY(calendar.AskVeto(6, 1));  // 1 June
    QVERIFY(calendar.AskVeto(0, 6));  // 30 June
    QVERIFY(!calendar.AskVeto(5, 1)); // before day 1
    QVERIFY(!calendar.AskVeto(1, 6)); // after the last day
    QVERIFY(!calendar.AskVeto(3, 0)); // a header cell holds no day
    calendar.ReadOnly = true;
    // This is the same cell that was accepted above, so the read-only state is the one thing that
    // can have changed the answer.
    QVERIFY(!calendar.AskVeto(6, 1));
    // Code still moves the current cell of a read-only calendar.
    calendar.NextMonth();
    // July 2024 starts on a Monday, in column 1, so the 12th is 1 + 11 = 12 places on: column 5 of
    // row 2. The current cell has to leave (3, 3) for this to hold.
    QCOMPARE((TGridCoord{calendar.Col(), calendar.Row()}), ExpectedCell(Ymd(2024, 7, 12), 0));
}

// Expected sizes are (client size - 6 x line width) / 7, the six lines being those between seven
// cells. For 221 x 109 with 1-pixel lines that is 215 / 7 = 30 and 103 / 7 = 14; the rest becomes
// the strip at the right and bottom.
void TestCalendarMonthView::resizeCells_data() {
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<int>("clientHeight");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<int>("cellWidth");
    QTest::addColumn<int>("cellHeight");

    QTest::newRow("221 x 109") << 221 << 109 << 1 << 30 << 14;
    QTest::newRow("320 x 120") << 320 << 120 << 1 << 44 << 16;
    QTest::newRow("remainder 6") << 223 << 111 << 1 << 31 << 15;
    QTest::newRow("12 x 12") << 12 << 12 << 1 << 0 << 0;
    // Signed division truncating toward zero: -1 / 7 is 0, -7 / 7 is -1, -18 / 7 is -2.
    QTest::newRow("5 x 5") << 5 << 5 << 1 << 0 << 0;
    QTest::newRow("0 x 0") << 0 << 0 << 1 << 0 << 0;
    // Here the width is (5 - 12) / 7 = -1 and the height (6 - 12) / 7 = 0. Negative sizes are kept
    // as they come out, not raised to zero.
    QTest::newRow("5 x 6, lines 2") << 5 << 6 << 2 << -1 << 0;
    QTest::newRow("0 x 1, lines 3") << 0 << 1 << 3 << -2 << -2;
    QTest::newRow("no lines") << 221 << 109 << 0 << 31 << 15;
    // A negative line width adds room: 221 + 6 = 227 gives 32, and 109 + 6 = 115 gives 16.
    QTest::newRow("negative lines") << 221 << 109 << -1 << 32 << 16;
    QTest::newRow("largest client") << 65535 << 65535 << 1 << 9361 << 9361;
    // Six times INT_MAX does not fit in 32 bits, so the expected values need a wider intermediate:
    // 100 - 12884901882 = -12884901782, and a seventh of that is -1840700254, which fits an int
    // again. The INT_MIN row does the same on the positive side.
    QTest::newRow("lines INT_MAX") << 100 << 0 << INT_MAX << -1840700254 << -1840700268;
    QTest::newRow("lines INT_MIN") << 0 << 65535 << INT_MIN << 1840700269 << 1840709631;
}

void TestCalendarMonthView::resizeCells() {
    QFETCH(int, clientWidth);
    QFETCH(int, clientHeight);
    QFETCH(int, lineWidth);
    QFETCH(int, cellWidth);
    QFETCH(int, cellHeight);

    TCalendar calendar;
    // The line width must be set first, because ResizeCells reads it while working out the cell
    // size.
    calendar.SetGridLineWidth(lineWidth);
    calendar.ResizeCells(static_cast<std::uint16_t>(clientWidth),
                         static_cast<std::uint16_t>(clientHeight));
    QCOMPARE(calendar.DefaultColWidth(), cellWidth);
    QCOMPARE(calendar.DefaultRowHeight(), cellHeight);
}

void TestCalendarMonthView::sizeNotificationSetsCells() {
    CalendarHost host(221, 109);
    TCalendar& calendar = *host.calendar;
    QCOMPARE(calendar.ClientWidth(), 221);
    QCOMPARE(calendar.ClientHeight(), 109);
    QCOMPARE(calendar.DefaultColWidth(), 30);
    QCOMPARE(calendar.DefaultRowHeight(), 14);

    // A new line width waits for the next size notification.
    calendar.SetGridLineWidth(2);
    // With the new width the present client would give (221 - 12) / 7 = 29, so 30 shows that the
    // cells have not been recomputed yet.
    QCOMPARE(calendar.DefaultColWidth(), 30);
    // The frame takes BorderWidth on both sides, so twice that is added to get the wanted client
    // size. The cells then become 339 / 7 = 48 wide and 164 / 7 = 23 high.
    const int border = 2 * calendar.BorderWidth();
    calendar.resize(351 + border, 176 + border);
    QCOMPARE(calendar.DefaultColWidth(), (351 - 12) / 7);
    QCOMPARE(calendar.DefaultRowHeight(), (176 - 12) / 7);
}

void TestCalendarMonthView::stripAndGridLines_data() {
    QTest::addColumn<int>("color");
    QTest::addColumn<QColor>("dayLines");

    QTest::newRow("window colour") << int(clWindow) << QColor(192, 192, 192);
    QTest::newRow("own colour") << int(RGBColor(250, 240, 100)) << QColor(192, 192, 192);
    // Silver lines would vanish on a silver background, so the control must switch to grey for
    // this colour.
    QTest::newRow("silver") << int(RGBColor(192, 192, 192)) << QColor(128, 128, 128);
}

void TestCalendarMonthView::stripAndGridLines() {
    QFETCH(int, color);
    QFETCH(QColor, dayLines);

    CalendarHost host(221, 109);
    TCalendar& calendar = *host.calendar;
    // The 29th stands in cell (0, 5), so the highlight stays off all the points sampled below.
    calendar.SetSelectedDate(DateOf(Ymd(2024, 9, 29)));
    calendar.SetColor(color);
    QCOMPARE(calendar.DefaultColWidth(), 30);
    QCOMPARE(calendar.DefaultRowHeight(), 14);
    const QImage image = Grab(calendar);
    const QColor fill = ColorToQColor(color, calendar);
    const QColor black(0, 0, 0);

    // 7 x 30 + 6 = 216: the line after the last column at x 216, then a strip 217..220.
    for (int x = 217; x <= 220; ++x) {
        for (int y : {3, 52, 100, 107}) {
            QCOMPARE(ClientPixel(calendar, image, {x, y}), fill);
        }
    }
    // The rows end like the columns: 7 x 14 + 6 = 104 is the line under the last row, and the
    // strip covers y 105..108. The point at x 219 lies in the corner where both strips meet.
    for (int y = 105; y <= 108; ++y) {
        for (int x : {3, 110, 200, 219}) {
            QCOMPARE(ClientPixel(calendar, image, {x, y}), fill);
        }
    }
    // Lines of the header band are black, lines of the day area silver (grey on silver).
    QCOMPARE(ClientPixel(calendar, image, {30, 7}), black);
    // Column 5 starts at 5 x 31 = 155 and is 30 wide, so its line is at x 185. In the same way the
    // line under week row 1 is at 15 + 14 = 29.
    QCOMPARE(ClientPixel(calendar, image, {185, 7}), black);
    QCOMPARE(ClientPixel(calendar, image, {15, 14}), black);
    QCOMPARE(ClientPixel(calendar, image, {200, 14}), black);
    QCOMPARE(ClientPixel(calendar, image, {30, 52}), dayLines);
    QCOMPARE(ClientPixel(calendar, image, {216, 52}), dayLines);
    QCOMPARE(ClientPixel(calendar, image, {15, 29}), dayLines);
    QCOMPARE(ClientPixel(calendar, image, {100, 104}), dayLines);
    // Week row 6 of September 2024 is empty: its cells show only the day colour.
    QCOMPARE(ClientPixel(calendar, image, {15, 97}), fill);
    // Row 6 covers y 90..103 and column 6 covers x 186..215, so this point is near the middle of
    // an empty cell, away from the lines.
    QCOMPARE(ClientPixel(calendar, image, {200, 97}), fill);
}

void TestCalendarMonthView::cellColours() {
    CalendarHost host(351, 176);
    TCalendar& calendar = *host.calendar;
    calendar.SetSelectedDate(DateOf(Ymd(2024, 6, 12)));
    // The sample is taken 5 pixels from the left edge at mid-height: inside the bevel or focus
    // rectangle, yet left of the centred text in cells that are 49 pixels wide.
    const auto sample = [&calendar](const QImage& image, int column, int row) {
        const QRect cell = ClientCellRect(calendar, column, row);
        return ClientPixel(calendar, image, {cell.left() + 5, cell.center().y()});
    };
    const QColor highlight = ColorToQColor(clHighlight, calendar);
    const QColor face = ColorToQColor(clBtnFace, calendar);
    const QColor window = ColorToQColor(clWindow, calendar);
    // If the palette gave two of these roles the same colour, the comparisons below could pass on
    // a wrongly coloured cell.
    QVERIFY(highlight != face && highlight != window);

    QVERIFY(calendar.hasFocus());
    QImage image = Grab(calendar);
    QCOMPARE(sample(image, 3, 0), face);
    QCOMPARE(sample(image, 3, 3), highlight);
    QCOMPARE(sample(image, 4, 3), window);
    QCOMPARE(sample(image, 0, 1), window); // empty cell

    // Also while another control has the focus.
    host.edit->setFocus();
    QTRY_VERIFY(host.edit->hasFocus());
    image = Grab(calendar);
    QCOMPARE(sample(image, 3, 3), highlight);
    QCOMPARE(sample(image, 4, 3), window);

    // The selected day's text is drawn in the highlight text colour.
    QFont font = calendar.font();
    // Without antialiasing a pixel is either background or ink, so the loop below can demand one
    // of two exact colours. Smoothed glyph edges would bring in blends of both.
    font.setStyleStrategy(QFont::NoAntialias);
    calendar.setFont(font);
    image = Grab(calendar);
    // Two pixels are cut from each side so that the cell's edge decoration is not taken for a
    // third colour.
    const QRect cell = ClientCellRect(calendar, 3, 3).adjusted(2, 2, -2, -2);
    const QColor ink = ColorToQColor(clHighlightText, calendar);
    int inkPixels = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor pixel = ClientPixel(calendar, image, {x, y});
            QVERIFY2(pixel == highlight || pixel == ink, qPrintable(pixel.name()));
            inkPixels += pixel == ink;
        }
    }
    // A cell painted without any text would pass the loop above, so some ink has to be found.
    QVERIFY(inkPixels > 0);
}

void TestCalendarMonthView::textIsCentred_data() {
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("widthExcess");
    QTest::addColumn<int>("heightExcess");

    // Excesses of the text over its cell: positive means the text is wider or taller.
    QTest::newRow("narrow text, even room") << "Sun" << -12 << -6;
    // Odd room is where rounding shows: 13 / 2 = 6.5 puts the text 6 pixels from the left, and 7 /
    // 2 = 3.5 puts it 3 from the top.
    QTest::newRow("narrow text, odd room") << "Sun" << -13 << -7;
    // Five pixels too wide gives -2.5, which truncates to -2; rounding down would give -3. One
    // pixel too wide, in the next row, gives -0.5 and so 0.
    QTest::newRow("five wider") << "WWWWWW" << 5 << 0;
    QTest::newRow("one wider and taller") << "WWWWWW" << 1 << 1;
    QTest::newRow("three taller") << "Mo" << -4 << 3;
}

void TestCalendarMonthView::textIsCentred() {
    QFETCH(QString, header);
    QFETCH(int, widthExcess);
    QFETCH(int, heightExcess);

    GlobalLocaleTexts().ShortDayNames[0] = header.toStdString();
    QFont font;
    // The same font object serves the measuring canvas, the calendar and the reference image. The
    // three must agree, or the pixel comparison means nothing.
    font.setPixelSize(13);
    font.setStyleStrategy(QFont::NoAntialias);
    TCanvas measure;
    measure.SetFont(font);
    const std::string text = header.toStdString();
    const int textWidth = measure.TextWidth(text);
    const int textHeight = measure.TextHeight(text);
    QVERIFY(textWidth > 0 && textHeight > 0);
    // The cell is sized from the measured text, not the other way round, so the wanted excess
    // holds whatever font the machine supplies.
    const int cellWidth = textWidth - widthExcess;
    const int cellHeight = textHeight - heightExcess;
    QVERIFY(cellWidth > 2 && cellHeight > 2);

    // Seven cells and six 1-pixel lines use up the client area with no remainder, so the division
    // in the control returns exactly these cell sizes.
    CalendarHost host(7 * cellWidth + 6, 7 * cellHeight + 6);
    TCalendar& calendar = *host.calendar;
    calendar.setFont(font);
    calendar.SetSelectedDate(DateOf(Ymd(2024, 9, 1)));
    QCOMPARE(calendar.DefaultColWidth(), cellWidth);
    QCOMPARE(calendar.DefaultRowHeight(), cellHeight);

    // Half the room, truncated toward zero: a text five pixels wider starts two pixels left.
    const int x = int(std::trunc(-widthExcess / 2.0));
    const int y = int(std::trunc(-heightExcess / 2.0));
    const QImage image = Grab(calendar);
    const QRect cell = ClientCellRect(calendar, 0, 0);
    const QPoint origin = calendar.ClientToWidget(cell.topLeft());
    const QImage painted = Interior(image.copy(QRect(origin, cell.size())));
    // Header cells are painted in FixedColor and day cells in Color, so the two references need
    // different brushes.
    const QColor face = ColorToQColor(calendar.FixedColor(), calendar);
    const QColor ink = ColorToQColor(calendar.FontColor(), calendar);
    const auto reference = [&](int dx, int dy) {
        return Interior(ReferenceCell(cell.size(), font, face, ink, dx, dy, text));
    };
    QCOMPARE(painted, reference(x, y));
    // The comparison tells a pixel's difference apart.
    QVERIFY(painted != reference(x - 1, y));
    // Were the text clipped away or drawn in the background colour, shifted references would match
    // too; these two checks rule that out.
    QVERIFY(painted != reference(x, y - 1));

    // A day cell (1 September, not the current cell after a move) centres likewise.
    calendar.SetSelectedDate(DateOf(Ymd(2024, 9, 2)));
    const QImage day = Interior(Grab(calendar).copy(
        QRect(calendar.ClientToWidget(ClientCellRect(calendar, 0, 1).topLeft()), cell.size())));
    // Integer division also truncates toward zero, so this agrees with the trunc form used for the
    // height.
    const int dayX = (cellWidth - measure.TextWidth("1")) / 2;
    const int dayY = int(std::trunc((cellHeight - measure.TextHeight("1")) / 2.0));
    const QColor window = ColorToQColor(calendar.Color(), calendar);
    QCOMPARE(day, Interior(ReferenceCell(cell.size(), font, window, ink, dayX, dayY, "1")));
}

void TestCalendarMonthView::tinyAndOddGeometryNeverFails_data() {
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<int>("clientHeight");
    QTest::addColumn<int>("lineWidth");

    QTest::newRow("0 x 0") << 0 << 0 << 1;
    QTest::newRow("5 x 5") << 5 << 5 << 1;
    QTest::newRow("12 x 12") << 12 << 12 << 1;
    QTest::newRow("20 x 10, lines 3") << 20 << 10 << 3;
    QTest::newRow("221 x 109, lines -1") << 221 << 109 << -1;
    // Here the cells are 461 / 7 = 65 by 349 / 7 = 49 but repeat every 25 by 9 pixels, so they
    // overlap. With lines of 40 the sizes turn negative instead: -19 / 7 = -2 and -131 / 7 = -18.
    QTest::newRow("221 x 109, lines -40") << 221 << 109 << -40;
    QTest::newRow("221 x 109, lines 40") << 221 << 109 << 40;
}

void TestCalendarMonthView::tinyAndOddGeometryNeverFails() {
    QFETCH(int, clientWidth);
    QFETCH(int, clientHeight);
    QFETCH(int, lineWidth);

    // The capture is declared before the host, so it is destroyed after it and covers the
    // calendar's whole life.
    ExceptionCapture errors;
    CalendarHost host;
    TCalendar& calendar = *host.calendar;
    calendar.SetSelectedDate(DateOf(Ymd(2024, 6, 12)));
    // The line width comes before the resize because the cells pick it up at the next size
    // notification.
    calendar.SetGridLineWidth(lineWidth);
    const int border = 2 * calendar.BorderWidth();
    calendar.resize(clientWidth + border, clientHeight + border);
    QCOMPARE(calendar.ClientWidth(), clientWidth);

    QImage image = Grab(calendar);
    QCOMPARE(image.size(), calendar.size() * image.devicePixelRatio());
    // The keys and clicks may move the day or even the month, so the final checks name no date;
    // they require that the current cell and Day() agree.
    for (int key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown, Qt::Key_Home}) {
        QTest::keyClick(&calendar, Qt::Key(key));
    }
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.ClientToWidget({1, 1}));
    // The click lands on the widget's last column of pixels in its top row, given in widget
    // coordinates, so with a border it falls outside the client area.
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, QPoint(calendar.width() - 1, 0));
    image = Grab(calendar);
    // Work still queued by the input runs now, so that an error it raises is captured before the
    // messages are checked.
    QCoreApplication::processEvents();

    QVERIFY2(errors.messages.isEmpty(), qPrintable(errors.messages.join("; ")));
    // Whatever moved, the current cell is a day of the selected month.
    QVERIFY(!calendar.CellText(calendar.Col(), calendar.Row()).empty());
    QCOMPARE(calendar.CellText(calendar.Col(), calendar.Row()), std::to_string(calendar.Day()));
}

// The macro supplies main with a QApplication, which widgets need. The moc file is included after
// it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestCalendarMonthView)
#include "tst_calendarmonthview.moc"
