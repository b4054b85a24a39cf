/*
 * Sends keys to a grid and checks the selected cell, the scroll position, the clicks, and the
 * characters given to OnKeyPress or passed on to the parent. init() builds a focused grid window
 * anew for each test and each data row. Tests that check the grid's click count first move to a
 * start cell and then clear the records, so what they count comes from the key alone. Two layouts
 * serve different ends: the calendar's, where all cells fit and nothing scrolls, and the default
 * one in a small client area, where keys also move the view.
 */
#include "tests/platform/GridTestSupport.h"

#include <QApplication>
#include <QTest>

using namespace datora;

class TstGridKeyboard : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void navigation_data();
    void navigation();
    void pagesAndScrolling_data();
    void pagesAndScrolling();
    void onKeyDownChangesOrSwallows_data();
    void onKeyDownChangesOrSwallows();
    void onKeyPressForCharacters_data();
    void onKeyPressForCharacters();
    void onKeyPressDecidesWhatTravels_data();
    void onKeyPressDecidesWhatTravels();
    void tabLeavesTheGrid();
    void failingClickHandlerReachesHandler();

private:
    std::unique_ptr<GridWindow> host_;
};

void TstGridKeyboard::init() {
    host_ = std::make_unique<GridWindow>();
    // Without the focus the grid could not lose it again, which the Tab test observes through
    // OnExit.
    QVERIFY(host_->ShowAndFocus());
}

void TstGridKeyboard::cleanup() {
    host_.reset();
    // The host is already destroyed here, so this closes what else a test may have left open. The
    // list is a copy and does not change while windows close.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        w->close();
    }
}

void TstGridKeyboard::navigation_data() {
    // Keys and modifiers travel as int, a type QTest knows without a metatype declaration; the
    // tests turn the modifiers back into Qt's type.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<TGridCoord>("start");
    QTest::addColumn<TGridCoord>("vetoed");
    QTest::addColumn<TGridCoord>("expected");
    QTest::addColumn<int>("clicks");
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    const TGridCoord mid = Cell(3, 3);
    // The test always puts one entry into the veto list, so this default coordinate must not be
    // the target of a row that expects a move.
    const TGridCoord noVeto;
    // The calendar's layout: columns 0..6, rows 1..6, every cell fully visible.
    QTest::newRow("left") << int(Qt::Key_Left) << none << mid << noVeto << Cell(2, 3) << 1;
    QTest::newRow("right") << int(Qt::Key_Right) << none << mid << noVeto << Cell(4, 3) << 1;
    QTest::newRow("up") << int(Qt::Key_Up) << none << mid << noVeto << Cell(3, 2) << 1;
    QTest::newRow("down") << int(Qt::Key_Down) << none << mid << noVeto << Cell(3, 4) << 1;
    QTest::newRow("shift left") << int(Qt::Key_Left) << shift << mid << noVeto << Cell(2, 3) << 1;
    // Home and End change the column alone, from (3,3) to (0,3) or (6,3). With Ctrl they change
    // the row too, to the first or last cell that is not in the header row: (0,1) or (6,6).
    QTest::newRow("home") << int(Qt::Key_Home) << none << mid << noVeto << Cell(0, 3) << 1;
    QTest::newRow("end") << int(Qt::Key_End) << none << mid << noVeto << Cell(6, 3) << 1;
    QTest::newRow("ctrl home") << int(Qt::Key_Home) << ctrl << mid << noVeto << Cell(0, 1) << 1;
    QTest::newRow("ctrl end") << int(Qt::Key_End) << ctrl << mid << noVeto << Cell(6, 6) << 1;
    // Ctrl with Left or Right moves by a page of columns. All seven are visible here, so one page
    // reaches the edge.
    QTest::newRow("ctrl left") << int(Qt::Key_Left) << ctrl << mid << noVeto << Cell(0, 3) << 1;
    QTest::newRow("ctrl right") << int(Qt::Key_Right) << ctrl << mid << noVeto << Cell(6, 3) << 1;
    // A page is larger than the way left, so the move stops at row 1 or row 6. Ctrl gives the same
    // result here because all rows are visible; the scrolling rows further down tell the two
    // apart.
    QTest::newRow("page up") << int(Qt::Key_PageUp) << none << mid << noVeto << Cell(3, 1) << 1;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << none << mid << noVeto << Cell(3, 6) << 1;
    QTest::newRow("ctrl page up") << int(Qt::Key_PageUp) << ctrl << mid << noVeto << Cell(3, 1)
                                  << 1;
    QTest::newRow("ctrl page down")
        << int(Qt::Key_PageDown) << ctrl << mid << noVeto << Cell(3, 6) << 1;
    // Aimed at the current cell: nothing at all, no click.
    QTest::newRow("left at col 0")
        << int(Qt::Key_Left) << none << Cell(0, 4) << noVeto << Cell(0, 4) << 0;
    QTest::newRow("right at col 6")
        << int(Qt::Key_Right) << none << Cell(6, 4) << noVeto << Cell(6, 4) << 0;
    QTest::newRow("up at row 1") << int(Qt::Key_Up) << none << Cell(2, 1) << noVeto << Cell(2, 1)
                                 << 0;
    QTest::newRow("down at row 6")
        << int(Qt::Key_Down) << none << Cell(2, 6) << noVeto << Cell(2, 6) << 0;
    QTest::newRow("page up at row 1")
        << int(Qt::Key_PageUp) << none << Cell(5, 1) << noVeto << Cell(5, 1) << 0;
    // Ctrl with Up or Down scrolls the view and leaves the selection alone. With everything
    // visible there is nothing to scroll, so nothing happens.
    QTest::newRow("ctrl up, view cannot move")
        << int(Qt::Key_Up) << ctrl << mid << noVeto << mid << 0;
    QTest::newRow("ctrl down, view cannot move")
        << int(Qt::Key_Down) << ctrl << mid << noVeto << mid << 0;
    QTest::newRow("enter") << int(Qt::Key_Return) << none << mid << noVeto << mid << 0;
    QTest::newRow("f2") << int(Qt::Key_F2) << none << mid << noVeto << mid << 0;
    QTest::newRow("letter") << int(Qt::Key_A) << none << mid << noVeto << mid << 0;
    // Refused by the veto: the cell stays, the click still comes.
    QTest::newRow("vetoed left") << int(Qt::Key_Left) << none << mid << Cell(2, 3) << mid << 1;
    QTest::newRow("vetoed ctrl end") << int(Qt::Key_End) << ctrl << mid << Cell(6, 6) << mid << 1;
    QTest::newRow("vetoed page down")
        << int(Qt::Key_PageDown) << none << mid << Cell(3, 6) << mid << 1;
}

void TstGridKeyboard::navigation() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(TGridCoord, start);
    QFETCH(TGridCoord, vetoed);
    QFETCH(TGridCoord, expected);
    QFETCH(int, clicks);
    TestGrid& grid = *host_->grid;
    grid.ConfigureLikeCalendar();
    grid.MoveCurrentCell(start.X, start.Y, true, false);
    // Set after the start move, so that the veto bears on the key's move alone.
    grid.vetoed = {{vetoed.X, vetoed.Y}};
    grid.ClearRecords();
    int onClicks = 0;
    grid.SetOnClick([&](QObject* sender) {
        // A failed QCOMPARE returns from the lambda and not from the test. The count then stays
        // behind, so the comparison of onClicks below fails as well.
        QCOMPARE(sender, &grid);
        ++onClicks;
    });

    QTest::keyClick(&grid, OnScreen(grid, key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(Current(grid), expected);
    QCOMPARE(grid.clicks, clicks);
    // The grid's own record and the OnClick handler have to agree, also at zero and after a veto.
    QCOMPARE(onClicks, clicks);
    // The whole calendar fits, so no key may scroll it: the first column and the first row below
    // the header stay in place.
    QCOMPARE(View(grid), Cell(0, 1));
}

void TstGridKeyboard::pagesAndScrolling_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<TGridCoord>("start");
    QTest::addColumn<TGridCoord>("expected");
    QTest::addColumn<TGridCoord>("view");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("clientWidth");
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    // Column 3 ends at 258 and is fully visible in 259 pixels: Q = 2.
    QTest::newRow("ctrl right, exact fit")
        << int(Qt::Key_Right) << ctrl << Cell(1, 1) << Cell(3, 1) << Cell(2, 1) << 1 << 259;
    // One pixel less cuts off the end of column 3, leaving columns 1 and 2 fully visible. Q is one
    // less than that number, now 1, so the selection goes from column 1 to 2 instead of 3.
    QTest::newRow("ctrl right, one pixel short")
        << int(Qt::Key_Right) << ctrl << Cell(1, 1) << Cell(2, 1) << Cell(2, 1) << 1 << 258;
    // Default grid (5 x 5, fixed column 0 and row 0, 64 x 24) in a 200 x 100 client area:
    // columns 1 and 2 and rows 1 to 3 are fully visible, so Q = 1 and P = 2.
    QTest::newRow("right scrolls")
        << int(Qt::Key_Right) << none << Cell(2, 1) << Cell(3, 1) << Cell(2, 1) << 1 << 200;
    // Row 4 is not fully visible at first; the view moves down by one row, just enough to show
    // rows 2 to 4.
    QTest::newRow("down scrolls") << int(Qt::Key_Down) << none << Cell(1, 3) << Cell(1, 4)
                                  << Cell(1, 2) << 1 << 200;
    // P = 2 takes the selection from row 1 to row 3. The view stops at row 2, because from there
    // the last three rows already fill the client area.
    QTest::newRow("page down") << int(Qt::Key_PageDown) << none << Cell(1, 1) << Cell(1, 3)
                               << Cell(1, 2) << 1 << 200;
    // With Ctrl the selection goes to the last fully visible row, 3, and the view stays where it
    // was.
    QTest::newRow("ctrl page down")
        << int(Qt::Key_PageDown) << ctrl << Cell(1, 1) << Cell(1, 3) << Cell(1, 1) << 1 << 200;
    QTest::newRow("ctrl right") << int(Qt::Key_Right) << ctrl << Cell(1, 1) << Cell(2, 1)
                                << Cell(2, 1) << 1 << 200;
    // The counterpart of the calendar rows in which the view cannot move: here it scrolls by one
    // row, while the selection stays and no click comes.
    QTest::newRow("ctrl down moves the view only")
        << int(Qt::Key_Down) << ctrl << Cell(1, 1) << Cell(1, 1) << Cell(1, 2) << 0 << 200;
    // The last cell is (4,4). Two columns and three rows fit, so the view ends at column 3 and row
    // 2.
    QTest::newRow("ctrl end") << int(Qt::Key_End) << ctrl << Cell(1, 1) << Cell(4, 4) << Cell(3, 2)
                              << 1 << 200;
}

void TstGridKeyboard::pagesAndScrolling() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(TGridCoord, start);
    QFETCH(TGridCoord, expected);
    QFETCH(TGridCoord, view);
    QFETCH(int, clicks);
    QFETCH(int, clientWidth);
    TestGrid& grid = *host_->grid;
    // The client area lies inside a border of 2 pixels on each side, hence 4 more in both
    // directions: a height of 104 leaves the 100 pixels that the rows assume.
    grid.resize(clientWidth + 4, 104);
    // The calendar layout is left out on purpose of the numbers above, which hold for the default
    // 5 by 5 grid.
    grid.MoveCurrentCell(start.X, start.Y, true, false);
    grid.ClearRecords();
    QTest::keyClick(&grid, OnScreen(grid, key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(Current(grid), expected);
    QCOMPARE(View(grid), view);
    QCOMPARE(grid.clicks, clicks);
}

void TstGridKeyboard::onKeyDownChangesOrSwallows_data() {
    QTest::addColumn<int>("pressed");
    QTest::addColumn<int>("replacement");
    QTest::addColumn<TGridCoord>("expected");
    QTest::addColumn<int>("clicks");
    QTest::newRow("unchanged") << int(Qt::Key_Up) << int(Qt::Key_Up) << Cell(3, 2) << 1;
    QTest::newRow("up becomes down") << int(Qt::Key_Up) << int(Qt::Key_Down) << Cell(3, 4) << 1;
    QTest::newRow("letter becomes home") << int(Qt::Key_H) << int(Qt::Key_Home) << Cell(0, 3) << 1;
    // A replacement of 0 means that the handler has used up the key: no move and no click.
    QTest::newRow("swallowed") << int(Qt::Key_Up) << 0 << Cell(3, 3) << 0;
}

void TstGridKeyboard::onKeyDownChangesOrSwallows() {
    QFETCH(int, pressed);
    QFETCH(int, replacement);
    QFETCH(TGridCoord, expected);
    QFETCH(int, clicks);
    TestGrid& grid = *host_->grid;
    grid.ConfigureLikeCalendar();
    grid.MoveCurrentCell(3, 3, true, false);
    grid.ClearRecords();
    std::vector<int> seen;
    // The key comes by reference, and the grid acts on what the handler leaves in it. It is
    // recorded before the change, so seen holds the key as it was pressed.
    grid.SetOnKeyDown([&](QObject*, int& key, TShiftState shift) {
        seen.push_back(key);
        QVERIFY(HasShift(shift, TShift::Ctrl) == false);
        key = replacement;
    });
    int keyPresses = 0;
    grid.SetOnKeyPress([&](QObject*, char32_t&) { ++keyPresses; });
    int keyUps = 0;
    grid.SetOnKeyUp([&](QObject*, int&, TShiftState) { ++keyUps; });

    QTest::keyClick(&grid, OnScreen(grid, pressed));
    QCOMPARE(seen, std::vector<int>{pressed});
    QCOMPARE(Current(grid), expected);
    QCOMPARE(grid.clicks, clicks);
    // The release is reported even when the handler swallowed the press.
    QCOMPARE(keyUps, 1);
    // A swallowed or arrow key is no character.
    QCOMPARE(keyPresses, replacement != 0 && pressed == Qt::Key_H ? 1 : 0);
}

void TstGridKeyboard::onKeyPressForCharacters_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("character"); // 0 for no OnKeyPress
    QTest::newRow("letter") << int(Qt::Key_A) << QString("a") << int('a');
    QTest::newRow("digit") << int(Qt::Key_7) << QString("7") << int('7');
    // The character is the Unicode code point, 0xE4 for ä, not the bytes of its UTF-8 form.
    QTest::newRow("umlaut") << int(Qt::Key_Adiaeresis) << QString::fromUtf8("ä") << 0xE4;
    QTest::newRow("arrow") << int(Qt::Key_Left) << QString() << 0;
    // Escape carries a text, the control character 0x1B, and still must not reach OnKeyPress; an
    // empty text is not the only reason for silence.
    QTest::newRow("escape") << int(Qt::Key_Escape) << QString("\x1b") << 0;
}

void TstGridKeyboard::onKeyPressForCharacters() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, character);
    TestGrid& grid = *host_->grid;
    std::vector<char32_t> typed;
    grid.SetOnKeyPress([&](QObject* sender, char32_t& c) {
        QCOMPARE(sender, &grid);
        typed.push_back(c);
    });
    // Built by hand so that each row decides the text itself; QTest::keyClick would derive one
    // from the key.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&grid, &press);
    if (character == 0) {
        QVERIFY(typed.empty());
    } else {
        QCOMPARE(typed, std::vector<char32_t>{char32_t(character)});
    }
}

namespace {

// Records the text of every key press that reaches the watched widget.
class KeyPressRecorder : public QObject {
public:
    QStringList texts;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            texts << static_cast<QKeyEvent*>(event)->text();
        }
        // False lets the event go on to the window, so watching does not change what happens to
        // it.
        return false;
    }
};

} // namespace

void TstGridKeyboard::onKeyPressDecidesWhatTravels_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("withHandler");
    QTest::addColumn<int>("replacement"); // what the handler sets; -1 leaves the character
    QTest::addColumn<QStringList>("atParent");
    const int keep = -1;
    QTest::newRow("no handler") << int(Qt::Key_A) << false << keep << QStringList{"a"};
    QTest::newRow("left as typed") << int(Qt::Key_A) << true << keep << QStringList{"a"};
    QTest::newRow("changed") << int(Qt::Key_A) << true << int('b') << QStringList{"b"};
    // A code point above 0xFFFF takes two UTF-16 units. Both must arrive in the text of a single
    // key press, not as two presses.
    QTest::newRow("changed beyond BMP")
        << int(Qt::Key_A) << true << 0x1F600 << QStringList{QString::fromUtf8("\U0001F600")};
    // The empty list means that no key press reaches the parent at all, not one with an empty
    // text.
    QTest::newRow("swallowed") << int(Qt::Key_A) << true << 0 << QStringList{};
    // Space is a character the grid does not use either.
    QTest::newRow("space changed") << int(Qt::Key_Space) << true << int('_') << QStringList{"_"};
}

void TstGridKeyboard::onKeyPressDecidesWhatTravels() {
    QFETCH(int, key);
    QFETCH(bool, withHandler);
    QFETCH(int, replacement);
    QFETCH(QStringList, atParent);
    TestGrid& grid = *host_->grid;
    grid.ConfigureLikeCalendar();
    grid.MoveCurrentCell(3, 3, true, false);
    grid.ClearRecords();
    int calls = 0;
    if (withHandler) {
        grid.SetOnKeyPress([&](QObject*, char32_t& c) {
            ++calls;
            // A replacement of 0 passes this test as well and swallows the character; only -1
            // leaves it untouched.
            if (replacement >= 0) {
                c = char32_t(replacement);
            }
        });
    }
    KeyPressRecorder parent;
    // Qt hands a key press that a widget does not accept to its parent, so a filter on the window
    // sees what the grid lets through, with the text as the handler left it.
    host_->window.installEventFilter(&parent);
    QTest::keyClick(&grid, OnScreen(grid, key));
    host_->window.removeEventFilter(&parent);
    QCOMPARE(calls, withHandler ? 1 : 0);
    QCOMPARE(parent.texts, atParent);
    // A character, changed or not, neither moves the selection nor counts as a click.
    QCOMPARE(Current(grid), Cell(3, 3));
    QCOMPARE(grid.clicks, 0);
}

void TstGridKeyboard::tabLeavesTheGrid() {
    TestGrid& grid = *host_->grid;
    grid.ConfigureLikeCalendar();
    grid.MoveCurrentCell(3, 3, true, false);
    grid.ClearRecords();
    int exits = 0;
    grid.SetOnExit([&](QObject*) { ++exits; });
    QTest::keyClick(&grid, Qt::Key_Tab);
    // The edit field is the next stop for the focus in the host window; the check is repeated
    // until the focus has arrived or the time is up.
    QTRY_VERIFY(host_->edit->hasFocus());
    QCOMPARE(exits, 1);
    QCOMPARE(Current(grid), Cell(3, 3));
    QCOMPARE(grid.clicks, 0);
    QVERIFY(!grid.IsActiveControl());
}

void TstGridKeyboard::failingClickHandlerReachesHandler() {
    // Has to exist before the key is sent, since it collects the message of an exception that a
    // handler throws during the event.
    ExceptionCapture errors;
    TestGrid& grid = *host_->grid;
    grid.ConfigureLikeCalendar();
    grid.MoveCurrentCell(3, 3, true, false);
    grid.SetOnClick([](QObject*) { throw std::runtime_error("click failed"); });
    QTest::keyClick(&grid, OnScreen(grid, Qt::Key_Right));
    // The whole list is compared, so the failure must be reported exactly once.
    QCOMPARE(errors.messages, QStringList{"click failed"});
    // What happened before the failure stays; the grid goes on working.
    QCOMPARE(Current(grid), Cell(4, 3));
    // An empty handler takes the throwing one away, so the next key shows the plain move from
    // column 4 to 5.
    grid.SetOnClick({});
    QTest::keyClick(&grid, OnScreen(grid, Qt::Key_Right));
    QCOMPARE(Current(grid), Cell(5, 3));
}

QTEST_MAIN(TstGridKeyboard)
#include "tst_gridkeyboard.moc"
