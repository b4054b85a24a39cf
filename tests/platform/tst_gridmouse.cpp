/*
 * Sends synthetic mouse and key events to a grid control and checks how a press becomes a drag and
 * then ends as a click or is cancelled. Init shows a fresh window with the current cell at (0, 1).
 * The tests then compare the cells the grid asked about, its click counts, its selecting and timer
 * state and the holder of the mouse capture. Events go either straight to the grid, which fixes
 * the receiver, or through the window, where Qt chooses it. Cleanup destroys the window and
 * verifies that no capture outlives it.
 */
#include "platform/core/ExceptionGuard.h"
#include "tests/platform/GridTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace datora;

using Path = std::vector<std::pair<int, int>>;

// QtTest runs init and cleanup around each data row, so no row sees the cell, handlers or vetoes
// of the one before. A failed QVERIFY or QCOMPARE returns from the function at once, which leaves
// the tidying to cleanup.
class TstGridMouse : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pressThenRelease_data();
    void pressThenRelease();
    void dragAcrossCells();
    void timerStepsTowardPointer_data();
    void timerStepsTowardPointer();
    void refusedStepIsRetried();
    void releaseOfAnotherButtonEndsGesture();
    void doubleClick();
    void failureDuringDragCancelsIt();
    void failingClickHandlerReachesHandler();
    void dragAcrossFocusChange_data();
    void dragAcrossFocusChange();
    void cancelledGestureRestoresCell_data();
    void cancelledGestureRestoresCell();
    void deletedDuringDrag();
    void lostReleaseThenPress_data();
    void lostReleaseThenPress();
    void pressWhileModalBoxIsUp();
    void modalBoxDuringAMove();
    void keysDuringDrag_data();
    void keysDuringDrag();
    void pressIgnoredWhenFocusGoesElsewhere();

private:
    QPoint At(int col, int row) const { return host_->grid->CellCentre(col, row); }
    // Events sent to this native window are subject to Qt's mouse grabs, popups and modal
    // blocking. Events sent to the widget itself skip that choice of receiver.
    QWindow* Window() const { return host_->window.windowHandle(); }
    // Client and widget coordinates differ by the border. Points outside the client area are
    // allowed, such as (-3, 80) for a pointer left of the control.
    QPoint Client(QPoint client) const { return host_->grid->ClientToWidget(client); }
    std::unique_ptr<GridWindow> host_;
};

void TstGridMouse::init() {
    host_ = std::make_unique<GridWindow>();
    host_->grid->ConfigureLikeCalendar();
    QVERIFY(host_->ShowAndFocus());
    // Row 0 is the header, so (0, 1) is the first day cell. Tests of cancelled drags expect the
    // grid to return here.
    host_->grid->MoveCurrentCell(0, 1, true, false);
    // Cleared last, so that nothing recorded during the setup counts as an effect of a test's
    // events.
    host_->grid->ClearRecords();
}

void TstGridMouse::cleanup() {
    host_.reset();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        w->close();
    }
    QVERIFY(CaptureHolder() == nullptr);
}

// The clicks column doubles as the sign that a gesture starts: the test compares it with the
// selecting state, the timer and the capture while the button is down.
void TstGridMouse::pressThenRelease_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("press"); // client coordinates
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<TGridCoord>("vetoed");
    QTest::addColumn<TGridCoord>("atPress");
    QTest::addColumn<int>("clicks");
    const int left = Qt::LeftButton;
    // Columns repeat every 31 pixels and rows every 15, a cell plus its one-pixel line. Here x =
    // 72 gives 72 / 31 = 2 and y = 50 gives 50 / 15 = 3.
    const QPoint day(2 * 31 + 10, 3 * 15 + 5);  // cell (2, 3)
    const QPoint other(5 * 31 + 3, 4 * 15 + 3); // cell (5, 4)
    const QPoint header(3 * 31 + 10, 5);
    // Seven columns of 31 end at x = 216, so 219 lies in the leftover strip, which belongs to no
    // cell.
    const QPoint strip(219, 50);
    const TGridCoord none;
    const TGridCoord start = Cell(0, 1);
    QTest::newRow("day") << left << day << day << none << Cell(2, 3) << 1;
    QTest::newRow("day, released elsewhere") << left << day << header << none << Cell(2, 3) << 1;
    QTest::newRow("day, released on another day")
        << left << day << other << none << Cell(2, 3) << 1;
    // A veto keeps the current cell at (0, 1) but does not stop the gesture: the release still
    // counts as a click.
    QTest::newRow("vetoed day") << left << day << day << Cell(2, 3) << start << 1;
    QTest::newRow("header") << left << header << header << none << start << 0;
    QTest::newRow("header, released on a day") << left << header << day << none << start << 0;
    QTest::newRow("strip") << left << strip << strip << none << start << 0;
    // A line pixel belongs to the cell before it: y = 104 is the line under row 6 (104 / 15 = 6)
    // and x = 40 is in column 1, so the press picks (1, 6).
    QTest::newRow("line after last row")
        << left << QPoint(40, 104) << QPoint(40, 104) << none << Cell(1, 6) << 1;
    QTest::newRow("right button") << int(Qt::RightButton) << day << day << none << start << 0;
    QTest::newRow("middle button") << int(Qt::MiddleButton) << day << day << none << start << 0;
}

void TstGridMouse::pressThenRelease() {
    QFETCH(int, button);
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(TGridCoord, vetoed);
    QFETCH(TGridCoord, atPress);
    QFETCH(int, clicks);
    TestGrid& grid = *host_->grid;
    grid.vetoed = {{vetoed.X, vetoed.Y}};
    // The focus starts on the edit control; otherwise the check that a press takes it would prove
    // nothing.
    host_->edit->setFocus();
    QTRY_VERIFY(host_->edit->hasFocus());

    QTest::mousePress(&grid, Qt::MouseButton(button), {}, Client(press));
    QVERIFY(grid.hasFocus()); // every press takes the focus
    QCOMPARE(Current(grid), atPress);
    QCOMPARE(grid.clicks, 0);
    QCOMPARE(grid.IsSelecting(), clicks == 1);
    QCOMPARE(grid.IsSelectTimerActive(), clicks == 1);
    QCOMPARE(CaptureHolder() == &grid, clicks == 1);

    QTest::mouseMove(&grid, Client(release));
    QTest::mouseRelease(&grid, Qt::MouseButton(button), {}, Client(release));
    QCOMPARE(grid.clicks, clicks);
    QVERIFY(!grid.IsSelecting());
    QVERIFY(!grid.IsSelectTimerActive());
    QVERIFY(CaptureHolder() == nullptr);
    // A drag may have moved the cell by now, as in the row that presses (2, 3) and releases over
    // (5, 4), so the cell is compared again just for presses that start no gesture.
    if (clicks == 0) {
        QCOMPARE(Current(grid), atPress);
    }
}

// The final comparison of asked pins down the questions: (4, 3) was asked and refused, whereas the
// header and the strip were passed over without a question.
void TstGridMouse::dragAcrossCells() {
    TestGrid& grid = *host_->grid;
    grid.vetoed = {{4, 3}};
    QTest::mousePress(&grid, Qt::LeftButton, {}, At(1, 2));
    QTest::mouseMove(&grid, At(2, 2));
    QCOMPARE(Current(grid), Cell(2, 2));
    QTest::mouseMove(&grid, At(3, 3));
    QCOMPARE(Current(grid), Cell(3, 3));
    QTest::mouseMove(&grid, At(4, 3)); // refused
    QCOMPARE(Current(grid), Cell(3, 3));
    QTest::mouseMove(&grid, At(4, 0)); // the header does not take it
    QCOMPARE(Current(grid), Cell(3, 3));
    QTest::mouseMove(&grid, Client(QPoint(219, 40))); // nor the strip
    QCOMPARE(grid.clicks, 0);
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, Client(QPoint(219, 40)));
    QCOMPARE(Current(grid), Cell(3, 3));
    QCOMPARE(grid.clicks, 1);
    QCOMPARE(grid.asked, (Path{{1, 2}, {2, 2}, {3, 3}, {4, 3}}));
}

// The pointer rests where no day is, and path holds the steps the timer then takes. A step changes
// the column, the row or both by one: from (4, 4) with the pointer at (300, 200) the path is (5,
// 5), (6, 6).
void TstGridMouse::timerStepsTowardPointer_data() {
    QTest::addColumn<TGridCoord>("start");
    QTest::addColumn<QPoint>("pointer"); // client coordinates
    QTest::addColumn<TGridCoord>("end");
    QTest::addColumn<Path>("path");
    const QPoint aboveCol3(3 * 31 + 10, -10);
    QTest::newRow("above") << Cell(3, 4) << aboveCol3 << Cell(3, 1) << Path{{3, 3}, {3, 2}, {3, 1}};
    // y = 14 is the line below the header and belongs to row 0, so the pointer counts as above the
    // days. The cell steps from (2, 2) to (2, 1) and stops there.
    QTest::newRow("over header line")
        << Cell(2, 2) << QPoint(2 * 31 + 5, 14) << Cell(2, 1) << Path{{2, 1}};
    QTest::newRow("left of the control")
        << Cell(2, 5) << QPoint(-3, 5 * 15 + 5) << Cell(0, 5) << Path{{1, 5}, {0, 5}};
    QTest::newRow("right, past the last line")
        << Cell(4, 3) << QPoint(7 * 31 + 1, 3 * 15 + 5) << Cell(6, 3) << Path{{5, 3}, {6, 3}};
    QTest::newRow("below-right") << Cell(4, 4) << QPoint(300, 200) << Cell(6, 6)
                                 << Path{{5, 5}, {6, 6}};
}

void TstGridMouse::timerStepsTowardPointer() {
    QFETCH(TGridCoord, start);
    QFETCH(QPoint, pointer);
    QFETCH(TGridCoord, end);
    QFETCH(Path, path);
    TestGrid& grid = *host_->grid;
    QVERIFY(!grid.IsSelectTimerActive());
    QTest::mousePress(&grid, Qt::LeftButton, {}, At(start.X, start.Y));
    QCOMPARE(Current(grid), start);
    // Drops the question asked by the press, leaving the timer's steps for the comparison with
    // path.
    grid.asked.clear();
    QTest::mouseMove(&grid, Client(pointer));
    QCOMPARE(Current(grid), start); // the move itself lands on no day
    // QTRY_COMPARE runs the event loop while it waits, and that is what lets the timer tick.
    QTRY_COMPARE(Current(grid), end);
    QVERIFY(grid.IsSelectTimerActive());
    QCOMPARE(grid.clicks, 0);
    QCOMPARE(grid.asked, path); // one step per tick, nothing asked once at the edge
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, Client(pointer));
    QCOMPARE(grid.clicks, 1);
    QVERIFY(!grid.IsSelectTimerActive());
}

// The pointer stays above column 3 while (3, 2) is vetoed, so the drag climbs from (3, 4) to (3,
// 3) and waits. The timer has to keep asking, since no further mouse event arrives to trigger a
// new attempt.
void TstGridMouse::refusedStepIsRetried() {
    TestGrid& grid = *host_->grid;
    grid.vetoed = {{3, 2}};
    QTest::mousePress(&grid, Qt::LeftButton, {}, At(3, 4));
    QTest::mouseMove(&grid, Client(QPoint(3 * 31 + 10, -10)));
    QTRY_COMPARE(Current(grid), Cell(3, 3));
    const auto refusals = [&] {
        return std::count(grid.asked.begin(), grid.asked.end(), std::make_pair(3, 2));
    };
    QTRY_VERIFY(refusals() >= 3);
    QCOMPARE(Current(grid), Cell(3, 3));
    grid.vetoed.clear();
    QTRY_COMPARE(Current(grid), Cell(3, 1));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, Client(QPoint(3 * 31 + 10, -10)));
    QCOMPARE(grid.clicks, 1);
}

// A second button pressed during a drag changes nothing, but its release ends the gesture as the
// left release would. The left release that follows finds no gesture and adds no click.
void TstGridMouse::releaseOfAnotherButtonEndsGesture() {
    TestGrid& grid = *host_->grid;
    QTest::mousePress(&grid, Qt::LeftButton, {}, At(2, 2));
    QTest::mousePress(&grid, Qt::RightButton, {}, At(3, 3));
    QCOMPARE(Current(grid), Cell(2, 2));
    QVERIFY(grid.IsSelecting());
    QTest::mouseRelease(&grid, Qt::RightButton, {}, At(4, 4));
    QCOMPARE(Current(grid), Cell(4, 4)); // the final position counts as a move
    QCOMPARE(grid.clicks, 1);
    QVERIFY(!grid.IsSelecting());
    QVERIFY(!grid.IsSelectTimerActive());
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, At(5, 5));
    QCOMPARE(grid.clicks, 1);
    QCOMPARE(Current(grid), Cell(4, 4));
}

// The second press arrives as a double click and starts no gesture, so it neither asks about the
// cell again nor yields a click at its release.
void TstGridMouse::doubleClick() {
    TestGrid& grid = *host_->grid;
    // Through the window: press, release, double click, release, as a real mouse sends them.
    QTest::mouseDClick(host_->window.windowHandle(), Qt::LeftButton, {},
                       grid.mapTo(&host_->window, At(2, 3)));
    QCOMPARE(grid.dblClicks, 1);
    QCOMPARE(grid.clicks, 1); // from the first click only
    QCOMPARE(grid.asked.size(), std::size_t(1));
    QCOMPARE(Current(grid), Cell(2, 3));
    QVERIFY(!grid.IsSelecting());
    QVERIFY(!grid.IsSelectTimerActive());
}

// An exception thrown while the grid asks about a cell cancels the drag: the error reaches the
// handler and the current cell goes from (1, 2) back to (0, 1). The later move and release must
// not revive it.
void TstGridMouse::failureDuringDragCancelsIt() {
    ExceptionCapture errors;
    TestGrid& grid = *host_->grid;
    grid.onAsk = [](int col, int row) {
        if (col == 2 && row == 2) {
            throw std::runtime_error("veto failed");
        }
    };
    QTest::mousePress(&grid, Qt::LeftButton, {}, At(1, 2));
    QVERIFY(grid.IsSelecting());
    QTest::mouseMove(&grid, At(2, 2));
    QCOMPARE(errors.messages, QStringList{"veto failed"});
    QVERIFY(!grid.IsSelecting());
    QVERIFY(!grid.IsSelectTimerActive());
    QCOMPARE(Current(grid), Cell(0, 1)); // back where the gesture found it
    QTest::mouseMove(&grid, At(3, 3));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, At(3, 3));
    QCOMPARE(Current(grid), Cell(0, 1));
    QCOMPARE(grid.clicks, 0);
}

// A failure in the click handler undoes nothing: the gesture is over and the cell stays at (5, 2),
// unlike after a failure in mid-drag.
void TstGridMouse::failingClickHandlerReachesHandler() {
    ExceptionCapture errors;
    TestGrid& grid = *host_->grid;
    grid.SetOnClick([](QObject*) { throw std::runtime_error("click failed"); });
    QTest::mouseClick(&grid, Qt::LeftButton, {}, At(5, 2));
    QCOMPARE(errors.messages, QStringList{"click failed"});
    QCOMPARE(Current(grid), Cell(5, 2));
    QVERIFY(!grid.IsSelecting());
    QVERIFY(!grid.IsSelectTimerActive());
}

void TstGridMouse::dragAcrossFocusChange_data() {
    QTest::addColumn<bool>("otherWindow");
    QTest::newRow("focus to another control") << false;
    QTest::newRow("another window activated") << true;
}

// Losing the focus does not end a drag. The capture keeps moves and the release coming to the grid
// while another control or window has the focus.
void TstGridMouse::dragAcrossFocusChange() {
    QFETCH(bool, otherWindow);
    TestGrid& grid = *host_->grid;
    QWidget other;
    // Through the window, so that Qt itself decides where the release goes.
    QTest::mousePress(Window(), Qt::LeftButton, {}, host_->InWindow(1, 2));
    if (otherWindow) {
        other.setGeometry(650, 10, 100, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    } else {
        host_->edit->setFocus();
        QVERIFY(host_->edit->hasFocus());
    }
    QVERIFY(grid.IsSelecting());
    QVERIFY(grid.IsSelectTimerActive());
    QVERIFY(CaptureHolder() == &grid);
    QTest::mouseMove(Window(), host_->InWindow(3, 3));
    QCOMPARE(Current(grid), Cell(3, 3));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, host_->InWindow(4, 4));
    QCOMPARE(grid.clicks, 1);
    QCOMPARE(Current(grid), Cell(4, 4));
    QVERIFY(!grid.IsSelecting());
    QVERIFY(!grid.IsSelectTimerActive());
    QVERIFY(CaptureHolder() == nullptr);

    other.hide();
    QVERIFY(host_->ShowAndFocus());
    // The keyboard must still work afterwards. The arrow steps from (4, 4) to (5, 4), and such a
    // move reports a click too, which makes two.
    QTest::keyClick(&grid, OnScreen(grid, Qt::Key_Right));
    QCOMPARE(Current(grid), Cell(5, 4));
    QCOMPARE(grid.clicks, 2);
}

namespace {

// The ways a gesture ends without its release reaching the grid.
enum class Cancel { ErrorBox, Hide, ModalBox, PointerGrab, PopupMenu };

} // namespace

// A move made by code during the drag replaces the cell to return to, so a drag cancelled after it
// ends at (5, 5) and not at (0, 1).
void TstGridMouse::cancelledGestureRestoresCell_data() {
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("codeMove"); // code moves the current cell to (5, 5) during the drag
    QTest::addColumn<TGridCoord>("back");
    const auto row = [](const char* name, Cancel how, bool codeMove = false) {
        QTest::newRow(name) << int(how) << codeMove << (codeMove ? Cell(5, 5) : Cell(0, 1));
    };
    row("error box", Cancel::ErrorBox);
    row("hidden", Cancel::Hide);
    row("window blocked by a modal box", Cancel::ModalBox);
    row("release taken by a grabbing control", Cancel::PointerGrab);
    row("release taken by a popup menu", Cancel::PopupMenu);
    row("moved by code, then the error box", Cancel::ErrorBox, true);
    row("moved by code, then hidden", Cancel::Hide, true);
}

// Presses on (1, 2), drags to (3, 3), then interrupts the gesture. However that happens, the grid
// must drop timer and capture, go back to the expected cell and report no click, even if the
// release arrives later.
void TstGridMouse::cancelledGestureRestoresCell() {
    QFETCH(int, how);
    QFETCH(bool, codeMove);
    QFETCH(TGridCoord, back);
    ExceptionCapture errors;
    TestGrid& grid = *host_->grid;
    std::unique_ptr<QDialog> box;
    std::unique_ptr<QMenu> menu;

    QTest::mousePress(Window(), Qt::LeftButton, {}, host_->InWindow(1, 2));
    if (codeMove) {
        grid.MoveCurrentCell(5, 5, true, true);
    }
    QTest::mouseMove(Window(), host_->InWindow(3, 3));
    QCOMPARE(Current(grid), Cell(3, 3));
    // Set where the branch has already sent the release; the other branches leave the button down,
    // and their release follows the cancellation.
    bool released = false;
    switch (Cancel(how)) {
    case Cancel::ErrorBox:
        HandleException(std::runtime_error("failed"));
        QCOMPARE(errors.messages, QStringList{"failed"});
        break;
    case Cancel::Hide:
        grid.hide();
        break;
    case Cancel::ModalBox:
        box = std::make_unique<QDialog>(&host_->window);
        box->setWindowModality(Qt::ApplicationModal);
        // Unlike exec(), show() returns at once, so the test goes on while the box blocks the
        // window.
        box->show();
        break;
    case Cancel::PointerGrab:
        host_->edit->grabMouse();
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, host_->InWindow(4, 4));
        host_->edit->releaseMouse();
        released = true;
        break;
    case Cancel::PopupMenu:
        menu = std::make_unique<QMenu>();
        menu->addAction(QStringLiteral("Item"));
        menu->popup(host_->window.mapToGlobal(QPoint(300, 100)));
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, host_->InWindow(4, 4));
        released = true;
        break;
    }
    // A release that went elsewhere is noticed at the next tick at the latest.
    QTRY_VERIFY(!grid.IsSelecting());
    QVERIFY(!grid.IsSelectTimerActive());
    QVERIFY(CaptureHolder() == nullptr);
    QCOMPARE(Current(grid), back);
    QCOMPARE(grid.clicks, 0);
    if (!released) {
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, host_->InWindow(4, 4));
    }
    QCOMPARE(grid.clicks, 0);
    QCOMPARE(Current(grid), back);

    // Popup and box go first, because they would keep the window from getting focus and input
    // back.
    menu.reset();
    box.reset();
    grid.show();
    QVERIFY(host_->ShowAndFocus());
    // The next key starts from the restored cell: (0, 1) goes to (0, 2), and (5, 5) to (5, 6).
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(Current(grid), Cell(back.X, back.Y + 1));
    QCOMPARE(grid.clicks, 1);
}

void TstGridMouse::deletedDuringDrag() {
    QTest::mousePress(Window(), Qt::LeftButton, {}, host_->InWindow(1, 2));
    QVERIFY(CaptureHolder() == host_->grid);
    delete host_->grid;
    // host_ lives on until cleanup, so the deleted pointer is cleared at once. From here the test
    // uses fixed window points, as At and Client would go through the grid.
    host_->grid = nullptr;
    QVERIFY(CaptureHolder() == nullptr);
    // Nothing is left to take the rest of the gesture or a tick of its timer.
    QTest::mouseMove(Window(), QPoint(100, 50));
    QTest::qWait(150);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(100, 50));
    QVERIFY(CaptureHolder() == nullptr);
}

// In both rows the first drag ends at (0, 1). A plain press then starts a new gesture on (5, 5)
// and earns a click at its release; a double click starts none, so the cell stays.
void TstGridMouse::lostReleaseThenPress_data() {
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<TGridCoord>("afterPress");
    QTest::addColumn<int>("dblClicks");
    QTest::addColumn<int>("clicks"); // after the next release
    QTest::newRow("double click") << true << Cell(0, 1) << 1 << 0;
    QTest::newRow("press") << false << Cell(5, 5) << 0 << 1;
}

void TstGridMouse::lostReleaseThenPress() {
    QFETCH(bool, doubleClick);
    QFETCH(TGridCoord, afterPress);
    QFETCH(int, dblClicks);
    QFETCH(int, clicks);
    TestGrid& grid = *host_->grid;
    QTest::mousePress(&grid, Qt::LeftButton, {}, At(1, 2));
    QTest::mouseMove(&grid, At(3, 3));
    // The release of that press never reached the grid; a new left press says it is gone.
    if (doubleClick) {
        QTest::mouseDClick(&grid, Qt::LeftButton, {}, At(5, 5));
    } else {
        QTest::mousePress(&grid, Qt::LeftButton, {}, At(5, 5));
    }
    QCOMPARE(Current(grid), afterPress);
    QCOMPARE(grid.dblClicks, dblClicks);
    QCOMPARE(grid.clicks, 0);
    QCOMPARE(grid.IsSelecting(), !doubleClick);
    QCOMPARE(CaptureHolder() == &grid, !doubleClick);
    // Going back is itself a question about (0, 1). The new press asks about (5, 5) after that, so
    // the old drag is wound up before the new one starts.
    Path asked{{1, 2}, {3, 3}, {0, 1}}; // the drag, then the way back
    if (!doubleClick) {
        asked.emplace_back(5, 5);
    }
    QCOMPARE(grid.asked, asked);
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, At(5, 5));
    QCOMPARE(grid.clicks, clicks);
    QCOMPARE(Current(grid), afterPress);
    QVERIFY(!grid.IsSelecting());
}

void TstGridMouse::pressWhileModalBoxIsUp() {
    TestGrid& grid = *host_->grid;
    {
        // The inner block limits the life of the box, which must be destroyed before the window
        // can take the focus and the click below.
        QDialog box(&host_->window);
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        // Qt drops a pointer press on a blocked window; one that reaches the grid all the same
        // starts nothing.
        QTest::mousePress(&grid, Qt::LeftButton, {}, At(2, 2));
        QVERIFY(!grid.IsSelecting());
        QVERIFY(!grid.IsSelectTimerActive());
        QVERIFY(CaptureHolder() == nullptr);
        QCOMPARE(Current(grid), Cell(0, 1));
        QTest::mouseRelease(&grid, Qt::LeftButton, {}, At(2, 2));
        QCOMPARE(grid.clicks, 0);
    }
    QVERIFY(host_->ShowAndFocus());
    QTest::mouseClick(&grid, Qt::LeftButton, {}, At(2, 2));
    QCOMPARE(Current(grid), Cell(2, 2));
    QCOMPARE(grid.clicks, 1);
}

// The cancellation happens inside the question itself. Once the callback returns, the drag has to
// notice that it is over and discard the permission it just got for (3, 3).
void TstGridMouse::modalBoxDuringAMove() {
    TestGrid& grid = *host_->grid;
    QDialog box(&host_->window);
    box.setWindowModality(Qt::ApplicationModal);
    // A veto that puts up a box while the drag asks about a cell, and then allows the move.
    grid.onAsk = [&box](int col, int row) {
        if (col == 3 && row == 3) {
            box.show();
        }
    };
    QTest::mousePress(&grid, Qt::LeftButton, {}, At(1, 2));
    QTest::mouseMove(&grid, At(3, 3));
    QVERIFY(box.isVisible());
    QVERIFY(!grid.IsSelecting());
    QVERIFY(CaptureHolder() == nullptr);
    QCOMPARE(Current(grid), Cell(0, 1)); // the move of a cancelled drag does not happen
    QCOMPARE(grid.clicks, 0);
}

// A plain letter reaches the grid's own key handlers. With Alt the button's accelerator takes it
// first, and the grid reports neither a key down nor a key press.
void TstGridMouse::keysDuringDrag_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("afterDrag"); // what the same key does once the drag is over
    QTest::addColumn<bool>("focusLeaves");
    QTest::newRow("tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << QStringList{} << true;
    QTest::newRow("shift+tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << QStringList{}
                               << true;
    QTest::newRow("letter") << int(Qt::Key_G) << int(Qt::NoModifier) << QStringList{"down", "press"}
                            << false;
    QTest::newRow("alt+letter, a button's accelerator")
        << int(Qt::Key_G) << int(Qt::AltModifier) << QStringList{"button"} << false;
}

// Sends the same key twice, first with the mouse button held and then after the release. During
// the drag it must run no handler, move no focus and leave the gesture alive.
void TstGridMouse::keysDuringDrag() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, afterDrag);
    QFETCH(bool, focusLeaves);
    TestGrid& grid = *host_->grid;
    auto* button = new QPushButton(QStringLiteral("&Go"), &host_->window);
    button->setGeometry(300, 360, 80, 24);
    button->show();
    QStringList events;
    // An accelerator presses the button at once and clicks it a moment later.
    QObject::connect(button, &QPushButton::pressed, [&events] { events << "button"; });
    grid.SetOnKeyDown([&events](QObject*, int& pressed, TShiftState) {
        // QTest presses the modifier keys on their own first.
        if (pressed != Qt::Key_Shift && pressed != Qt::Key_Alt) {
            events << "down";
        }
    });
    grid.SetOnKeyPress([&events](QObject*, char32_t&) { events << "press"; });

    QTest::mousePress(&grid, Qt::LeftButton, {}, At(2, 2));
    QTest::keyClick(&grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(events, QStringList{});
    QVERIFY(grid.hasFocus());
    QVERIFY(grid.IsSelecting());
    QVERIFY(CaptureHolder() == &grid);
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, At(2, 2));
    QCOMPARE(grid.clicks, 1);

    QTest::keyClick(&grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(events, afterDrag);
    QCOMPARE(!grid.hasFocus(), focusLeaves);
    QCOMPARE(Current(grid), Cell(2, 2));
    QCOMPARE(grid.clicks, 1);
}

// Taking the focus runs the OnEnter handler before a gesture starts. When that handler hands the
// focus to the edit control, the grid must give up the press: no drag, no move to (4, 4), no
// click.
void TstGridMouse::pressIgnoredWhenFocusGoesElsewhere() {
    TestGrid& grid = *host_->grid;
    host_->edit->setFocus();
    QTRY_VERIFY(host_->edit->hasFocus());
    grid.SetOnEnter([this](QObject*) { host_->edit->setFocus(); });
    QTest::mousePress(&grid, Qt::LeftButton, {}, At(4, 4));
    QVERIFY(!grid.IsSelecting());
    QCOMPARE(Current(grid), Cell(0, 1));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, At(4, 4));
    QCOMPARE(grid.clicks, 0);
}

QTEST_MAIN(TstGridMouse)
#include "tst_gridmouse.moc"
