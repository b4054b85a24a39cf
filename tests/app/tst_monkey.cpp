// A random walk through the whole program: thousands of key presses, clicks, double clicks,
// drags, resizes, minimising and the About window, sent through Qt's event delivery to the
// widget that would receive them, with the program's rules checked after every event against
// dates computed with <chrono> (tests/support/Dates.h).
//
// The walk is repeatable: DATORA_MONKEY_SEED=<n> replays a walk (the seed is printed with every
// failure), DATORA_MONKEY_EVENTS=<n> shortens or lengthens it. Its length is a number of events,
// never a time, so that a seed replays the same events on any machine; the count walked is
// printed at the end.

#include "platform/application/ErrorBox.h"
#include "platform/core/ExceptionGuard.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/DateSteps.h"
#include "tests/support/ExceptionCapture.h"

#include <QKeySequence>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <optional>
#include <random>

using namespace datora;
using namespace datora::test;

namespace {

// Taken when DATORA_MONKEY_SEED is unset or is not an unsigned number, so a plain run draws the
// same random sequence every time.
constexpr std::uint64_t kDefaultSeed = 20240611;
#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer slows every event down, so such a build walks half the events and waits for
// fewer timer ticks.
constexpr int kEvents = 3000;
constexpr int kTickWaits = 3;
#else
constexpr int kEvents = 6000;
constexpr int kTickWaits = 8;
#endif
// Run sends a probe in place of the last event of each block: events 399, 799 and so on, plus one
// after the last event.
constexpr int kProbeEvery = 400;
// How long activation and the end of a drag may take: they come within moments, but a loaded
// machine must not fail the walk.
constexpr int kSettleMs = 10000;
// The log keeps this many of the newest entries; they form the tail of a failure report.
constexpr std::size_t kLogLength = 40;

// The caption until the date first changes; from then on CheckAfter expects the long date instead.
const QString kTitle = QStringLiteral("Orlen's Datora");
// The one error text the walk tolerates. It is compared exactly, so any other wording fails the
// walk even where an error is allowed.
const QString kEncodeError = QStringLiteral("Invalid argument to date encode.");

// ---- Dates, from <chrono> alone (tests/support/Dates.h) --------------------------------------

struct CivilDate {
    // The zeros are a placeholder and no valid date: months and days count from 1, and LongDate
    // indexes its table with m - 1.
    int y = 0;
    int m = 0;
    int d = 0;
    bool operator==(const CivilDate&) const = default;
};

CivilDate CivilOf(DateValue value) {
    const int ymd = YmdOf(value);
    return {YearOf(ymd), MonthOf(ymd), DayOf(ymd)};
}

struct Cell {
    // Columns run from 0 to 6. Row 0 is the header with the weekday names and rows 1 to 6 hold the
    // days; the -1 defaults lie outside the grid.
    int col = -1;
    int row = -1;
    bool operator==(const Cell&) const = default;
};

// Weeks start on Sunday in the program's default texts.
Cell CellOf(CivilDate date) {
    const TGridCoord cell = ExpectedCell(Ymd(date.y, date.m, date.d), 0);
    return {cell.X, cell.Y};
}

// The day a cell of date's month stands for; 0 for the header row and the empty cells.
int DayAt(CivilDate date, Cell cell) {
    // The 0 is the same week start that CellOf passes. The two must agree, or the cell of a date
    // would not lead back to its day.
    return ExpectedDayAt(date.y, date.m, 0, cell.col, cell.row);
}

// The caption the program should show once the date has changed. The month names are spelled out
// here, so the expectation does not follow the machine's locale.
QString LongDate(CivilDate date) {
    static const char* const months[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    // The year is padded to four digits and the day is not: year 5, month 3, day 7 gives "March 7,
    // 0005".
    return QStringLiteral("%1 %2, %3")
        .arg(QString::fromLatin1(months[date.m - 1]))
        .arg(date.d)
        .arg(date.y, 4, 10, QChar('0'));
}

// The form used in the log and in failure messages, with every part padded: year 5, month 3, day 7
// gives "0005-03-07".
QString Text(CivilDate date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.y, 4, 10, QChar('0'))
        .arg(date.m, 2, 10, QChar('0'))
        .arg(date.d, 2, 10, QChar('0'));
}

// ---- What the buttons and keys do ------------------------------------------------------------

enum class Action { None, PrevYear, PrevMonth, NextYear, NextMonth, About, Exit };

// The expected outcome of a year or month step: the date shown afterwards, and whether exactly one
// error must be reported along with it.
struct Stepped {
    CivilDate date;
    bool error = false;
};

// The steps as tests/support/DateSteps.h has them.
Stepped Step(Action action, CivilDate date) {
    // CheckExpected calls this for the four year and month steps only; any other action would go
    // through with a default DateStep.
    const int ymd = Ymd(date.y, date.m, date.d);
    DateStep step;
    switch (action) {
    case Action::NextMonth:
    case Action::PrevMonth:
        step = ExpectedMonthStep(ymd, action == Action::NextMonth ? +1 : -1);
        break;
    case Action::NextYear:
    case Action::PrevYear:
        step = ExpectedYearStep(ymd, action == Action::NextYear ? +1 : -1);
        break;
    default:
        break;
    }
    const int after = step.DateAfter(ymd);
    return {{YearOf(after), MonthOf(after), DayOf(after)}, step.fails};
}

// Covers the letter alone and looks at no modifiers; KeyExpected decides when the letter counts.
// RandomKey also uses it to find letters that have no action.
Action AcceleratorAction(int key) {
    switch (key) {
    case Qt::Key_L:
        return Action::PrevYear;
    case Qt::Key_M:
        return Action::PrevMonth;
    case Qt::Key_N:
        return Action::NextYear;
    case Qt::Key_H:
        return Action::NextMonth;
    case Qt::Key_A:
        return Action::About;
    case Qt::Key_X:
        return Action::Exit;
    default:
        return Action::None;
    }
}

// The selected date after a navigation key on the calendar.
CivilDate Navigated(CivilDate date, int key, bool ctrl) {
    // Works on cells, not on days: the key moves the cell, the result is clamped to the day rows,
    // and the date follows only if that cell holds a day. From 1 March 2024, a Friday in column 5,
    // Left aims at column 4, which is empty, so the date stays.
    Cell to = CellOf(date);
    switch (key) {
    case Qt::Key_Left:
        to.col = ctrl ? 0 : to.col - 1;
        break;
    case Qt::Key_Right:
        to.col = ctrl ? 6 : to.col + 1;
        break;
    case Qt::Key_Up:
        // Ctrl with Up or Down moves by 0, so the key is expected to leave the date alone.
        to.row -= ctrl ? 0 : 1;
        break;
    case Qt::Key_Down:
        to.row += ctrl ? 0 : 1;
        break;
    case Qt::Key_Home:
        // Home stays in the current row, while Ctrl+Home goes to the first day row. Either target
        // may be an empty cell, and then the date does not change.
        to = {0, ctrl ? 1 : to.row};
        break;
    case Qt::Key_End:
        to = {6, ctrl ? 6 : to.row};
        break;
    case Qt::Key_PageUp:
        // Page Up and Page Down stay within the month shown: they aim at the first or last day row
        // in the same column.
        to.row = 1;
        break;
    case Qt::Key_PageDown:
        to.row = 6;
        break;
    default:
        break;
    }
    // A step over an edge stops there and does not wrap: Left from column 0 gives -1 and is
    // brought back to 0. The lowest row is 1 because row 0 is the header.
    to = {std::clamp(to.col, 0, 6), std::clamp(to.row, 1, 6)};
    if (const int day = DayAt(date, to); day != 0) {
        date.d = day;
    }
    return date;
}

bool IsNavigationKey(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
           key == Qt::Key_Down || key == Qt::Key_Home || key == Qt::Key_End ||
           key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

// A subset of the navigation keys. On a button the arrows walk the controls, so KeyExpected tests
// for them before the wider group.
bool IsArrowKey(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// A point as QTest can send it: QTest takes the null point for the widget's centre, so the
// pixel next to it stands in.
QPoint Sendable(QPoint point) {
    // Callers must work out the expected cell from the point returned here, since that is the
    // point the widget really receives.
    return point.isNull() ? QPoint(1, 0) : point;
}

// A window point in a widget's coordinates.
QPoint LocalPoint(const QWidget* widget, const QWidget* window, QPoint point) {
    // The result may be negative or beyond the widget's size when the window point lies outside
    // it, as happens in drags that leave the calendar.
    return Sendable(widget->mapFrom(window, point));
}

// The cell under a point of the calendar (widget coordinates), by the grid's geometry: cells
// of (client extent - 6) div 7 with 1-pixel lines, each cell owning the line after it.
std::optional<Cell> CellUnder(const TCalendar& calendar, QPoint point) {
    const QRect client = calendar.ClientRect();
    const QPoint p = point - client.topLeft();
    // With a client width of 200 the pitch is 194 / 7 + 1 = 28, so x = 55 falls in column 1. For a
    // width below 6 the negative numerator truncates to 0 and the pitch is still 1, which matters
    // because Resize shrinks the window down to one pixel.
    const int pitchX = (client.width() - 6) / 7 + 1;
    const int pitchY = (client.height() - 6) / 7 + 1;
    // Negative offsets must go before the division, which truncates towards zero and would put -5
    // in column 0. The upper bound drops the strip left over by the rounding: with a width of 200,
    // x from 196 to 199 belongs to no cell.
    if (p.x() < 0 || p.y() < 0 || p.x() >= 7 * pitchX || p.y() >= 7 * pitchY) {
        return std::nullopt;
    }
    return Cell{p.x() / pitchX, p.y() / pitchY};
}

// Accepts null because the active window and the focus widget, which the log prints, may both be
// absent.
QString NameOf(const QWidget* widget) {
    if (widget == nullptr) {
        return QStringLiteral("nothing");
    }
    const QString name = widget->objectName();
    return name.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : name;
}

// Qt's warnings that the walk provokes by design: keys and clicks nobody takes, raising on the
// offscreen platform.
QtMessageHandler g_previousHandler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Only warnings with one of these two texts are dropped; every other message goes on to the
    // handler that was installed before.
    if (type == QtWarningMsg && (message.contains(QLatin1String("not accepted by receiving")) ||
                                 message.contains(QLatin1String("does not support raise()")))) {
        return;
    }
    g_previousHandler(type, context, message);
}

// ---- The walk --------------------------------------------------------------------------------

class Monkey {
public:
    // Only seeds the generator. The program itself is started by Run.
    explicit Monkey(std::uint64_t seed) : rng_(seed) {}
    // Ends the program on every way out of the walk, including a failure in the middle of a drag
    // with buttons still down.
    ~Monkey() { Stop(); }
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // An empty string when every check held; otherwise what failed and the events before it.
    QString Run(int events);
    // After a full walk this is the number of events asked for; after a failure it is the index of
    // the failing event, the same number its log entry carries.
    int EventsDone() const { return done_; }

private:
    // What an event may do that its checks do not predict.
    struct Allow {
        // Permits the date encode error and no other; CheckAfter still compares the text of each
        // message.
        bool error = false;
        bool exit = false;
    };
    // The state before an event.
    struct Before {
        // Run takes one of these before each event. Key, Click and Drag take their own after
        // activating a window, because activation can move the focus.
        CivilDate date;
        bool capture = false;
        bool aboutVisible = false;
        QWidget* focus = nullptr;
    };
    // What an event must do; nothing is checked beyond the invariants unless known.
    struct Expected {
        // When this stays false, CheckExpected compares nothing and only decides what CheckAfter
        // may tolerate. When it is true, fields left at their defaults count too: no action and no
        // date mean that the date must not change.
        bool known = false;
        Action action = Action::None;
        std::optional<CivilDate> date; // the date after, when the event moves the day itself
        QWidget* focus = nullptr;      // the focus after, when set
        bool hidesAbout = false;
    };

    TMainScreen& Main() { return program_->Main(); }
    TAboutfm& About() { return program_->About(); }
    TCalendar& Calendar() { return *Main().Calendar1; }

    // Both ends are included and low must not exceed high. Each draw advances the one generator
    // behind the whole walk, so adding, removing or reordering a draw anywhere changes what every
    // seed replays from that point on.
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    // The list must not be empty. An item listed twice is twice as likely, which the callers use
    // as a weight, and all items are evaluated before one is chosen.
    template <class T> T Pick(std::initializer_list<T> items) {
        return *(items.begin() + Uniform(0, static_cast<int>(items.size()) - 1));
    }

    void Start();
    void Stop();
    void ReleaseAll();
    void Log(const QString& what);
    bool Activate(QWidget& window);
    Before Snapshot() const;
    // Reads the calendar at each call, so a date that has to be compared later must be copied
    // before the event is sent.
    CivilDate Date() const { return CivilOf(program_->Main().Calendar1->SelectedDate()); }
    CivilDate RandomDate();
    TForm* PickWindow();
    QPoint PickPoint(TForm& window, bool mayLeave);
    QWidget* Under(TForm& window, QPoint point);
    Action ButtonAction(const QWidget* widget);
    bool IsMainButton(const QWidget* widget);
    // The control after (or before) one of the main window's, in tab order with wrap-around.
    QWidget* Neighbour(const QWidget* control, bool forward);

    QString Event(Allow& allow);
    QString Key(Qt::Key key, Qt::KeyboardModifiers mods, Allow& allow);
    QString RandomKey(Allow& allow);
    QString Click(bool twice, Allow& allow);
    QString Drag(Allow& allow);
    QString Press(Allow& allow);
    QString Move();
    QString Release(Allow& allow);
    QString Resize();
    QString MinimiseAndRestore();
    QString AboutShowOrHide();
    QString SwitchWindow();
    QString MoveFocus();
    QString Jump();
    QString HoldStill();
    QString Probe(Allow& allow);

    Expected KeyExpected(const Before& before, QWidget* target, int key,
                         Qt::KeyboardModifiers mods);
    QString CheckExpected(const Before& before, const Expected& expected, Allow& allow);
    QString CheckAfter(const Before& before, const Allow& allow);

    // Not seeded again when the program restarts after Exit, so the walk goes on with fresh events
    // and does not repeat its beginning.
    std::mt19937_64 rng_;
    // Null before Start and after Stop. Main, About, Calendar, Date and Log all go through it and
    // may be used only in between.
    std::unique_ptr<ProgramFixture> program_;
    std::optional<ExceptionCapture> errors_; // what reached the guard while the program ran
    // Decides which caption CheckAfter expects. It never goes back to false while a program runs,
    // even if the walk returns to the starting date.
    bool changed_ = false;                   // the date has changed since the program started
    // The widget that took the first press of the current hold. Further presses and moves go to it
    // until every button is up; a QPointer, so it turns null if the widget is destroyed.
    QPointer<QWidget> grabber_;
    // Buttons pressed by Press and not yet released. Click and Drag send their own releases and
    // never appear here.
    Qt::MouseButtons held_;
    // Counts over the whole walk and not per program start, which bounds the real time spent
    // waiting.
    int tickWaits_ = 0;
    int done_ = 0;
    std::deque<QString> log_;
};

void Monkey::Start() {
    program_ = std::make_unique<ProgramFixture>();
    // The application installs its error box; the walk records instead, and carries on.
    errors_.emplace();
    changed_ = false;
    Log(QStringLiteral("program started on %1").arg(Text(Date())));
    // The other starts keep the opening date and caption, so the checks also cover events that
    // come before any date change.
    if (Chance(0.6)) {
        Jump();
    }
}

void Monkey::Stop() {
    // The buttons go up first because the releases need living widgets; after that Start is undone
    // in reverse. A second call finds nothing held and no program, and does nothing.
    ReleaseAll();
    errors_.reset();
    program_.reset();
}

// Every held button goes up over the widget that took its press, as Qt delivers it.
void Monkey::ReleaseAll() {
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (held_.testFlag(b)) {
            // If the pressed widget is gone the main window gets the release, and without a
            // program nobody does. The flag is cleared in every case, so the bookkeeping cannot
            // keep a button down.
            QWidget* target = grabber_ ? grabber_.data() : program_ ? &Main() : nullptr;
            if (target != nullptr) {
                QTest::mouseRelease(target, b, {}, QPoint(1, 1));
            }
            held_.setFlag(b, false);
        }
    }
    grabber_ = nullptr;
}

// The bracket shows the state at the moment of the call. Event methods log before the event's
// outcome is checked, so the last line of a report names the event that failed.
void Monkey::Log(const QString& what) {
    const TCalendar& cal = Calendar();
    log_.push_back(QStringLiteral("#%1 %2   [%3 at %4,%5%6; %7 active, focus on %8]")
                       .arg(done_)
                       .arg(what, Text(Date()))
                       .arg(cal.Col())
                       .arg(cal.Row())
                       .arg(CaptureHolder() != nullptr ? QStringLiteral(", dragging") : QString(),
                            NameOf(QApplication::activeWindow()),
                            NameOf(QApplication::focusWidget())));
    if (log_.size() > kLogLength) {
        log_.pop_front();
    }
}

// As a window manager activates a window the user clicks on.
bool Monkey::Activate(QWidget& window) {
    if (QApplication::activeWindow() == &window) {
        return true;
    }
    window.activateWindow();
    return QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; },
                           kSettleMs);
}

Monkey::Before Monkey::Snapshot() const {
    Before b;
    b.date = Date();
    b.capture = CaptureHolder() != nullptr;
    b.aboutVisible = program_->About().isVisible();
    b.focus = QApplication::focusWidget();
    return b;
}

CivilDate Monkey::RandomDate() {
    // Five of the seven cases aim at places where steps go wrong most easily: the first and last
    // month, the first and last year, and 29 February, from which a year step reaches a year
    // without that day. The remaining two draw any date.
    switch (Uniform(0, 6)) {
    case 0:
        return {9999, 12, Uniform(1, 31)};
    case 1:
        return {1, 1, Uniform(1, 31)};
    case 2: {
        const int m = Uniform(1, 12);
        return {9999, m, Uniform(1, MonthLengthOf(9999, m))};
    }
    case 3: {
        const int m = Uniform(1, 12);
        return {1, m, Uniform(1, MonthLengthOf(1, m))};
    }
    case 4:
        return {Pick({4, 9996, 2000, 1996}), 2, 29};
    default: {
        const int y = Uniform(1, 9999);
        const int m = Uniform(1, 12);
        return {y, m, Uniform(1, MonthLengthOf(y, m))};
    }
    }
}

TForm* Monkey::PickWindow() {
    // A hidden About window is never picked, so mouse events go only to a window that could
    // receive them.
    if (About().isVisible() && Chance(0.3)) {
        return &About();
    }
    return &Main();
}

// A point of the window, aimed at its controls more often than at the space between them;
// with mayLeave also around and far outside the window.
QPoint Monkey::PickPoint(TForm& window, bool mayLeave) {
    const auto inside = [this](const QRect& r) {
        // QRect's right and bottom are the last pixels inside the rectangle, so the inclusive draw
        // of Uniform does not step over the edge.
        return QPoint(Uniform(r.left(), r.right()), Uniform(r.top(), r.bottom()));
    };
    if (mayLeave && Chance(0.3)) {
        const QRect around = window.rect().adjusted(-300, -300, 300, 300);
        return inside(around);
    }
    QWidget* control = nullptr;
    if (&window == &Main()) {
        // Of ten draws five aim at the calendar, three at a button, one at a label, and one leaves
        // control null, which means any point of the window.
        const int which = Uniform(0, 9);
        if (which < 5) {
            control = &Calendar();
        } else if (which < 8) {
            control = Pick<QWidget*>({Main().PrevYearBtn, Main().PrevMonthBtn, Main().NBextYearBtn,
                                      Main().NextMonthBtn, Main().Aboutbtn, Main().Button1});
        } else if (which < 9) {
            control = Pick<QWidget*>({Main().Titltelbl, Main().Label2});
        }
    } else if (Chance(0.6)) {
        control = About().Button1;
    }
    if (control == nullptr) {
        return inside(window.rect());
    }
    QRect r = control->rect();
    if (mayLeave && control == &Calendar()) {
        r.adjust(-40, -40, 40, 40); // across the edges, releases outside the calendar
    }
    const QPoint point = control->mapTo(&window, inside(r));
    // After a shrinking resize a control can lie partly or wholly outside the window. A point that
    // may not leave is then drawn again from the window's own area.
    return mayLeave || window.rect().contains(point) ? point : inside(window.rect());
}

QWidget* Monkey::Under(TForm& window, QPoint point) {
    // childAt gives null for bare window area and for points outside the window; both then count
    // as the window itself.
    QWidget* child = window.childAt(point);
    return child != nullptr ? child : &window;
}

// Null and widgets that are not buttons of the main window give None, so callers can pass the
// focus widget or the grabber without testing it first.
Action Monkey::ButtonAction(const QWidget* widget) {
    TMainScreen& m = Main();
    if (widget == m.PrevYearBtn) {
        return Action::PrevYear;
    }
    if (widget == m.PrevMonthBtn) {
        return Action::PrevMonth;
    }
    if (widget == m.NBextYearBtn) {
        return Action::NextYear;
    }
    if (widget == m.NextMonthBtn) {
        return Action::NextMonth;
    }
    if (widget == m.Aboutbtn) {
        return Action::About;
    }
    if (widget == m.Button1) {
        return Action::Exit;
    }
    return Action::None;
}

bool Monkey::IsMainButton(const QWidget* widget) {
    return ButtonAction(widget) != Action::None;
}

// The list is the tab order the program is expected to have. A widget that is not in it yields
// null, and KeyExpected then makes no prediction.
QWidget* Monkey::Neighbour(const QWidget* control, bool forward) {
    const std::vector<QWidget*> order{&Calendar(),         Main().PrevYearBtn,  Main().PrevMonthBtn,
                                      Main().NBextYearBtn, Main().NextMonthBtn, Main().Aboutbtn,
                                      Main().Button1};
    const auto at = std::find(order.begin(), order.end(), control);
    if (at == order.end()) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(at - order.begin());
    // The index is unsigned, so going back adds size - 1 where it might have subtracted 1: from
    // the calendar at 0 that is 6 % 7 = 6, Button1, and going forward from 6 gives 7 % 7 = 0.
    return order[(index + (forward ? 1 : order.size() - 1)) % order.size()];
}

// Each round clears the recorded errors, takes a snapshot, sends one event or a probe and checks
// the rules. The loop makes events + 1 rounds, the extra one being a closing probe, so a walk that
// passes has shown at its end that the program still responds.
QString Monkey::Run(int events) {
    Start();
    for (done_ = 0;; ++done_) {
        const bool last = done_ >= events;
        // CheckExpected compares the exact number of messages, so nothing may be left over from
        // the round before.
        errors_->messages.clear();
        const Before before = Snapshot();
        Allow allow;
        QString failure =
            last || done_ % kProbeEvery == kProbeEvery - 1 ? Probe(allow) : Event(allow);
        // The general rules are checked only when the event's own check passed, so the more
        // specific failure is the one reported.
        if (failure.isEmpty()) {
            failure = CheckAfter(before, allow);
        }
        if (!failure.isEmpty()) {
            // The failure must stay on the first line: the test hands only that line to QFAIL.
            QStringList lines{failure, QStringLiteral("last events:")};
            lines.append(QStringList(log_.begin(), log_.end()));
            return lines.join(QLatin1Char('\n'));
        }
        if (last) {
            return {};
        }
        // An Exit that was allowed ends this program and not the walk. The restart waits until the
        // checks are done, because they still read the old program's windows.
        if (program_->App().Terminated()) {
            Stop();
            Start();
        }
    }
}

QString Monkey::Event(Allow& allow) {
    // With a button held, the draw is out of 100 and favours moves (42) and releases (22), with
    // keys, focus changes and window changes mixed in. Whole clicks and drags are left out, since
    // they need all buttons up.
    if (held_ != Qt::NoButton) {
        const int r = Uniform(0, 99);
        if (r < 42) {
            return Move();
        }
        if (r < 64) {
            return Release(allow);
        }
        if (r < 67) {
            return Press(allow);
        }
        if (r < 77) {
            return RandomKey(allow);
        }
        if (r < 81) {
            return MoveFocus();
        }
        if (r < 84) {
            return SwitchWindow();
        }
        if (r < 87) {
            return AboutShowOrHide();
        }
        if (r < 90) {
            return Resize();
        }
        if (r < 91) {
            return MinimiseAndRestore();
        }
        return HoldStill();
    }
    // With no button down the draw is out of 1000: 430 for keys, 210 for clicks, 50 each for
    // double clicks and presses, 60 for whole drags, and smaller shares for the rest. The last 13
    // fall through to another key.
    const int r = Uniform(0, 999);
    if (r < 430) {
        return RandomKey(allow);
    }
    if (r < 640) {
        return Click(false, allow);
    }
    if (r < 690) {
        return Click(true, allow);
    }
    if (r < 740) {
        return Press(allow);
    }
    if (r < 800) {
        return Drag(allow);
    }
    if (r < 820) {
        return Move();
    }
    if (r < 850) {
        return Resize();
    }
    if (r < 865) {
        return MinimiseAndRestore();
    }
    if (r < 905) {
        return AboutShowOrHide();
    }
    if (r < 945) {
        return SwitchWindow();
    }
    if (r < 975) {
        return MoveFocus();
    }
    if (r < 985) {
        return Jump();
    }
    if (r < 987) {
        Log(QStringLiteral("main window closed"));
        Main().close(); // the close box, Alt+F4
        QCoreApplication::processEvents();
        // Lets CheckAfter accept the end of the program, while the line below insists on it. Run
        // then starts a new one.
        allow.exit = true;
        return program_->App().Terminated()
                   ? QString()
                   : QStringLiteral("closing the main window did not end the program");
    }
    return RandomKey(allow);
}

QString Monkey::RandomKey(Allow& allow) {
    const Qt::KeyboardModifiers none;
    // Of 100 keys, 35 navigate, 27 are accelerator letters, 10 are Tab, 12 are Enter, Space or
    // Escape, and 16 are letters or digits without an action.
    const int r = Uniform(0, 99);
    if (r < 35) {
        const Qt::Key key = Pick({Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                                  Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown});
        const Qt::KeyboardModifiers mods =
            Pick<Qt::KeyboardModifiers>({none, none, none, Qt::ShiftModifier, Qt::ControlModifier,
                                         Qt::ControlModifier | Qt::ShiftModifier});
        return Key(key, mods, allow);
    }
    if (r < 62) {
        const int letter = Uniform(0, 99);
        // A appears in 5 and X in 3 of 100 of these draws, so most of them step the date and
        // restarts through Exit stay rare.
        const Qt::Key key = letter < 92   ? Pick({Qt::Key_L, Qt::Key_M, Qt::Key_N, Qt::Key_H})
                            : letter < 97 ? Qt::Key_A
                                          : Qt::Key_X;
        const Qt::KeyboardModifiers mods =
            Pick<Qt::KeyboardModifiers>({none, none, Qt::ShiftModifier, Qt::AltModifier,
                                         Qt::AltModifier, Qt::AltModifier | Qt::ShiftModifier});
        return Key(key, mods, allow);
    }
    if (r < 72) {
        // Shift+Tab is sent both as Key_Backtab and as Key_Tab with Shift; KeyExpected treats the
        // two alike, as a step backwards.
        return Chance(0.6) ? Key(Qt::Key_Tab, none, allow)
                           : Key(Pick({Qt::Key_Backtab, Qt::Key_Tab}), Qt::ShiftModifier, allow);
    }
    if (r < 84) {
        const Qt::Key key = Pick({Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape});
        const Qt::KeyboardModifiers mods =
            Chance(0.75) ? none
                         : Pick<Qt::KeyboardModifiers>(
                               {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier});
        return Key(key, mods, allow);
    }
    // Any other letter or a digit, plain, shifted or with Alt.
    Qt::Key key = Qt::Key_0;
    if (Chance(0.7)) {
        // Draws until the letter has no action. Twenty of the 26 letters qualify, so the loop ends
        // quickly.
        do {
            key = static_cast<Qt::Key>(Qt::Key_A + Uniform(0, 25));
        } while (AcceleratorAction(key) != Action::None);
    } else {
        key = static_cast<Qt::Key>(Qt::Key_0 + Uniform(0, 9));
    }
    return Key(key, Pick<Qt::KeyboardModifiers>({none, Qt::ShiftModifier, Qt::AltModifier}), allow);
}

QString Monkey::Key(Qt::Key key, Qt::KeyboardModifiers mods, Allow& allow) {
    // Keys go to the focus widget of the active window; with no window active the user first
    // clicks the main window.
    if (QApplication::activeWindow() == nullptr || Main().isMinimized()) {
        if (Main().isMinimized()) {
            Main().showNormal();
        }
        if (!Activate(Main())) {
            return QStringLiteral("the main window cannot be activated");
        }
    }
    QWidget* target = QApplication::focusWidget();
    // With no focus widget the key goes to the window. The target then differs from the null focus
    // in the snapshot, so KeyExpected makes no prediction.
    if (target == nullptr) {
        target = QApplication::activeWindow();
    }
    // Taken again here because the activation above may have moved the focus since Run's snapshot.
    const Before before = Snapshot();
    Log(QStringLiteral("key %1 -> %2 (%3)%4")
            .arg(QKeySequence(key | mods).toString(), NameOf(target), NameOf(target->window()),
                 before.capture ? QStringLiteral(" during a drag") : QString()));
    // Must be worked out before the key is sent: it reads the focus, the active window and the
    // drag state, all of which the key may change.
    const Expected expected = KeyExpected(before, target, key, mods);
    QTest::keyClick(target, key, mods);
    QCoreApplication::processEvents();
    return CheckExpected(before, expected, allow);
}

// Predicts a key's effect from the state before it. The branches run in order of precedence: a
// drag first, then the About window, then letters, Tab, and last the keys of the focused control.
// A combination that no branch covers comes back with known still false.
Monkey::Expected Monkey::KeyExpected(const Before& before, QWidget* target, int key,
                                     Qt::KeyboardModifiers mods) {
    Expected e;
    const QWidget* window = target->window();
    const bool alt = mods.testFlag(Qt::AltModifier);
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    const bool plain = !alt && !ctrl && !mods.testFlag(Qt::ShiftModifier);
    const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
    const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
    const bool tab = (key == Qt::Key_Tab || key == Qt::Key_Backtab) && !alt && !ctrl;
    const bool backward = key == Qt::Key_Backtab || mods.testFlag(Qt::ShiftModifier);
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Only an unmodified Enter or Space counts as pressing a button; with a modifier they are
    // handled separately in each branch below.
    const bool press = (enter && plain) || (key == Qt::Key_Space && plain);
    auto* button = qobject_cast<TButton*>(target);
    // A key is predictable only if its window is active and its target really had the focus.
    if (!window->isActiveWindow() || target != before.focus) {
        return e;
    }
    if (before.capture) {
        // While the calendar holds the mouse no accelerator, Tab, Space or Enter acts, and
        // the arrow keys on a button do not walk the controls.
        if (letter || digit || tab || (button != nullptr && (press || IsArrowKey(key)))) {
            // With no action or date set, CheckExpected will insist that nothing moved: Alt+H
            // during a drag must leave the date as it was.
            e.known = true;
            e.focus = target;
        }
        return e;
    }
    if (window == &About()) {
        if ((enter || key == Qt::Key_Space) && !press) {
            return e; // Space and Enter with Shift, Ctrl or Alt: left open
        }
        // The action stays None for the whole About branch, so a letter such as N typed here must
        // not step the date in the main window.
        e.known = true;
        // X works here with or without Alt or Shift, and hides the window; it is not the main
        // window's Exit.
        if ((letter && !ctrl && key == Qt::Key_X) || (press && target == About().Button1)) {
            e.hidesAbout = true;
        } else if (tab || (letter && !ctrl) || digit || key == Qt::Key_Escape) {
            e.focus = target;
        }
        return e;
    }
    if (window != &Main()) {
        return e;
    }
    if (letter || digit) {
        if (ctrl) {
            return e;
        }
        e.known = true;
        // The letter acts with or without Alt and from whichever control has the focus. Digits and
        // the other letters must do nothing.
        e.action = letter ? AcceleratorAction(key) : Action::None;
        // A step leaves the focus where it was. About moves it to another window and Exit ends the
        // program, so neither gets a focus prediction.
        if (e.action != Action::About && e.action != Action::Exit) {
            e.focus = target;
        }
        return e;
    }
    if (tab) {
        e.focus = Neighbour(target, !backward);
        // A target outside the tab order has no neighbour, and the key is then left unpredicted.
        e.known = e.focus != nullptr;
        return e;
    }
    if (target == &Calendar()) {
        // Shift makes no difference to the expected date. With Alt, a navigation key on the
        // calendar gets no prediction.
        if (IsNavigationKey(key) && !alt) {
            e.known = true;
            e.date = Navigated(before.date, key, ctrl);
            e.focus = target;
        } else if (enter || key == Qt::Key_Space || key == Qt::Key_Escape) {
            e.known = true; // Enter and Esc press no button while the calendar has the focus
            e.focus = target;
        }
        return e;
    }
    if (button != nullptr) {
        if (press) {
            e.known = true;
            e.action = ButtonAction(button);
        } else if (enter || key == Qt::Key_Escape) {
            e.known = true;
            e.focus = target;
        } else if (IsArrowKey(key) && mods == Qt::NoModifier) {
            e.known = true;
            // Right and Down go forward through the tab order, Left and Up go back, wrapping at
            // both ends.
            e.focus = Neighbour(target, key == Qt::Key_Right || key == Qt::Key_Down);
        } else if (IsNavigationKey(key)) {
            e.known = true; // no date change; where the focus goes is the form's business
        }
    }
    return e;
}

// Compares the state after an event with the prediction and returns the first difference, or an
// empty string. It also fills allow, so that CheckAfter tolerates exactly the error or exit that
// was predicted here.
QString Monkey::CheckExpected(const Before& before, const Expected& expected, Allow& allow) {
    if (!expected.known) {
        // Whatever the event pressed, a main window button is the only way to a failure or to the
        // end of the program.
        const bool button = IsMainButton(before.focus);
        allow.error = button;
        allow.exit = button;
        return {};
    }
    // Without a predicted date the old one must still stand, so an event that should do nothing is
    // checked as strictly as one that moves the day.
    CivilDate date = expected.date.value_or(before.date);
    qsizetype errors = 0;
    if (expected.action != Action::None && expected.action != Action::About &&
        expected.action != Action::Exit) {
        // The step starts from the date before the event, since the program has already moved on.
        // A step that fails must report one error, and the date is still compared.
        const Stepped stepped = Step(expected.action, before.date);
        date = stepped.date;
        errors = stepped.error ? 1 : 0;
        allow.error = stepped.error;
    }
    if (Date() != date) {
        return QStringLiteral("the date is %1, expected %2 (from %3)")
            .arg(Text(Date()), Text(date), Text(before.date));
    }
    // The count must match exactly: a failing step that stays silent is as wrong as an error from
    // a step that should work.
    if (errors_->messages.size() != errors) {
        return QStringLiteral("%1 errors reported, expected %2")
            .arg(errors_->messages.size())
            .arg(errors);
    }
    const bool terminated = program_->App().Terminated();
    // Checked both ways: Exit must end the program, and nothing else may.
    if (terminated != (expected.action == Action::Exit)) {
        return terminated ? QStringLiteral("the program ended")
                          : QStringLiteral("Exit did not end the program");
    }
    allow.exit = terminated;
    // A null focus in the prediction means the focus is not predicted and not that it should be
    // nowhere.
    if (expected.focus != nullptr && QApplication::focusWidget() != expected.focus) {
        return QStringLiteral("the focus is on %1, expected %2")
            .arg(NameOf(QApplication::focusWidget()), NameOf(expected.focus));
    }
    if (expected.action == Action::About) {
        // The window must be visible at once, while its activation may take a moment and is waited
        // for.
        if (!About().isVisible() ||
            !QTest::qWaitFor([this] { return About().isActiveWindow(); }, kSettleMs)) {
            return QStringLiteral("the About window is not shown and active");
        }
        // The focus belongs on this button, where a plain Enter or Space hides the window again.
        if (QApplication::focusWidget() != About().Button1) {
            return QStringLiteral("the focus in the About window is on %1")
                .arg(NameOf(QApplication::focusWidget()));
        }
    } else if (expected.hidesAbout) {
        if (About().isVisible()) {
            return QStringLiteral("the About window stays visible");
        }
        if (!QTest::qWaitFor([this] { return Main().isActiveWindow(); }, kSettleMs)) {
            return QStringLiteral("the main window is not active after the About window went");
        }
    } else if (About().isVisible() != before.aboutVisible) {
        return QStringLiteral("the About window became %1")
            .arg(About().isVisible() ? QStringLiteral("visible") : QStringLiteral("hidden"));
    }
    return {};
}

QString Monkey::Click(bool twice, Allow& allow) {
    // A click brings its own press and release, which would not fit the record of a button that is
    // already down.
    if (held_ != Qt::NoButton) {
        return Move();
    }
    TForm& window = *PickWindow();
    if (!Activate(window)) {
        return QStringLiteral("%1 cannot be activated").arg(NameOf(&window));
    }
    const QPoint point = PickPoint(window, false);
    QWidget* target = Under(window, point);
    const QPoint local = LocalPoint(target, &window, point);
    const Qt::MouseButton button =
        Chance(0.85) ? Qt::LeftButton : Pick({Qt::RightButton, Qt::MiddleButton});
    // Taken after the activation, which may have changed the focus, and before the first mouse
    // event.
    const Before before = Snapshot();
    Log(QStringLiteral("%1 %2 at %3,%4 on %5 (%6)")
            .arg(twice ? QStringLiteral("double click") : QStringLiteral("click"))
            .arg(button == Qt::LeftButton ? QStringLiteral("left") : QStringLiteral("other"))
            .arg(local.x())
            .arg(local.y())
            .arg(NameOf(target), NameOf(&window)));
    // The four events are the sequence Qt delivers for a real double click: the second press
    // arrives as the double-click event.
    if (twice) {
        QTest::mousePress(target, button, {}, local);
        QTest::mouseRelease(target, button, {}, local);
        QTest::mouseDClick(target, button, {}, local);
        QTest::mouseRelease(target, button, {}, local);
    } else {
        QTest::mouseClick(target, button, {}, local);
    }
    QCoreApplication::processEvents();

    Expected e;
    // Known from the start: a click on a label, on bare window or with another button on a push
    // button must change nothing.
    e.known = true;
    if (target == &Calendar()) {
        // The calendar can still hold the mouse with no button down, after a release that went
        // elsewhere. Only the general rules apply then.
        if (before.capture && button != Qt::LeftButton) {
            return {}; // its release ends the calendar's unfinished drag wherever that had got to
        }
        // The press takes the focus; a left click on a day takes that day, a double click too.
        e.focus = target;
        if (button == Qt::LeftButton) {
            if (const auto cell = CellUnder(Calendar(), local)) {
                CivilDate date = before.date;
                // The header and empty cells give 0, and the date must then stay as it was. A
                // point in no cell at all sets no date, which comes to the same check.
                if (const int day = DayAt(date, *cell); day != 0) {
                    date.d = day;
                }
                e.date = date;
            }
        }
    } else if (button == Qt::LeftButton && (IsMainButton(target) || target == About().Button1)) {
        if (twice) {
            e.known = false; // a push button takes each press of a double click as a click
            // Two clicks may step twice, fail or end the program, so for a main window button both
            // are allowed. The About button gets no such allowance.
            allow.error = allow.exit = IsMainButton(target);
            return {};
        }
        e.action = ButtonAction(target);
        e.hidesAbout = target == About().Button1;
    }
    return CheckExpected(before, e, allow);
}

// A whole drag across the calendar, pressed on it and released anywhere, sent at once so that no
// tick of its timer comes between: the day is the last day cell the pointer was over.
QString Monkey::Drag(Allow& allow) {
    // A drag left over from a lost release would mix with this one and spoil the prediction, so
    // the pointer only moves.
    if (held_ != Qt::NoButton || CaptureHolder() != nullptr) {
        return Move();
    }
    if (!Activate(Main())) {
        return QStringLiteral("the main window cannot be activated");
    }
    TCalendar& cal = Calendar();
    const Before before = Snapshot();
    const auto anywhere = [this, &cal] {
        const QRect r = cal.rect().adjusted(-40, -40, 40, 40);
        return Sendable(QPoint(Uniform(r.left(), r.right()), Uniform(r.top(), r.bottom())));
    };
    CivilDate date = before.date;
    // The day cell the drag last reached. While it is empty no drag has begun, and the later
    // points count for nothing.
    std::optional<Cell> current;
    const auto over = [&](QPoint point) {
        const auto cell = CellUnder(cal, point);
        // Points outside the grid, on the header or on an empty cell leave the last day cell in
        // force.
        if (current && cell && cell->row >= 1 && DayAt(date, *cell) != 0) {
            current = cell;
        }
    };
    const QPoint from = Sendable(QPoint(Uniform(0, cal.width() - 1), Uniform(0, cal.height() - 1)));
    if (const auto cell = CellUnder(cal, from); cell && cell->row >= 1) {
        // A press on any day row begins a drag, even on an empty cell. The drag starts from the
        // cell of the present date, so if it never meets a day the date stays; the pressed cell
        // takes over only if it holds a day.
        current = CellOf(date);
        over(from);
    }
    QStringList path{QStringLiteral("%1,%2").arg(from.x()).arg(from.y())};
    QTest::mousePress(&cal, Qt::LeftButton, {}, from);
    for (int moves = Uniform(0, 5); moves > 0; --moves) {
        const QPoint point = anywhere();
        path << QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
        QTest::mouseMove(&cal, point);
        over(point);
    }
    // One release in five may land far outside the calendar, the others at most 40 pixels beyond
    // its edges.
    const QPoint to = Chance(0.2) ? QPoint(Uniform(-400, 600), Uniform(-400, 400)) : anywhere();
    path << QStringLiteral("%1,%2").arg(to.x()).arg(to.y());
    // Logged once the path is complete but before the release, so the bracket shows the state in
    // the middle of the drag.
    Log(QStringLiteral("drag on Calendar1 through %1").arg(path.join(QStringLiteral(" "))));
    QTest::mouseRelease(&cal, Qt::LeftButton, {}, Sendable(to));
    // The release point counts like one more move: letting go over another day selects that day.
    over(Sendable(to));
    QCoreApplication::processEvents();
    Expected e;
    e.known = true;
    e.focus = &cal;
    // A press on the header or beyond the grid leaves this empty, and the date is then expected
    // not to change.
    if (current) {
        date.d = DayAt(date, *current);
        e.date = date;
    }
    return CheckExpected(before, e, allow);
}

QString Monkey::Press(Allow& allow) {
    std::vector<Qt::MouseButton> free;
    // Left is listed four times among six entries, so with every button up it is chosen two times
    // in three.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::LeftButton, Qt::LeftButton, Qt::LeftButton,
                              Qt::RightButton, Qt::MiddleButton}) {
        if (!held_.testFlag(b)) {
            free.push_back(b);
        }
    }
    // With all three buttons down there is nothing left to press, so one goes up.
    if (free.empty()) {
        return Release(allow);
    }
    const Qt::MouseButton button =
        free[static_cast<std::size_t>(Uniform(0, static_cast<int>(free.size()) - 1))];
    // During a hold the point is taken in the grabbing widget's window, and only the first press
    // activates a window.
    TForm* window = grabber_ ? TForm::FormOf(grabber_) : PickWindow();
    if (grabber_ == nullptr && !Activate(*window)) {
        return QStringLiteral("%1 cannot be activated").arg(NameOf(window));
    }
    const QPoint point = PickPoint(*window, false);
    if (grabber_ == nullptr) {
        grabber_ = Under(*window, point); // Qt's implicit grab: the rest of the drag goes here
    }
    const QPoint local = LocalPoint(grabber_, window, point);
    const bool raw = Chance(0.1); // a double-click event with no press before it
    Log(QStringLiteral("%1 %2 at %3,%4 on %5")
            .arg(raw ? QStringLiteral("double-click press") : QStringLiteral("press"))
            .arg(button == Qt::LeftButton ? QStringLiteral("left") : QStringLiteral("other"))
            .arg(local.x())
            .arg(local.y())
            .arg(NameOf(grabber_)));
    if (raw) {
        QTest::mouseDClick(grabber_, button, {}, local);
    } else {
        QTest::mousePress(grabber_, button, {}, local);
    }
    // Marks the button as down, which switches Event to its table for held buttons until Release
    // or ReleaseAll clears it.
    held_.setFlag(button);
    QCoreApplication::processEvents();
    // An ordinary press on a button acts only when it is released, which Release allows for. A
    // double-click event may act on its own, so it needs the allowance here.
    allow.error = allow.exit = raw && IsMainButton(grabber_);
    return {};
}

QString Monkey::Move() {
    // With nothing held this is a hover and goes to whatever lies under the point. Otherwise the
    // move goes to the grabber, even far outside its window, as Qt's mouse grab does. Neither may
    // raise an error or end the program.
    if (held_ == Qt::NoButton || grabber_ == nullptr) {
        TForm& window = *PickWindow();
        const QPoint point = PickPoint(window, false);
        QWidget* target = Under(window, point);
        Log(QStringLiteral("hover over %1").arg(NameOf(target)));
        QTest::mouseMove(target, LocalPoint(target, &window, point));
        QCoreApplication::processEvents();
        return {};
    }
    TForm* window = TForm::FormOf(grabber_);
    const QPoint local = LocalPoint(grabber_, window, PickPoint(*window, true));
    Log(QStringLiteral("drag to %1,%2 of %3").arg(local.x()).arg(local.y()).arg(NameOf(grabber_)));
    QTest::mouseMove(grabber_, local);
    QCoreApplication::processEvents();
    return {};
}

QString Monkey::Release(Allow& allow) {
    std::vector<Qt::MouseButton> down;
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (held_.testFlag(b)) {
            down.push_back(b);
        }
    }
    // When the pressed widget has been destroyed no target is left for a normal release, so
    // ReleaseAll clears the flags.
    if (down.empty() || grabber_ == nullptr) {
        ReleaseAll();
        return {};
    }
    const Qt::MouseButton button =
        down[static_cast<std::size_t>(Uniform(0, static_cast<int>(down.size()) - 1))];
    TForm* window = TForm::FormOf(grabber_);
    const QPoint point = PickPoint(*window, true);
    // Mostly Qt's grab brings the release to the widget that took the press; sometimes it is
    // lost to whatever lies under the pointer (another grab took it).
    const bool lost = Chance(0.15);
    // A point outside the window has no widget of this window under it, so a lost release goes to
    // whatever is at the top left corner, though still with the coordinates of the real point.
    QWidget* target = lost ? Under(*window, window->rect().contains(point) ? point : QPoint(0, 0))
                           : grabber_.data();
    const QPoint local = LocalPoint(target, window, point);
    Log(QStringLiteral("release %1 at %2,%3 of %4%5")
            .arg(button == Qt::LeftButton ? QStringLiteral("left") : QStringLiteral("other"))
            .arg(local.x())
            .arg(local.y())
            .arg(NameOf(target), lost ? QStringLiteral(" (lost)") : QString()));
    QTest::mouseRelease(target, button, {}, local);
    held_.setFlag(button, false);
    // While another button is down the grab continues, so the same widget goes on receiving the
    // events.
    if (held_ == Qt::NoButton) {
        grabber_ = nullptr;
    }
    QCoreApplication::processEvents();
    // Letting go over a main window button can complete a click, and which one is not predicted: a
    // step may fail at the end of the range and Exit may end the program.
    allow.error = allow.exit = IsMainButton(target);
    return {};
}

QString Monkey::Resize() {
    // The sizes run from a single pixel to 4000 x 3000, so that the calendar's geometry and the
    // hit tests meet both extremes. One size is listed twice and comes up twice as often.
    const QSize size = Pick<QSize>({QSize(1, 1), QSize(30, 20), QSize(4000, 3000), QSize(427, 273),
                                    QSize(427, 273), QSize(Uniform(1, 1500), Uniform(1, 1100))});
    Log(QStringLiteral("resize the main window to %1 x %2").arg(size.width()).arg(size.height()));
    Main().resize(size);
    QCoreApplication::processEvents();
    return {};
}

QString Monkey::MinimiseAndRestore() {
    // Remembered because the About window must go away together with the minimised main window and
    // come back only if it was there before.
    const bool aboutVisible = About().isVisible();
    Log(QStringLiteral("minimise and restore the main window"));
    Main().showMinimized();
    QCoreApplication::processEvents();
    if (!Main().isMinimized() || About().isVisible()) {
        return QStringLiteral("minimised, the main window %1, the About window %2")
            .arg(Main().isMinimized() ? "is minimised" : "is not minimised",
                 About().isVisible() ? "is visible" : "is hidden");
    }
    Main().showNormal();
    QCoreApplication::processEvents();
    if (About().isVisible() != aboutVisible) {
        return QStringLiteral("after restoring, the About window is %1")
            .arg(About().isVisible() ? "visible" : "hidden");
    }
    // Restored from the taskbar, the window manager activates it.
    if (!Activate(Main())) {
        return QStringLiteral("the restored main window cannot be activated");
    }
    return {};
}

QString Monkey::AboutShowOrHide() {
    // Half of the draws show the window, even if it is visible already, and then it must still
    // become active. The others are split between closing and hiding it.
    const int how = Uniform(0, 3);
    if (how < 2) {
        Log(QStringLiteral("show the About window"));
        About().Show();
        QCoreApplication::processEvents();
        if (!About().isVisible() ||
            !QTest::qWaitFor([this] { return About().isActiveWindow(); }, kSettleMs)) {
            return QStringLiteral("Show left the About window hidden or inactive");
        }
        return {};
    }
    const bool wasActive = About().isActiveWindow();
    Log(how == 2 ? QStringLiteral("close the About window")
                 : QStringLiteral("hide the About window"));
    if (how == 2) {
        About().close();
    } else {
        About().Hide();
    }
    QCoreApplication::processEvents();
    // Closing this window must only hide it; the program has to keep running, unlike after closing
    // the main window.
    if (About().isVisible() || program_->App().Terminated()) {
        return QStringLiteral("closing the About window did not only hide it");
    }
    // The main window has to take over only if the About window was the active one; otherwise
    // nothing needs to change hands.
    if (wasActive && !QTest::qWaitFor([this] { return Main().isActiveWindow(); }, kSettleMs)) {
        return QStringLiteral("the main window is not active after the About window went");
    }
    return {};
}

QString Monkey::SwitchWindow() {
    // Goes to the About window when it is visible and inactive, and to the main window in all
    // other cases, so repeated calls switch back and forth.
    QWidget* to = About().isVisible() && !About().isActiveWindow() ? static_cast<QWidget*>(&About())
                                                                   : &Main();
    Log(QStringLiteral("activate %1").arg(NameOf(to)));
    if (Main().isMinimized()) {
        Main().showNormal();
    }
    if (!Activate(*to)) {
        return QStringLiteral("%1 cannot be activated").arg(NameOf(to));
    }
    return {};
}

QString Monkey::MoveFocus() {
    QWidget* window = QApplication::activeWindow();
    if (window == nullptr) {
        return {};
    }
    QWidget* to = window == &About()
                      ? static_cast<QWidget*>(About().Button1)
                      : Pick<QWidget*>({&Calendar(), Main().PrevYearBtn, Main().PrevMonthBtn,
                                        Main().NBextYearBtn, Main().NextMonthBtn, Main().Aboutbtn,
                                        Main().Button1});
    Log(QStringLiteral("focus to %1").arg(NameOf(to)));
    // Sets the focus directly, without Tab or a click, so it can move even while a button is held.
    to->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    return {};
}

QString Monkey::Jump() {
    // The date is not set from outside during a drag; the event then passes without doing
    // anything.
    if (held_ != Qt::NoButton || CaptureHolder() != nullptr) {
        return {};
    }
    const CivilDate date = RandomDate();
    Log(QStringLiteral("date set to %1").arg(Text(date)));
    Calendar().SetSelectedDate(DateOf(date.y, date.m, date.d));
    // Set by hand because CheckAfter notices only a date that differs: a jump to the date already
    // shown changes the caption as well.
    changed_ = true; // setting the date always notifies
    QCoreApplication::processEvents();
    return Date() == date ? QString() : QStringLiteral("the date did not take %1").arg(Text(date));
}

// The pointer rests while a button is held: the calendar's timer ticks.
QString Monkey::HoldStill() {
    // Ticks cost real time, so at most kTickWaits of these waits happen in a walk: 8 times 65 ms
    // is about half a second. Later calls move the pointer.
    if (tickWaits_ >= kTickWaits) {
        return Move();
    }
    ++tickWaits_;
    Log(QStringLiteral("hold still for a tick"));
    QTest::qWait(65);
    return {};
}

// The program is never stuck: with every button up, the drag ends, and a key works in the main
// window.
QString Monkey::Probe(Allow& allow) {
    Log(QStringLiteral("probe: buttons up, main window active, Alt+H or Alt+M"));
    // Must come before ReleaseAll, which clears grabber_.
    allow.error = allow.exit = IsMainButton(grabber_); // the release clicks where it falls
    ReleaseAll();
    QCoreApplication::processEvents();
    // After a lost release the calendar may still hold the mouse, and it has to let go by itself
    // once no button is down.
    if (!QTest::qWaitFor([] { return CaptureHolder() == nullptr; }, kSettleMs)) {
        return QStringLiteral("the drag does not end with every button up");
    }
    // The release may have clicked Exit. CheckAfter accepts that end through allow.exit, and no
    // window is left to try a key in.
    if (program_->App().Terminated()) {
        return {};
    }
    if (Main().isMinimized()) {
        Main().showNormal();
    }
    if (!Activate(Main())) {
        return QStringLiteral("the main window cannot be activated");
    }
    // The release may have clicked a step that failed. That error was allowed, but it would upset
    // the exact count made for the key that follows.
    errors_->messages.clear();
    const CivilDate date = Date();
    // In December 9999 there is no next month, so the probe goes back with M. Everywhere else H
    // has a month to go to, and the date must change.
    const Qt::Key key = date.y == 9999 && date.m == 12 ? Qt::Key_M : Qt::Key_H;
    if (QString failure = Key(key, Qt::AltModifier, allow); !failure.isEmpty()) {
        return failure;
    }
    // Needed besides Key's own check, which compares nothing when it has no prediction for the
    // key.
    return Date() != date ? QString() : QStringLiteral("a key does not work");
}

// The rules that hold after every event, whether it was predicted or not: which errors may appear,
// a date within range, the calendar's cell, who holds the mouse, and the caption.
QString Monkey::CheckAfter(const Before& before, const Allow& allow) {
    for (const QString& message : errors_->messages) {
        // The text is compared even where an error is allowed, so an unexpected kind of failure
        // cannot hide behind an expected one.
        if (const QString text = ErrorBoxText(message); text != kEncodeError) {
            return QStringLiteral("the error box reads \"%1\"").arg(text);
        }
    }
    if (!errors_->messages.isEmpty() && !allow.error) {
        return QStringLiteral("an error box came up: \"%1\"")
            .arg(ErrorBoxText(errors_->messages.front()));
    }
    if (program_->App().Terminated() && !allow.exit) {
        return QStringLiteral("the program ended");
    }
    TCalendar& cal = Calendar();
    const DateValue value = cal.SelectedDate();
    // The value has to be a whole number, because a fraction would mean a part of a day, and it
    // must lie within the years 1 to 9999, both end days included.
    if (value != std::floor(value) || value < DateOf(1, 1, 1) || value > DateOf(9999, 12, 31)) {
        return QStringLiteral("the date value %1 is not a day of the years 1 to 9999").arg(value);
    }
    const CivilDate date = CivilOf(value);
    // Has to come before the caption check below, which depends on it.
    if (date != before.date) {
        changed_ = true;
    }
    const Cell current{cal.Col(), cal.Row()};
    // Holds during a drag too: the current cell may run ahead of the date, but never onto the
    // header or an empty cell.
    if (DayAt(date, current) == 0) {
        return QStringLiteral("the current cell %1,%2 is not a day of %3")
            .arg(current.col)
            .arg(current.row)
            .arg(Text(date));
    }
    TCaptureHolder* holder = CaptureHolder();
    if (holder != nullptr && holder != static_cast<TCaptureHolder*>(&cal)) {
        return QStringLiteral("something other than the calendar holds the mouse");
    }
    // Once nobody holds the mouse, the current cell and the date must agree again.
    if (holder == nullptr && current != CellOf(date)) {
        return QStringLiteral("the current cell %1,%2 is not on %3 (%4,%5)")
            .arg(current.col)
            .arg(current.row)
            .arg(Text(date))
            .arg(CellOf(date).col)
            .arg(CellOf(date).row);
    }
    const QString caption = Main().windowTitle();
    // The title stays until the first change of date; after that the caption must follow every
    // change.
    const QString expected = changed_ ? LongDate(date) : kTitle;
    if (caption != expected) {
        return QStringLiteral("the caption reads \"%1\", expected \"%2\"").arg(caption, expected);
    }
    return {};
}

} // namespace

class TstMonkey : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void randomWalkKeepsTheRules();
};

void TstMonkey::initTestCase() {
    // The handler returned here is the one QuietHandler passes all other messages to, and
    // cleanupTestCase puts it back.
    g_previousHandler = qInstallMessageHandler(QuietHandler);
}

void TstMonkey::cleanupTestCase() {
    qInstallMessageHandler(g_previousHandler);
}

void TstMonkey::randomWalkKeepsTheRules() {
    bool ok = false;
    std::uint64_t seed = qEnvironmentVariable("DATORA_MONKEY_SEED").toULongLong(&ok);
    // An unset variable reads as an empty string, which does not parse, so it leads to the default
    // just as a malformed number does.
    if (!ok) {
        seed = kDefaultSeed;
    }
    // 0 is accepted: the walk then consists of the closing probe alone.
    int events = qEnvironmentVariableIntValue("DATORA_MONKEY_EVENTS", &ok);
    if (!ok) {
        events = kEvents;
    }
    // Declared before the block below, so it is in place before the program starts and stays until
    // the program is gone.
    const LongDatePin pin;
    QString failure;
    int done = 0;
    {
        // The block ends the program and releases every button before the result is reported, so
        // the failure text and the event count are copied out first.
        Monkey monkey(seed);
        failure = monkey.Run(events);
        done = monkey.EventsDone();
    }
    if (!failure.isEmpty()) {
        // The whole story on stderr: QtTest cuts long messages.
        const QString report = QStringLiteral("seed %1 (DATORA_MONKEY_SEED=%1 repeats it), event "
                                              "#%2: %3")
                                   .arg(seed)
                                   .arg(done)
                                   .arg(failure);
        std::fprintf(stderr, "%s\n", qPrintable(report));
        // Only the first line, with the seed, the event number and the failure itself; QFAIL then
        // leaves the function, so the success line below is not printed.
        QFAIL(qPrintable(report.section(QLatin1Char('\n'), 0, 0)));
    }
    qInfo("seed %llu: %d events walked, every rule kept", static_cast<unsigned long long>(seed),
          done);
}

QTEST_MAIN(TstMonkey)
#include "tst_monkey.moc"
