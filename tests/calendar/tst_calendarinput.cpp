// Choosing a day with the mouse and the keyboard, through real events on a shown calendar.

#include "platform/controls/Colors.h"
#include "tests/calendar/CalendarTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWindow>
#include <optional>

using namespace datora;
using namespace datora::test;

namespace {

// June 2024: 1 June is a Saturday, so day d stands in cell ((d + 5) mod 7, (d + 5) div 7 + 1).
constexpr int kJune12 = 20240612;

// The highlighted cell, which runs ahead of SelectedDate while a drag is under way. Tests compare
// the two separately for that reason.
TGridCoord Current(const TCalendar& calendar) {
    return {calendar.Col(), calendar.Row()};
}

// Keeps the order in which the cells were asked for and drops the refused ones. Passing the size
// of asks at some moment as from leaves out what was asked earlier, such as the cell of the
// initial press.
std::vector<TGridCoord> Accepted(const ProbeCalendar& calendar, std::size_t from) {
    std::vector<TGridCoord> cells;
    for (std::size_t i = from; i < calendar.asks.size(); ++i) {
        if (calendar.asks[i].accepted) {
            cells.push_back(calendar.asks[i].cell);
        }
    }
    return cells;
}

// Counts over the whole record, not from a starting point. Each match adds true, which is 1.
int Refused(const ProbeCalendar& calendar, TGridCoord cell) {
    int count = 0;
    for (const auto& ask : calendar.asks) {
        count += !ask.accepted && ask.cell == cell;
    }
    return count;
}

} // namespace

// A row runs init(), then Host(), then its events, then cleanup(). Host() has to come before any
// pointer helper, because calendar_ is null and host_ is empty until then.
class TestCalendarInput : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void click_data();
    void click();
    void drag_data();
    void drag();
    void timerStepsTowardPointer_data();
    void timerStepsTowardPointer();
    void doubleClick();
    void dragAcrossFocusChange();
    void cancelledDrag_data();
    void cancelledDrag();
    void deletedDuringDrag();
    void keys_data();
    void keys();
    void tabLeavesCalendar();

private:
    // The calendar on 12 June 2024, recording its events from then on.
    void Host(int ymd = kJune12);
    // Pointer events through the host window, routed by Qt as a real pointer's are.
    void Press(int column, int row);
    void MoveTo(int column, int row);
    void Release(int column, int row);
    QPoint InWindow(int column, int row) const;

    std::optional<LocaleTextsPin> pin_;
    std::optional<ExceptionCapture> errors_;
    std::optional<CalendarHost> host_;
    // Borrowed from host_ and valid only while the host's calendar lives, so it is set to null
    // whenever that calendar goes.
    ProbeCalendar* calendar_ = nullptr;
    // Entries such as "click:12" and "change:20" carry the day selected at that moment. A click is
    // reported before the new date is taken over, so it still shows the old day.
    QStringList events_;
};

void TestCalendarInput::init() {
    pin_.emplace();
    errors_.emplace();
}

void TestCalendarInput::cleanup() {
    if (errors_) {
        // An exception captured during the test fails it here, even if its own checks passed. A
        // test that provokes one on purpose must empty the list itself.
        QVERIFY2(errors_->messages.isEmpty(), qPrintable(errors_->messages.join("; ")));
    }
    // The widgets go first, while the error capture and the pin are still in place, so an
    // exception raised during closing would still be captured. The pin is dropped last, in reverse
    // order of creation.
    host_.reset();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->close();
    }
    calendar_ = nullptr;
    events_.clear();
    errors_.reset();
    pin_.reset();
}

void TestCalendarInput::Host(int ymd) {
    // Cells of 30 by 14 pixels with one-pixel lines repeat every 31 and 15 pixels. Seven of each
    // take 217 by 105, which leaves a narrow strip at the right and bottom for the clicks beside
    // the cells.
    host_.emplace(221, 109);
    calendar_ = host_->calendar;
    QCOMPARE(calendar_->DefaultColWidth(), 30);
    QCOMPARE(calendar_->DefaultRowHeight(), 14);
    calendar_->SetSelectedDate(DateOf(ymd));
    // Recording starts after the date is set, so the change made by the setup does not show up in
    // events_.
    RecordEvents(*calendar_, events_);
    QVERIFY(calendar_->hasFocus());
}

// The pointer helpers send to the window and not to the calendar, so the cell centre has to be
// translated into window coordinates.
QPoint TestCalendarInput::InWindow(int column, int row) const {
    return calendar_->mapTo(host_->window.get(), CellCentre(*calendar_, column, row));
}

// Sending to the native window lets Qt choose the receiver, which respects a mouse grab or a modal
// block. Calling QTest with the widget itself would deliver straight to the calendar and bypass
// both.
void TestCalendarInput::Press(int column, int row) {
    QTest::mousePress(host_->window->windowHandle(), Qt::LeftButton, {}, InWindow(column, row));
}

void TestCalendarInput::MoveTo(int column, int row) {
    QTest::mouseMove(host_->window->windowHandle(), InWindow(column, row));
}

void TestCalendarInput::Release(int column, int row) {
    QTest::mouseRelease(host_->window->windowHandle(), Qt::LeftButton, {}, InWindow(column, row));
}

void TestCalendarInput::click_data() {
    QTest::addColumn<QPoint>("client");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<TGridCoord>("afterPress");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("date");

    // Client coordinates of a cell's middle: for (4, 4) that is 4 * 31 + 15 = 139 and 4 * 15 + 7 =
    // 67.
    const auto centre = [](int column, int row) { return QPoint(column * 31 + 15, row * 15 + 7); };
    const int left = Qt::LeftButton;
    const QStringList clickOnly{"click:12"};
    QTest::newRow("another day") << centre(4, 4) << left << false << TGridCoord{4, 4}
                                 << QStringList{"click:12", "change:20"} << 20240620;
    // The point (61, 44) is the last pixel of the cell's 31 by 15 step, on the grid lines to its
    // right and below it. Those lines count as part of cell (1, 2), which is 3 June.
    QTest::newRow("another day, on its line")
        << QPoint(1 * 31 + 30, 2 * 15 + 14) << left << false << TGridCoord{1, 2}
        << QStringList{"click:12", "change:3"} << 20240603;
    QTest::newRow("selected day") << centre(3, 3) << left << false << TGridCoord{3, 3} << clickOnly
                                  << kJune12;
    QTest::newRow("empty cell before day 1")
        << centre(0, 1) << left << false << TGridCoord{3, 3} << clickOnly << kJune12;
    QTest::newRow("empty cell after the last day")
        << centre(3, 6) << left << false << TGridCoord{3, 3} << clickOnly << kJune12;
    QTest::newRow("header") << centre(2, 0) << left << false << TGridCoord{3, 3} << QStringList{}
                            << kJune12;
    // The header row covers y from 0 to 14 with its line included, so y = 14 is still header and
    // gives no click.
    QTest::newRow("line under the header") << QPoint(centre(2, 0).x(), 14) << left << false
                                           << TGridCoord{3, 3} << QStringList{} << kJune12;
    // The cells end at x = 216, so 218 lies beside them. The same goes for y = 106 in the next
    // row, as the cells end at y = 104.
    QTest::newRow("strip right") << QPoint(218, 52) << left << false << TGridCoord{3, 3}
                                 << QStringList{} << kJune12;
    QTest::newRow("strip below") << QPoint(100, 106) << left << false << TGridCoord{3, 3}
                                 << QStringList{} << kJune12;
    QTest::newRow("right button") << centre(4, 4) << int(Qt::RightButton) << false
                                  << TGridCoord{3, 3} << QStringList{} << kJune12;
    // Read-only blocks the move but not the click event, just as a press on an empty cell does.
    QTest::newRow("read-only, another day")
        << centre(4, 4) << left << true << TGridCoord{3, 3} << clickOnly << kJune12;
}

void TestCalendarInput::click() {
    QFETCH(QPoint, client);
    QFETCH(int, button);
    QFETCH(bool, readOnly);
    QFETCH(TGridCoord, afterPress);
    QFETCH(QStringList, events);
    QFETCH(int, date);

    Host();
    calendar_->ReadOnly = readOnly;
    // The calendar has the focus after Host(), so it is moved away first; otherwise the press
    // could not be seen to take it.
    host_->edit->setFocus();
    QTRY_VERIFY(host_->edit->hasFocus());

    const QPoint at = calendar_->ClientToWidget(client);
    QTest::mousePress(calendar_, Qt::MouseButton(button), {}, at);
    // Any press takes the focus; a day cell takes the highlight, the date waits.
    QVERIFY(calendar_->hasFocus());
    QCOMPARE(Current(*calendar_), afterPress);
    QCOMPARE(YmdOf(calendar_->SelectedDate()), kJune12);
    QVERIFY(events_.isEmpty());
    const QImage image = calendar_->grab().toImage();
    // A point 3 pixels inside the cell's corner, for (4, 4) at client (127, 63), shows the
    // background colour. The image is in device pixels, so the position is scaled by its pixel
    // ratio before it is read.
    const QPoint inCell = calendar_->ClientToWidget({afterPress.X * 31 + 3, afterPress.Y * 15 + 3});
    QCOMPARE(image.pixelColor(inCell * image.devicePixelRatio()), ColorToQColor(clHighlight, *calendar_));

    QTest::mouseRelease(calendar_, Qt::MouseButton(button), {}, at);
    QCOMPARE(events_, events);
    QCOMPARE(YmdOf(calendar_->SelectedDate()), date);
    QCOMPARE(Current(*calendar_), ExpectedCell(date, 0));
    // The flag survives exactly when the click left the date alone.
    QCOMPARE(calendar_->UseCurrentDate(), date == kJune12);
}

void TestCalendarInput::drag_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QList<TGridCoord>>("path");
    // Runs parallel to path: entry i is the cell that must be current once the pointer has reached
    // path[i]. Both lists need the same length.
    QTest::addColumn<QList<TGridCoord>>("cells");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("date");

    // From 12 June over 13, 20 and 26 June to an empty cell of week row 6.
    const QList<TGridCoord> path{{3, 3}, {4, 3}, {4, 4}, {3, 5}, {3, 6}};
    QTest::newRow("over days to an empty cell")
        << false << path << QList<TGridCoord>{{3, 3}, {4, 3}, {4, 4}, {3, 5}, {3, 5}}
        << QStringList{"click:12", "change:26"} << 20240626;
    // The highlight returns to the selected day before the release, so there is a click but no
    // change to report.
    QTest::newRow("back to the selected day")
        << false << QList<TGridCoord>{{3, 3}, {4, 3}, {3, 3}}
        << QList<TGridCoord>{{3, 3}, {4, 3}, {3, 3}} << QStringList{"click:12"} << kJune12;
    // Round brackets make a list of five equal cells, one for each point of path. Braces would be
    // read as a list of elements.
    QTest::newRow("read-only") << true << path << QList<TGridCoord>(5, TGridCoord{3, 3})
                               << QStringList{"click:12"} << kJune12;
}

void TestCalendarInput::drag() {
    QFETCH(bool, readOnly);
    QFETCH(QList<TGridCoord>, path);
    QFETCH(QList<TGridCoord>, cells);
    QFETCH(QStringList, events);
    QFETCH(int, date);

    Host();
    calendar_->ReadOnly = readOnly;
    QTest::mousePress(calendar_, Qt::LeftButton, {}, CellCentre(*calendar_, path[0].X, path[0].Y));
    QCOMPARE(Current(*calendar_), cells[0]);
    for (qsizetype i = 1; i < path.size(); ++i) {
        QTest::mouseMove(calendar_, CellCentre(*calendar_, path[i].X, path[i].Y));
        QCOMPARE(Current(*calendar_), cells[i]);
        // Nothing is reported while the button is down; click and change both wait for the
        // release.
        QVERIFY(events_.isEmpty());
    }
    QTest::mouseRelease(calendar_, Qt::LeftButton, {},
                        CellCentre(*calendar_, path.last().X, path.last().Y));
    QCOMPARE(events_, events);
    QCOMPARE(YmdOf(calendar_->SelectedDate()), date);
    QVERIFY(!calendar_->IsSelecting());
}

void TestCalendarInput::timerStepsTowardPointer_data() {
    QTest::addColumn<TGridCoord>("pressed");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QList<TGridCoord>>("steps");
    // An X of -1 marks a row in which the pointer's direction ends at the edge of the grid and no
    // refused step is expected.
    QTest::addColumn<TGridCoord>("refused");
    QTest::addColumn<int>("date");

    // Above the control from 19 June: 12 and 5 June; (3, 1) is empty and stays refused.
    QTest::newRow("up") << TGridCoord{3, 4} << QPoint(3 * 31 + 15, -4)
                        << QList<TGridCoord>{{3, 3}, {3, 2}} << TGridCoord{3, 1} << 20240605;
    // Over the header row from 20 June: 13 and 6 June, then the empty (4, 1).
    QTest::newRow("over the header")
        << TGridCoord{4, 4} << QPoint(4 * 31 + 15, 5) << QList<TGridCoord>{{4, 3}, {4, 2}}
        << TGridCoord{4, 1} << 20240606;
    // Right of the cells from 18 June: 19, 20, 21 and 22 June, which is in the last column.
    QTest::newRow("right") << TGridCoord{2, 4} << QPoint(7 * 31 + 40, 4 * 15 + 7)
                           << QList<TGridCoord>{{3, 4}, {4, 4}, {5, 4}, {6, 4}}
                           << TGridCoord{-1, -1} << 20240622;
    // Below and left from 12 June: diagonal steps to 18, 24 and 30 June in cell (0, 6).
    QTest::newRow("down and left")
        << TGridCoord{3, 3} << QPoint(-6, 7 * 15 + 30) << QList<TGridCoord>{{2, 4}, {1, 5}, {0, 6}}
        << TGridCoord{-1, -1} << 20240630;
}

void TestCalendarInput::timerStepsTowardPointer() {
    QFETCH(TGridCoord, pressed);
    QFETCH(QPoint, pointer);
    QFETCH(QList<TGridCoord>, steps);
    QFETCH(TGridCoord, refused);
    QFETCH(int, date);

    Host();
    QTest::mousePress(calendar_, Qt::LeftButton, {}, CellCentre(*calendar_, pressed.X, pressed.Y));
    QCOMPARE(Current(*calendar_), pressed);
    // The timer runs from the press on, not just once the pointer has left the cells.
    QVERIFY(calendar_->IsSelectTimerActive());
    const std::size_t from = calendar_->asks.size();

    QTest::mouseMove(calendar_, calendar_->ClientToWidget(pointer));
    // The pointer moves once and then rests, so the remaining steps come from timer ticks while
    // this wait runs the event loop.
    QTRY_COMPARE(Current(*calendar_), steps.last());
    const std::vector<TGridCoord> accepted = Accepted(*calendar_, from);
    // Comparing the full list shows that each tick went one cell further and none was skipped.
    // From (3, 3) towards a point below and to the left, these are (2, 4), (1, 5) and (0, 6).
    QCOMPARE(QList<TGridCoord>(accepted.begin(), accepted.end()), steps);
    if (refused.X >= 0) {
        // The refused step is tried again at later ticks, and stays refused.
        QTRY_VERIFY(Refused(*calendar_, refused) >= 2);
        QCOMPARE(Current(*calendar_), steps.last());
    }
    QVERIFY(events_.isEmpty());
    QCOMPARE(YmdOf(calendar_->SelectedDate()), kJune12);

    // The release is outside the cells too, yet the highlighted cell is the one taken over. In the
    // row "up" that is (3, 2), so the change reports day 5.
    QTest::mouseRelease(calendar_, Qt::LeftButton, {}, calendar_->ClientToWidget(pointer));
    QVERIFY(!calendar_->IsSelectTimerActive());
    QCOMPARE(events_, (QStringList{"click:12", QStringLiteral("change:%1").arg(DayOf(date))}));
    QCOMPARE(YmdOf(calendar_->SelectedDate()), date);
}

void TestCalendarInput::doubleClick() {
    Host();
    const QPoint at = CellCentre(*calendar_, 4, 4);
    // The sequence a double click delivers: press, release, double-click press, release.
    QTest::mousePress(calendar_, Qt::LeftButton, {}, at);
    QTest::mouseRelease(calendar_, Qt::LeftButton, {}, at);
    QTest::mouseDClick(calendar_, Qt::LeftButton, {}, at);
    QTest::mouseRelease(calendar_, Qt::LeftButton, {}, at);
    // The first release already selected the 20th. The second press and release add only the
    // double click, with no further click or change.
    QCOMPARE(events_, (QStringList{"click:12", "change:20", "dblclick"}));
    QCOMPARE(YmdOf(calendar_->SelectedDate()), 20240620);
    QVERIFY(!calendar_->IsSelecting());
}

void TestCalendarInput::dragAcrossFocusChange() {
    Host();
    Press(4, 3); // 13 June
    // The drag does not depend on the keyboard focus: the calendar keeps the capture, so later
    // moves and the release still reach it.
    host_->edit->setFocus();
    QVERIFY(host_->edit->hasFocus());
    QVERIFY(calendar_->IsSelecting());
    QVERIFY(CaptureHolder() == calendar_);
    MoveTo(2, 4);  // 18 June
    // There is no move to this cell beforehand, so the release point itself has to count: the date
    // becomes the 21st and not the 18th last moved over.
    Release(5, 4); // 21 June
    QCOMPARE(events_, (QStringList{"click:12", "change:21"}));
    QCOMPARE(YmdOf(calendar_->SelectedDate()), 20240621);
    QCOMPARE(Current(*calendar_), (TGridCoord{5, 4}));
    QVERIFY(!calendar_->IsSelecting());
    QVERIFY(CaptureHolder() == nullptr);

    calendar_->setFocus();
    QVERIFY(calendar_->hasFocus());
    QTest::keyClick(calendar_, Qt::Key_Right);
    QCOMPARE(events_, (QStringList{"click:12", "change:21", "click:21", "change:22"}));
    QCOMPARE(Current(*calendar_), (TGridCoord{6, 4}));
}

namespace {

// The ways a drag ends without its release reaching the calendar.
enum class Cancel { ErrorBox, Hide, ModalBox, PointerGrab };

} // namespace

void TestCalendarInput::cancelledDrag_data() {
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("readOnlyMidway");
    QTest::addColumn<bool>("nextMonthMidway");
    QTest::addColumn<int>("date");
    const auto row = [](const char* name, Cancel how, bool readOnly = false,
                        bool nextMonth = false) {
        // The enum travels as an int and is cast back in the test. A cancelled drag must end on
        // the selected date, which is 12 June, or 12 July if the month was stepped on the way.
        QTest::newRow(name) << int(how) << readOnly << nextMonth
                            << (nextMonth ? 20240712 : kJune12);
    };
    row("error box", Cancel::ErrorBox);
    row("hidden", Cancel::Hide);
    row("window blocked by a modal box", Cancel::ModalBox);
    row("release taken by a grabbing control", Cancel::PointerGrab);
    row("read-only switched on, then the error box", Cancel::ErrorBox, true);
    row("next month from code, then hidden", Cancel::Hide, false, true);
}

void TestCalendarInput::cancelledDrag() {
    QFETCH(int, how);
    QFETCH(bool, readOnlyMidway);
    QFETCH(bool, nextMonthMidway);
    QFETCH(int, date);
    Host();
    // The box is a child of the host window. As a local it is destroyed before cleanup() resets
    // the host, so it is not deleted twice.
    std::unique_ptr<QDialog> box;

    Press(4, 4);  // 20 June
    MoveTo(2, 5); // 25 June
    QCOMPARE(Current(*calendar_), (TGridCoord{2, 5}));
    QStringList expected;
    if (nextMonthMidway) {
        // The step starts from the selected 12 June, not from the highlighted 25 June, and the
        // drag goes on in the new layout. 1 July 2024 is a Monday, so 15 July stands in cell (1,
        // 3).
        calendar_->NextMonth(); // 12 July, in cell (5, 2)
        expected << "change:12";
        MoveTo(1, 3); // 15 July
        QCOMPARE(Current(*calendar_), (TGridCoord{1, 3}));
    }
    // Putting the highlight back has to work in read-only mode as well, although that mode refuses
    // moves by the user.
    calendar_->ReadOnly = readOnlyMidway;
    bool released = false;
    switch (Cancel(how)) {
    case Cancel::ErrorBox:
        HandleException(std::runtime_error("failed"));
        QCOMPARE(errors_->messages, QStringList{"failed"});
        // The error was provoked on purpose, so it is removed here; cleanup() would otherwise fail
        // the row.
        errors_->messages.clear();
        break;
    case Cancel::Hide:
        calendar_->hide();
        break;
    case Cancel::ModalBox:
        box = std::make_unique<QDialog>(host_->window.get());
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
        break;
    case Cancel::PointerGrab:
        host_->edit->grabMouse();
        // The grab sends this release to the edit, so the calendar has to notice by other means
        // that the drag is over. The flag then keeps the test from releasing a second time.
        Release(3, 5);
        host_->edit->releaseMouse();
        released = true;
        break;
    }
    // Waits because the cancellation may need the event loop to run. After it the selection state,
    // the timer and the capture must all be gone.
    QTRY_VERIFY(!calendar_->IsSelecting());
    QVERIFY(!calendar_->IsSelectTimerActive());
    QVERIFY(CaptureHolder() == nullptr);
    QCOMPARE(Current(*calendar_), ExpectedCell(date, 0));
    QCOMPARE(YmdOf(calendar_->SelectedDate()), date);
    if (!released) {
        // A late release over another day must not select it: the events and the current cell stay
        // as they were.
        Release(3, 5);
    }
    QCOMPARE(events_, expected);
    QCOMPARE(Current(*calendar_), ExpectedCell(date, 0));

    // The keyboard goes on from the selected day.
    box.reset();
    // Undoes whatever the row did, be it hiding, blocking or read-only, so that the key press
    // below can reach the calendar and move it.
    calendar_->ReadOnly = false;
    calendar_->show();
    host_->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(host_->window.get()));
    calendar_->setFocus();
    QVERIFY(calendar_->hasFocus());
    events_.clear();
    QTest::keyClick(calendar_, Qt::Key_Right);
    QCOMPARE(events_, (QStringList{QStringLiteral("click:%1").arg(DayOf(date)),
                                   QStringLiteral("change:%1").arg(DayOf(date) + 1)}));
    QCOMPARE(Current(*calendar_), ExpectedCell(date + 1, 0));
}

void TestCalendarInput::deletedDuringDrag() {
    Host();
    Press(4, 4);
    MoveTo(2, 5);
    QVERIFY(CaptureHolder() == calendar_);
    // A widget leaves its parent when it is destroyed, so the host window does not delete it
    // again. Deleting it must also give up the capture, since a stale holder would receive the
    // next event.
    delete calendar_;
    calendar_ = nullptr;
    QVERIFY(CaptureHolder() == nullptr);
    QTest::qWait(150); // no tick of a timer that died with it
    // Uses a fixed point because InWindow() would need the calendar that is gone.
    QTest::mouseRelease(host_->window->windowHandle(), Qt::LeftButton, {}, QPoint(60, 40));
    QVERIFY(events_.isEmpty());
    QVERIFY(CaptureHolder() == nullptr);
}

void TestCalendarInput::keys_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("date");

    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    // The date comes before the events here, unlike in the columns, so that readOnly can be last
    // and default to false.
    const auto row = [](const char* name, int start, int key, int modifiers, int date,
                        QStringList events, bool readOnly = false) {
        QTest::newRow(name) << start << readOnly << key << modifiers << events << date;
    };
    // Keeps the last two digits, so a packed date and a bare day both work: 20240612 gives
    // click:12 and 11 gives change:11.
    const auto moved = [](int from, int to) {
        return QStringList{QStringLiteral("click:%1").arg(from % 100),
                           QStringLiteral("change:%1").arg(to % 100)};
    };
    const auto clickOnly = [](int day) {
        return QStringList{QStringLiteral("click:%1").arg(day % 100)};
    };
    const int j1 = 20240601, j9 = 20240609, j12 = kJune12, j15 = 20240615, j22 = 20240622,
              j23 = 20240623, j25 = 20240625, j30 = 20240630;

    // At the edge of the grid nothing happens, not even a click.
    row("left in column 0", j9, Qt::Key_Left, none, j9, {});
    row("right in column 6", j15, Qt::Key_Right, none, j15, {});
    row("up in week row 1", j1, Qt::Key_Up, none, j1, {});
    row("down in week row 6", j30, Qt::Key_Down, none, j30, {});
    row("home in column 0", j9, Qt::Key_Home, none, j9, {});
    row("page up in week row 1", j1, Qt::Key_PageUp, none, j1, {});
    row("page down in week row 6", j30, Qt::Key_PageDown, none, j30, {});
    // Aimed at an empty cell: refused, yet clicked.
    row("left from day 1", j1, Qt::Key_Left, none, j1, clickOnly(j1));
    // 30 June stands in (0, 6), so the cell to its right lies inside the grid but is empty. That
    // counts as an attempt and clicks, whereas a move off the grid does nothing.
    row("right from the last day", j30, Qt::Key_Right, none, j30, clickOnly(j30));
    row("down onto an empty cell", j25, Qt::Key_Down, none, j25, clickOnly(j25));
    // February 2015 starts on a Sunday and has 28 days, so it fills week rows 1 to 4 exactly. From
    // the 25th in (3, 4), the cell below is already in an empty row.
    row("down onto an empty row 5", 20150225, Qt::Key_Down, none, 20150225, clickOnly(25));
    row("ctrl+end", j12, Qt::Key_End, ctrl, j12, clickOnly(j12));
    row("ctrl+end from day 1", 20240901, Qt::Key_End, ctrl, 20240901, clickOnly(1));
    row("ctrl+home onto an empty cell", j12, Qt::Key_Home, ctrl, j12, clickOnly(j12));
    // The aim is row 1 of the same column. For 12 June that is the empty (3, 1), while for 22 June
    // in column 6 it is 1 June.
    row("page up onto an empty cell", j12, Qt::Key_PageUp, none, j12, clickOnly(j12));
    row("page down onto an empty cell", j12, Qt::Key_PageDown, none, j12, clickOnly(j12));
    // Moves onto days.
    row("left", j12, Qt::Key_Left, none, 20240611, moved(j12, 11));
    row("right", j12, Qt::Key_Right, none, 20240613, moved(j12, 13));
    row("up", j12, Qt::Key_Up, none, 20240605, moved(j12, 5));
    row("down", j12, Qt::Key_Down, none, 20240619, moved(j12, 19));
    row("home", j12, Qt::Key_Home, none, j9, moved(j12, 9));
    row("end", j12, Qt::Key_End, none, j15, moved(j12, 15));
    row("ctrl+home", 20240912, Qt::Key_Home, ctrl, 20240901, moved(12, 1));
    row("ctrl+left", j12, Qt::Key_Left, ctrl, j9, moved(j12, 9));
    row("ctrl+right", j12, Qt::Key_Right, ctrl, j15, moved(j12, 15));
    row("page up", j22, Qt::Key_PageUp, none, j1, moved(j22, 1));
    row("page down", j23, Qt::Key_PageDown, none, j30, moved(j23, 30));
    row("ctrl+page up", j22, Qt::Key_PageUp, ctrl, j1, moved(j22, 1));
    row("ctrl+page down", j23, Qt::Key_PageDown, ctrl, j30, moved(j23, 30));
    // Shift makes no range; the key moves a single day as it would without it.
    row("shift+right", j12, Qt::Key_Right, shift, 20240613, moved(j12, 13));
    row("shift+down", j12, Qt::Key_Down, shift, 20240619, moved(j12, 19));
    // Keys that move nothing.
    row("ctrl+up", j12, Qt::Key_Up, ctrl, j12, {});
    row("ctrl+down", j12, Qt::Key_Down, ctrl, j12, {});
    row("enter", j12, Qt::Key_Enter, none, j12, {});
    row("return", j12, Qt::Key_Return, none, j12, {});
    row("F2", j12, Qt::Key_F2, none, j12, {});
    row("a letter", j12, Qt::Key_A, none, j12, {});
    // Read-only: refused, yet clicked.
    row("read-only right", j12, Qt::Key_Right, none, j12, clickOnly(j12), true);
    row("read-only end", j12, Qt::Key_End, none, j12, clickOnly(j12), true);
    // The edge of the grid is decided before read-only matters, so this gives no click, unlike the
    // two rows above.
    row("read-only left in column 0", j9, Qt::Key_Left, none, j9, {}, true);
}

void TestCalendarInput::keys() {
    QFETCH(int, start);
    QFETCH(bool, readOnly);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, events);
    QFETCH(int, date);

    Host(start);
    calendar_->ReadOnly = readOnly;
    QCOMPARE(Current(*calendar_), ExpectedCell(start, 0));

    QTest::keyClick(calendar_, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(events_, events);
    QCOMPARE(YmdOf(calendar_->SelectedDate()), date);
    QCOMPARE(Current(*calendar_), ExpectedCell(date, 0));
    // The flag is lost only when the key really chose another day; refused moves and keys without
    // effect keep it.
    QCOMPARE(calendar_->UseCurrentDate(), date == start);
    QVERIFY(calendar_->hasFocus());
}

// Tab is not a grid key here: the focus passes to the edit, and the highlight, the date and the
// event list stay untouched.
void TestCalendarInput::tabLeavesCalendar() {
    Host();
    QTest::keyClick(calendar_, Qt::Key_Tab);
    QTRY_VERIFY(host_->edit->hasFocus());
    QVERIFY(events_.isEmpty());
    QCOMPARE(Current(*calendar_), (TGridCoord{3, 3}));
    QCOMPARE(YmdOf(calendar_->SelectedDate()), kJune12);
}

QTEST_MAIN(TestCalendarInput)
#include "tst_calendarinput.moc"
