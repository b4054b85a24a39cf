// The calendar as screen readers see it: a table of header and day cells with their names, the
// selected day, and what is announced when the date, the first weekday or the focus changes.

#include "calendar/CalendarAccessible.h"
#include "platform/application/ErrorBox.h"
#include "platform/application/SystemLocaleSource.h"
#include "tests/calendar/CalendarTestSupport.h"
#include "tests/support/Windows.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

using namespace datora;
using namespace datora::test;

namespace {

// The accessibility events the calendar sends, as "<event>" or "<event> <child index>". The
// offscreen platform has no accessibility client, so Qt would pass nothing on: the calendar's
// events are recorded on their way to Qt, and the calendar is told a client is active.
QWidget* watched = nullptr;
// The notification the last recorded event was for.
QAccessibleInterface* notification = nullptr;
// Filled in sending order, so tests compare whole lists. init() empties it once the host's own
// focus event has passed, and tests empty it again after their setup steps.
QStringList events;

// The notification's events carry its interface alone: "<event> <its name>" for a shown one.
bool IsNotificationOfWatched(QAccessibleInterface* iface) {
    // The notification has no widget of its own to compare with, so it is tied to the calendar
    // through its parent, which must be the interface of the window that holds the calendar. Qt
    // hands out the same interface object for a widget each time, so comparing pointers is enough.
    return iface != nullptr && iface->role() == QAccessible::Notification &&
           iface->parent() == QAccessible::queryAccessibleInterface(watched->window());
}

// The sink set for the whole run. With no watched widget it drops everything, which covers the
// time while a host is being built or torn down.
void RecordEvent(QAccessibleEvent* event) {
    if (watched == nullptr) {
        return;
    }
    // Turns the event type into its enum name, so that expected lists can be written in words:
    // QAccessible::Selection becomes "Selection".
    QString text = QString::fromLatin1(
        QMetaEnum::fromType<QAccessible::Event>().valueToKey(int(event->type())));
    // This test has to come before the comparison with the watched widget: a notification event
    // carries no object, so the later check would throw it away.
    if (event->object() == nullptr && IsNotificationOfWatched(event->accessibleInterface())) {
        notification = event->accessibleInterface();
        // Only the show event gets the name added, which gives "ObjectShow January 21, 2027";
        // hiding is recorded as plain "ObjectHide".
        if (event->type() == QAccessible::ObjectShow) {
            text += QLatin1Char(' ') + event->accessibleInterface()->text(QAccessible::Name);
        }
        events.append(text);
        return;
    }
    if (event->object() != watched) {
        return;
    }
    // An event about the calendar as a whole has child -1 and stays a bare name such as
    // "NameChanged"; one about a cell gets its index, as in "Focus 29".
    if (event->child() >= 0) {
        text += QStringLiteral(" %1").arg(event->child());
    }
    events.append(text);
}

// Qt creates the interface on the first query and returns the same one afterwards, so tests may
// keep the pointer and compare it for as long as the calendar lives.
QAccessibleInterface* Table(TCalendar& calendar) {
    return QAccessible::queryAccessibleInterface(&calendar);
}

// A cell by its place in the calendar's grid, the header row being row 0.
QAccessibleInterface* Cell(TCalendar& calendar, int column, int row) {
    // Children run row by row through 7 rows of 7 cells, so column 1 of row 4 is child 4 * 7 + 1 =
    // 29.
    return Table(calendar)->child(row * 7 + column);
}

// What a screen reader reads as the name of a day cell under the default long date pattern,
// from the month names and the independent calendar, not from the date formatter.
QString DefaultLongDate(int year, int month, const std::string& day) {
    // The order month, day, year is fixed here, so this holds only while LongDateFormat has its
    // default. The day is taken as the text the cell shows: 2026, 12 and "21" give "December 21,
    // 2026".
    return QStringLiteral("%1 %2, %3")
        .arg(QString::fromStdString(LocaleTexts{}.LongMonthNames[std::size_t(month - 1)]))
        .arg(QString::fromStdString(day))
        .arg(year);
}

// Builds the expected list in the order the calendar must keep: first what changed on the table,
// then the selected cell, then the focused cell. Announced({"DescriptionChanged"}, 30) gives
// "DescriptionChanged", "Selection 30", "Focus 30"; without focus the last entry is left out.
QStringList Announced(const QStringList& tableEvents, int child, bool focused = true) {
    QStringList list = tableEvents;
    list << QStringLiteral("Selection %1").arg(child);
    if (focused) {
        list << QStringLiteral("Focus %1").arg(child);
    }
    return list;
}

// The cell index of a date's day, row by row from the header row.
int ChildOf(int ymd, int startOfWeek) {
    // The day rows start at row 1, below the header. 21 December 2026 is cell (1, 4) in a week
    // from Sunday, which is child 29; from Monday it is cell (0, 4), which is child 28.
    const TGridCoord cell = ExpectedCell(ymd, startOfWeek);
    return cell.Y * 7 + cell.X;
}

} // namespace

// Every data row runs between init() and cleanup(), so each one starts with a new calendar,
// default English texts, an active client and an empty event list. A test may therefore change any
// of these without putting them back.
class TestCalendarAccessible : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // A slot ending in _data supplies the rows for the slot of the same name without the ending;
    // the column names given there must match the QFETCH names here.
    void tableNamesMonthAndDescribesDate_data();
    void tableNamesMonthAndDescribesDate();
    void tableNameFollowsTheLocalesOrder_data();
    void tableNameFollowsTheLocalesOrder();
    void headerCellsReadLongDayNames_data();
    void headerCellsReadLongDayNames();
    void dayCellsReadFullDates_data();
    void dayCellsReadFullDates();
    void cellsFollowCellText_data();
    void cellsFollowCellText();
    void selectedDayIsTheSelection_data();
    void selectedDayIsTheSelection();
    void changesAreAnnounced_data();
    void changesAreAnnounced();
    void dragIsAnnouncedOnRelease();
    void cellsAreNewObjectsForANewMonth_data();
    void cellsAreNewObjectsForANewMonth();
    void notificationTellsEachNewDate();
    void noNotificationForAnInactiveWindow();
    void focusInAnnouncesSelectedCell();
    void nothingIsSentWithoutClient();
    void errorBoxReadsItsMessage();
    void interfacesGoWithTheCalendar();
    void mirroredCellsStandWhereTheyAreDrawn_data();
    void mirroredCellsStandWhereTheyAreDrawn();

private:
    // Set first in init() and released last in cleanup(), so the calendar lives entirely inside
    // it, and so do the changes tests make to GlobalLocaleTexts().
    std::optional<LocaleTextsPin> pin_;
    // Held as an optional so that the calendar is created only after the client is reported
    // active, and is destroyed after each row instead of at the end of the run.
    std::optional<CalendarHost> host_;
};

void TestCalendarAccessible::initTestCase() {
    // Installed before the first activation is reported, so that the calendar hears it.
    InstallCalendarAccessibility();
    // Stays in place for all tests; which calendar is recorded is decided by the watched pointer
    // alone.
    SetCalendarEventSink(RecordEvent);
}

void TestCalendarAccessible::cleanupTestCase() {
    // Both settings are process-wide, so they are taken back here once instead of in cleanup(),
    // which runs after each row.
    SetCalendarEventSink(nullptr);
    QAccessible::setActive(false);
}

void TestCalendarAccessible::init() {
    pin_.emplace();
    // Tests overwrite month names and the date pattern or load a whole locale, so every row starts
    // again from the default texts.
    GlobalLocaleTexts() = LocaleTexts{};
    // Repeated for each row because nothingIsSentWithoutClient() switches it off partway. It comes
    // before the host, so that the calendar already has a client when it receives its first focus.
    QAccessible::setActive(true);
    host_.emplace();
    // Set once the host is complete. The focus event still waiting in the queue is therefore
    // recorded, and has to be flushed and cleared below.
    watched = host_->calendar;
    QCoreApplication::processEvents(); // the focus the host gave the calendar is announced
    // This must follow the pass through the event loop: cleared earlier, the delayed focus event
    // would land in the test's own list as one entry too many.
    events.clear();
    notification = nullptr;
}

void TestCalendarAccessible::cleanup() {
    // Cleared before the host is destroyed, so that an event sent during destruction is not
    // matched against a widget that is going away.
    watched = nullptr;
    notification = nullptr;
    host_.reset();
    // A failed QVERIFY or QCOMPARE leaves the test at once, possibly with a window still open.
    // Closing what is left keeps it from holding the activation that the next host needs.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->close();
    }
    pin_.reset();
}

// The rows change the month name and the pattern. The table's name is month and year in all of
// them, while the description follows the pattern, weekday included.
void TestCalendarAccessible::tableNamesMonthAndDescribesDate_data() {
    QTest::addColumn<int>("date");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    QTest::newRow("default pattern") << Ymd(2026, 12, 21) << "December"
                                     << "mmmm d, yyyy"
                                     << "December 2026"
                                     << "December 21, 2026";
    QTest::newRow("with weekday") << Ymd(2026, 12, 21) << "December"
                                  << "dddd, d mmmm yyyy"
                                  << "December 2026"
                                  << "Monday, 21 December 2026";
    QTest::newRow("leap day") << Ymd(2024, 2, 29) << "February"
                              << "mmmm d, yyyy"
                              << "February 2024"
                              << "February 29, 2024";
    QTest::newRow("locale names") << Ymd(2026, 12, 3) << "décembre"
                                  << "d mmmm yyyy"
                                  << "décembre 2026"
                                  << "3 décembre 2026";
}

void TestCalendarAccessible::tableNamesMonthAndDescribesDate() {
    QFETCH(int, date);
    QFETCH(QString, month);
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(QString, description);
    // Months count from 1 and the array from 0, so December is entry 11. The English rows write
    // back the name that is already there.
    GlobalLocaleTexts().LongMonthNames[std::size_t(MonthOf(date) - 1)] = month.toStdString();
    GlobalLocaleTexts().LongDateFormat = pattern.toStdString();
    TCalendar& calendar = *host_->calendar;
    calendar.SetSelectedDate(DateOf(date));

    QAccessibleInterface* table = Table(calendar);
    QVERIFY(table);
    QCOMPARE(table->role(), QAccessible::Table);
    // The name leaves the day out, so moving within a month does not change it.
    // changesAreAnnounced() relies on this when it expects no "NameChanged" for such a move.
    QCOMPARE(table->text(QAccessible::Name), name);
    QCOMPARE(table->text(QAccessible::Description), description);
    QCOMPARE(table->text(QAccessible::Value), description);
    // The 49 children are the 7 header cells and 6 weeks of 7 days. The table interface counts the
    // weeks alone, which is why its row numbers are one lower than the grid's.
    QCOMPARE(table->childCount(), 49);
    QVERIFY(table->tableInterface());
    // The weeks are the rows; the weekday names are column headers.
    QCOMPARE(table->tableInterface()->rowCount(), 6);
    QCOMPARE(table->tableInterface()->columnCount(), 7);
}

// The texts as the program loads them for a system locale, from Qt's locale data.
void TestCalendarAccessible::tableNameFollowsTheLocalesOrder_data() {
    // The rows differ in the order and the joining of year and month: the Hungarian name puts the
    // year first with a full stop and a space, while the Japanese and Chinese names have no space
    // at all.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("name");
    QTest::newRow("en_US") << "en_US"
                           << "December 2026";
    QTest::newRow("de_DE") << "de_DE"
                           << "Dezember 2026";
    QTest::newRow("hu_HU") << "hu_HU"
                           << "2026. december";
    QTest::newRow("ja_JP") << "ja_JP"
                           << "2026年12月";
    QTest::newRow("zh_CN") << "zh_CN"
                           << "2026年十二月";
}

void TestCalendarAccessible::tableNameFollowsTheLocalesOrder() {
    QFETCH(QString, locale);
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile config(dir.filePath(QStringLiteral("locale.conf")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    // Written as a system's locale.conf would have it, encoding suffix included, so the locale
    // passes through the same reading of the file as any other configuration.
    config.write("LANG=" + locale.toLatin1() + ".UTF-8\n");
    // Closing flushes the buffered line to disk; read before that, the file could still be empty.
    config.close();
    SystemLocaleSource source = SystemLocaleSource::FromConfig({config.fileName()});
    // Replaces all the default texts at once, so it has to come before the table's name is read.
    // init() restores the defaults for the next row.
    GlobalLocaleTexts().Load(source);
    TCalendar& calendar = *host_->calendar;
    calendar.SetSelectedDate(DateOf(Ymd(2026, 12, 21)));
    QCOMPARE(Table(calendar)->text(QAccessible::Name), name);
}

// The start of the week counts from Sunday as 0, and both lists are the same week rotated to it:
// with 6, column 0 is Saturday and column 1 is Sunday.
void TestCalendarAccessible::headerCellsReadLongDayNames_data() {
    QTest::addColumn<int>("startOfWeek");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("from Sunday") << 0 << QStringList{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                     "Thursday", "Friday", "Saturday"}
                                 << QStringList{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    QTest::newRow("from Monday") << 1 << QStringList{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                     "Friday", "Saturday", "Sunday"}
                                 << QStringList{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    QTest::newRow("from Saturday")
        << 6
        << QStringList{"Saturday", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday"}
        << QStringList{"Sat", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri"};
}

void TestCalendarAccessible::headerCellsReadLongDayNames() {
    QFETCH(int, startOfWeek);
    QFETCH(QStringList, names);
    QFETCH(QStringList, shown);
    TCalendar& calendar = *host_->calendar;
    calendar.SetStartOfWeek(static_cast<TDayOfWeek>(startOfWeek));

    QStringList readNames, readShown, descriptions;
    for (int column = 0; column < 7; ++column) {
        QAccessibleInterface* header = Cell(calendar, column, 0);
        QVERIFY(header);
        QCOMPARE(header->role(), QAccessible::ColumnHeader);
        // A header can be read but never chosen, unlike a cell that shows a day.
        QVERIFY(!header->state().selectable);
        // A header cell gives itself as its column's header, so asking for the headers of a cell
        // works for every child of the table.
        QCOMPARE(header->tableCellInterface()->columnHeaderCells(),
                 QList<QAccessibleInterface*>{header});
        // No row of the table: the headers are above its first row, and no cell of it.
        QCOMPARE(header->tableCellInterface()->rowIndex(), 0);
        QVERIFY(Table(calendar)->tableInterface()->cellAt(0, column) != header);
        // The name is the long day name, while the value is the short text the calendar paints:
        // "Monday" and "Mon".
        readNames << header->text(QAccessible::Name);
        readShown << header->text(QAccessible::Value);
        descriptions << Table(calendar)->tableInterface()->columnDescription(column);
    }
    QCOMPARE(readNames, names);
    QCOMPARE(readShown, shown);
    QCOMPARE(descriptions, names);
}

void TestCalendarAccessible::dayCellsReadFullDates_data() {
    QTest::addColumn<int>("date");
    QTest::addColumn<int>("startOfWeek");
    QTest::addColumn<TGridCoord>("cell");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("selected");

    // 1 December 2026 is a Tuesday, 31 December a Thursday; 1 February 2024 a Thursday.
    const int december = Ymd(2026, 12, 21);
    // The day in a cell is (row - 1) * 7 + column + 1, less the column of day 1. In a week from
    // Sunday day 1 is in column 2, so cell (1, 4) holds 21 + 1 + 1 - 2 = 21.
    QTest::newRow("first day") << december << 0 << TGridCoord{2, 1} << "December 1, 2026"
                               << "1" << false;
    QTest::newRow("selected day") << december << 0 << TGridCoord{1, 4} << "December 21, 2026"
                                  << "21" << true;
    QTest::newRow("last day") << december << 0 << TGridCoord{4, 5} << "December 31, 2026"
                              << "31" << false;
    QTest::newRow("blank before day 1") << december << 0 << TGridCoord{1, 1} << ""
                                        << "" << false;
    QTest::newRow("blank after the last day") << december << 0 << TGridCoord{5, 5} << ""
                                              << "" << false;
    // With 2 leading blanks and 31 days the month takes 33 cells, which is five weeks, so the
    // sixth week is blank throughout.
    QTest::newRow("blank last row") << december << 0 << TGridCoord{0, 6} << ""
                                    << "" << false;
    // From Monday day 1 moves to column 1, and the same sum puts the 21st in cell (0, 4): 21 + 0 +
    // 1 - 1 = 21.
    QTest::newRow("first day from Monday")
        << december << 1 << TGridCoord{1, 1} << "December 1, 2026"
        << "1" << false;
    QTest::newRow("selected day from Monday")
        << december << 1 << TGridCoord{0, 4} << "December 21, 2026"
        << "21" << true;
    // February 2024 has 4 leading blanks, so day 29 is 4 + 28 = 32 cells in: column 4 of the fifth
    // week.
    QTest::newRow("leap day") << Ymd(2024, 2, 29) << 0 << TGridCoord{4, 5} << "February 29, 2024"
                              << "29" << true;
}

void TestCalendarAccessible::dayCellsReadFullDates() {
    QFETCH(int, date);
    QFETCH(int, startOfWeek);
    QFETCH(TGridCoord, cell);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QFETCH(bool, selected);
    TCalendar& calendar = *host_->calendar;
    calendar.SetStartOfWeek(static_cast<TDayOfWeek>(startOfWeek));
    calendar.SetSelectedDate(DateOf(date));
    QAccessibleInterface* table = Table(calendar);

    QAccessibleInterface* read = Cell(calendar, cell.X, cell.Y);
    QVERIFY(read);
    QCOMPARE(read->role(), QAccessible::Cell);
    QCOMPARE(read->text(QAccessible::Name), name);
    QCOMPARE(read->text(QAccessible::Value), shown);
    QCOMPARE(read->state().selected, selected);
    // A blank has the role of a cell but an empty name, and it cannot be chosen. The calendar is
    // not read-only here, so having a name is the only condition.
    QCOMPARE(read->state().selectable, !name.isEmpty());
    QCOMPARE(read->parent(), table);
    // The index has to work both ways, from number to cell and from cell to number, since events
    // name a cell by its index alone.
    QCOMPARE(table->child(cell.Y * 7 + cell.X), read);
    QCOMPARE(table->indexOfChild(read), cell.Y * 7 + cell.X);
    // The table's row is the week: the first week is row 0 ("row 1 of 6").
    QCOMPARE(table->tableInterface()->cellAt(cell.Y - 1, cell.X), read);
    QAccessibleTableCellInterface* position = read->tableCellInterface();
    QVERIFY(position);
    // The column needs no shift, but the row does: grid cell (1, 4) is column 1 and row 3 for the
    // table.
    QCOMPARE(position->columnIndex(), cell.X);
    QCOMPARE(position->rowIndex(), cell.Y - 1);
    QCOMPARE(position->table(), table);
    QCOMPARE(position->columnHeaderCells(),
             QList<QAccessibleInterface*>{Cell(calendar, cell.X, 0)});
    // The cell is where the calendar paints it: a screen reader's point finds it again.
    const int width = calendar.DefaultColWidth();
    const int height = calendar.DefaultRowHeight();
    const int line = calendar.GridLineWidth();
    // Each step to the next cell covers the cell and one grid line, and no line comes before the
    // first cell. The position is relative to the client area, so ClientToWidget has to convert it
    // before it is mapped to the screen.
    const QPoint topLeft(cell.X * (width + line), cell.Y * (height + line));
    QCOMPARE(read->rect(),
             QRect(calendar.mapToGlobal(calendar.ClientToWidget(topLeft)), QSize(width, height)));
    const QPoint centre = calendar.mapToGlobal(CellCentre(calendar, cell.X, cell.Y));
    QCOMPARE(table->childAt(centre.x(), centre.y()), read);
}

// The months differ in the weeks they fill. February 2015 starts on a Sunday and takes exactly
// four, leaving two blank rows; August 2020 has 6 leading blanks and 31 days, 37 cells, and
// reaches the sixth. June 2024 starts on a Saturday, so a week from Saturday has no leading blank.
void TestCalendarAccessible::cellsFollowCellText_data() {
    QTest::addColumn<int>("date");
    QTest::addColumn<int>("startOfWeek");

    QTest::newRow("December 2026") << Ymd(2026, 12, 21) << 0;
    QTest::newRow("February 2015, four rows") << Ymd(2015, 2, 14) << 0;
    QTest::newRow("August 2020, six rows") << Ymd(2020, 8, 30) << 0;
    QTest::newRow("September 2024 from Monday") << Ymd(2024, 9, 1) << 1;
    QTest::newRow("June 2024 from Saturday") << Ymd(2024, 6, 12) << 6;
}

void TestCalendarAccessible::cellsFollowCellText() {
    QFETCH(int, date);
    QFETCH(int, startOfWeek);
    TCalendar& calendar = *host_->calendar;
    calendar.SetStartOfWeek(static_cast<TDayOfWeek>(startOfWeek));
    calendar.SetSelectedDate(DateOf(date));
    // A separate set of defaults, equal to what init() put into the global texts, so the expected
    // names are not read from the object the calendar uses.
    const LocaleTexts texts;

    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            const std::string shown = calendar.CellText(column, row);
            // The painted text is checked against the independent calendar first, and only then
            // used as the measure for the accessible value. A failure thus shows which of the two
            // is wrong.
            QCOMPARE(shown, ExpectedCellText(date, startOfWeek, column, row, texts.ShortDayNames));
            QAccessibleInterface* cell = Cell(calendar, column, row);
            QCOMPARE(cell->text(QAccessible::Value), QString::fromStdString(shown));
            QString name;
            if (row == 0) {
                // The remainder wraps the week: with Saturday, 6, as the start, column 1 gives 7 %
                // 7 = 0, Sunday.
                name = QString::fromStdString(
                    texts.LongDayNames[std::size_t((column + startOfWeek) % 7)]);
            } else if (!shown.empty()) {
                name = DefaultLongDate(YearOf(date), MonthOf(date), shown);
            }
            // For a blank day cell neither branch above sets the name, so an empty one is
            // expected.
            QCOMPARE(cell->text(QAccessible::Name), name);
        }
    }
}

void TestCalendarAccessible::selectedDayIsTheSelection_data() {
    QTest::addColumn<int>("date");
    QTest::addColumn<int>("startOfWeek");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("readOnly");

    QTest::newRow("focused") << Ymd(2026, 12, 21) << 0 << true << false;
    QTest::newRow("focus elsewhere") << Ymd(2026, 12, 21) << 0 << false << false;
    QTest::newRow("first day from Monday") << Ymd(2024, 9, 1) << 1 << true << false;
    // With 6 leading blanks the 31st is 36 cells in, column 1 of the sixth week: the selection has
    // to work in the last row too.
    QTest::newRow("last day of a six-row month") << Ymd(2020, 8, 31) << 0 << true << false;
    QTest::newRow("read-only") << Ymd(2026, 12, 21) << 0 << true << true;
}

void TestCalendarAccessible::selectedDayIsTheSelection() {
    QFETCH(int, date);
    QFETCH(int, startOfWeek);
    QFETCH(bool, focused);
    QFETCH(bool, readOnly);
    TCalendar& calendar = *host_->calendar;
    calendar.SetStartOfWeek(static_cast<TDayOfWeek>(startOfWeek));
    calendar.SetSelectedDate(DateOf(date));
    calendar.ReadOnly = readOnly;
    if (!focused) {
        host_->edit->setFocus();
    }
    // Confirms that the focus really is where the row wants it; otherwise the focus checks below
    // would prove nothing.
    QCOMPARE(calendar.hasFocus(), focused);
    QAccessibleInterface* table = Table(calendar);
    const TGridCoord expected = ExpectedCell(date, startOfWeek);
    QAccessibleInterface* selectedCell = Cell(calendar, expected.X, expected.Y);

    QCOMPARE(table->tableInterface()->selectedCells(), QList<QAccessibleInterface*>{selectedCell});
    QCOMPARE(table->tableInterface()->selectedCellCount(), 1);
    // One selected cell never makes up a whole week or a whole column, so both counts stay 0.
    QCOMPARE(table->tableInterface()->selectedRowCount(), 0);
    QCOMPARE(table->tableInterface()->selectedColumnCount(), 0);
    QVERIFY(table->state().focusable);
    QCOMPARE(table->state().focused, focused);
    // The selection stays when the focus is elsewhere, but there is then no focused cell to
    // report.
    QCOMPARE(table->focusChild(), focused ? selectedCell : nullptr);
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            QAccessibleInterface* cell = Cell(calendar, column, row);
            // Comparing pointers works because the table returns the same object for a cell until
            // the month or the first weekday changes.
            const bool isSelected = cell == selectedCell;
            // Header cells have text as well, so the row has to be checked too.
            const bool isDay = row > 0 && !calendar.CellText(column, row).empty();
            QCOMPARE(cell->state().selected, isSelected);
            QCOMPARE(cell->tableCellInterface()->isSelected(), isSelected);
            QCOMPARE(cell->state().focused, isSelected && focused);
            // Read-only takes the ability to be chosen from every day, the selected one included,
            // though that one still reports itself as selected.
            QCOMPARE(cell->state().selectable, isDay && !readOnly);
        }
    }
}

void TestCalendarAccessible::changesAreAnnounced_data() {
    QTest::addColumn<int>("date");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("announced");

    // A move within the month changes only the full date, which is the description; another month
    // or year also changes the name.
    const QStringList day{"DescriptionChanged"};
    const QStringList month{"NameChanged", "DescriptionChanged"};
    const int december = Ymd(2026, 12, 21); // a Monday, cell (1, 4)
    // The start is child 29. Right adds 1 and Down adds 7, giving 30 and 36; Home and End go to
    // columns 0 and 6 of the same week, 28 and 34.
    QTest::newRow("Right") << december << "Right" << Announced(day, 30);
    QTest::newRow("Down") << december << "Down" << Announced(day, 36);
    QTest::newRow("Home") << december << "Home" << Announced(day, 28);
    QTest::newRow("End") << december << "End" << Announced(day, 34);
    QTest::newRow("PgUp onto a blank") << december << "PgUp" << QStringList{};
    // The 31st is in cell (4, 5) and the cell to its right is empty. The move is refused and the
    // date stays, so there is nothing to tell.
    QTest::newRow("Right onto a blank") << Ymd(2026, 12, 31) << "Right" << QStringList{};
    QTest::newRow("Left onto a blank") << Ymd(2026, 12, 1) << "Left" << QStringList{};
    QTest::newRow("Right, read-only") << december << "ReadOnly Right" << QStringList{};
    // A click gives column, then row: cell (2, 2) is child 16, which is the 8th.
    QTest::newRow("click") << december << "Click 2 2" << Announced(day, 16);
    QTest::newRow("click on the selected day") << december << "Click 1 4" << QStringList{};
    QTest::newRow("click on a blank") << december << "Click 1 1" << QStringList{};
    // 1 January 2027 is a Friday, so the 21st is at 7 + 5 + 20 = 32. The other month and year
    // steps follow the same sum with their own first weekday, such as 7 + 0 + 20 = 27 for November
    // 2026, which starts on a Sunday.
    QTest::newRow("NextMonth") << december << "NextMonth" << Announced(month, 32);
    QTest::newRow("PrevMonth") << december << "PrevMonth" << Announced(month, 27);
    QTest::newRow("NextYear") << december << "NextYear" << Announced(month, 30);
    QTest::newRow("PrevYear") << december << "PrevYear" << Announced(month, 28);
    // From 29 February the day goes to 28 first: still one announcement, of the outcome.
    QTest::newRow("NextYear from a leap day")
        << Ymd(2024, 2, 29) << "NextYear" << Announced(month, 40);
    // The day becomes 28 February 2023. That month starts on a Wednesday, so the child is 7 + 3 +
    // 27 = 37; for 2025, which starts on a Saturday, it is 7 + 6 + 27 = 40.
    QTest::newRow("PrevYear from a leap day")
        << Ymd(2024, 2, 29) << "PrevYear" << Announced(month, 37);
    QTest::newRow("SetSelectedDate")
        << december << "SetSelectedDate 20261207" << Announced(day, 15);
    QTest::newRow("SetSelectedDate, other month")
        << december << "SetSelectedDate 20270121" << Announced(month, 32);
    QTest::newRow("SetSelectedDate, same date")
        << december << "SetSelectedDate 20261221" << QStringList{};
    QTest::newRow("SetDay") << december << "SetDay 8" << Announced(day, 16);
    QTest::newRow("SetDay, same day") << december << "SetDay 21" << QStringList{};
    // The date is the same, so neither name nor description changes, but every cell has moved. The
    // table is reported as a new model, and the selected day is told again at its new place, 28
    // instead of 29.
    QTest::newRow("SetStartOfWeek")
        << december << "SetStartOfWeek 1" << Announced({"TableModelChanged"}, 28);
    QTest::newRow("SetStartOfWeek, same") << december << "SetStartOfWeek 0" << QStringList{};
    // With the focus elsewhere (on a button that steps the calendar) the new date is told.
    QTest::newRow("NextMonth, focus elsewhere")
        << december << "Unfocused NextMonth"
        << Announced(month, 32, false) + QStringList{"ObjectShow January 21, 2027"};
    QTest::newRow("SetDay, focus elsewhere")
        << december << "Unfocused SetDay 8"
        << Announced(day, 16, false) + QStringList{"ObjectShow December 8, 2026"};
    // No notification here even without focus: it tells a new date, and only the place of the day
    // has changed.
    QTest::newRow("SetStartOfWeek, focus elsewhere")
        << december << "Unfocused SetStartOfWeek 1" << Announced({"TableModelChanged"}, 28, false);

    // Back to today, from a date in another year.
    const int today = TodayYmd();
    // Starting in 1999 makes sure that both month name and year differ from today's title, so
    // "NameChanged" is expected on whatever day the test runs.
    QTest::newRow("SetUseCurrentDate")
        << Ymd(1999, 3, 15) << "SetUseCurrentDate" << Announced(month, ChildOf(today, 0));
}

void TestCalendarAccessible::changesAreAnnounced() {
    QFETCH(int, date);
    QFETCH(QString, change);
    QFETCH(QStringList, announced);
    ProbeCalendar& calendar = *host_->calendar;
    calendar.SetSelectedDate(DateOf(date));
    calendar.SetUseCurrentDate(false); // a chosen date: SetUseCurrentDate(true) changes it again
    QVERIFY(calendar.hasFocus());
    events.clear();

    QStringList words = change.split(QLatin1Char(' '));
    // A change is an optional condition, then the action, then its numbers: "Unfocused SetDay 8"
    // moves the focus away, drops the condition and leaves "SetDay" with 8.
    if (words.front() == QLatin1String("ReadOnly")) {
        calendar.ReadOnly = true;
        words.pop_front();
    } else if (words.front() == QLatin1String("Unfocused")) {
        host_->edit->setFocus();
        QVERIFY(!calendar.hasFocus());
        // Cleared a second time, so that events from moving the focus do not count as the effect
        // of the change.
        events.clear();
        words.pop_front();
    }
    const QString& what = words.front();
    const int argument = words.size() > 1 ? words.at(1).toInt() : 0;
    static const QHash<QString, Qt::Key> keys{{"Right", Qt::Key_Right}, {"Left", Qt::Key_Left},
                                              {"Down", Qt::Key_Down},   {"Home", Qt::Key_Home},
                                              {"End", Qt::Key_End},     {"PgUp", Qt::Key_PageUp}};
    // Keys and clicks go in as real input events, so the refusal of blanks and the read-only state
    // take part, which a direct call to a setter might pass by.
    if (keys.contains(what)) {
        QTest::keyClick(&calendar, keys.value(what));
    } else if (what == QLatin1String("Click")) {
        QTest::mouseClick(&calendar, Qt::LeftButton, {},
                          CellCentre(calendar, argument, words.at(2).toInt()));
    } else if (what == QLatin1String("NextMonth")) {
        calendar.NextMonth();
    } else if (what == QLatin1String("PrevMonth")) {
        calendar.PrevMonth();
    } else if (what == QLatin1String("NextYear")) {
        calendar.NextYear();
    } else if (what == QLatin1String("PrevYear")) {
        calendar.PrevYear();
    } else if (what == QLatin1String("SetSelectedDate")) {
        calendar.SetSelectedDate(DateOf(argument));
    } else if (what == QLatin1String("SetDay")) {
        calendar.SetDay(argument);
    } else if (what == QLatin1String("SetStartOfWeek")) {
        calendar.SetStartOfWeek(static_cast<TDayOfWeek>(argument));
    } else if (what == QLatin1String("SetUseCurrentDate")) {
        calendar.SetUseCurrentDate(true);
    } else {
        // Without this a misspelt change would do nothing, and a row that expects no announcement
        // would pass.
        QFAIL(qPrintable(QStringLiteral("unknown change ") + change));
    }
    QCOMPARE(events, announced);
    // Asked again, nothing has changed: nothing more is announced.
    events.clear();
    calendar.SetSelectedDate(calendar.SelectedDate());
    calendar.SetStartOfWeek(calendar.StartOfWeek());
    QCOMPARE(events, QStringList{});
}

void TestCalendarAccessible::dragIsAnnouncedOnRelease() {
    ProbeCalendar& calendar = *host_->calendar;
    calendar.SetSelectedDate(DateOf(Ymd(2026, 12, 21)));
    events.clear();

    // The press is on the 8th and the move goes on to the 9th. Neither is announced while the
    // button is down, so a listener does not hear every day the mouse crosses.
    QTest::mousePress(&calendar, Qt::LeftButton, {}, CellCentre(calendar, 2, 2));
    QTest::mouseMove(&calendar, CellCentre(calendar, 3, 2));
    QCOMPARE(events, QStringList{});
    QTest::mouseRelease(&calendar, Qt::LeftButton, {}, CellCentre(calendar, 3, 2));
    // One announcement, for the cell of the release: child 2 * 7 + 3 = 17. The 8th, child 16, is
    // never mentioned.
    QCOMPARE(events, Announced({"DescriptionChanged"}, 17));
    QCOMPARE(calendar.Day(), 9);
}

// Cells are kept while each still stands for the same day, and replaced when the month, the year
// or the first weekday gives them another meaning.
void TestCalendarAccessible::cellsAreNewObjectsForANewMonth_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("renewed");

    QTest::newRow("Right") << "Right" << false;
    QTest::newRow("SetDay") << "SetDay 8" << false;
    QTest::newRow("NextMonth") << "NextMonth" << true;
    QTest::newRow("PrevYear") << "PrevYear" << true;
    QTest::newRow("SetStartOfWeek") << "SetStartOfWeek 1" << true;
}

// 27 February and 27 March 2026 are in the same cell: the focus goes to a new object there, or
// a screen reader would not speak the new day.
void TestCalendarAccessible::cellsAreNewObjectsForANewMonth() {
    QFETCH(QString, change);
    QFETCH(bool, renewed);
    ProbeCalendar& calendar = *host_->calendar;
    calendar.SetSelectedDate(DateOf(Ymd(2026, 2, 27)));
    QAccessibleInterface* table = Table(calendar);
    // focusChild() gives a cell only while the calendar has the focus, which it has from the host.
    // February 2026 starts on a Sunday, so the 27th is child 7 + 0 + 26 = 33.
    const int child = table->indexOfChild(table->focusChild());
    QCOMPARE(child, ChildOf(Ymd(2026, 2, 27), 0));
    // Ids are kept instead of pointers: a deleted interface must not be touched, and a new one
    // could get the same address, while an id can still be looked up afterwards.
    QList<QAccessible::Id> before;
    for (int i = 0; i < table->childCount(); ++i) {
        before << QAccessible::uniqueId(table->child(i));
    }
    events.clear();

    const QStringList words = change.split(QLatin1Char(' '));
    if (words.front() == QLatin1String("Right")) {
        QTest::keyClick(&calendar, Qt::Key_Right);
    } else if (words.front() == QLatin1String("SetDay")) {
        calendar.SetDay(words.at(1).toInt());
    } else if (words.front() == QLatin1String("NextMonth")) {
        calendar.NextMonth();
        QCOMPARE(table->indexOfChild(table->focusChild()), child);
        QCOMPARE(table->focusChild()->text(QAccessible::Name), QString("March 27, 2026"));
        // The focus is sent again although the index is still 33, because the object behind that
        // index is a new one.
        QCOMPARE(events.last(), QStringLiteral("Focus %1").arg(child));
    } else if (words.front() == QLatin1String("PrevYear")) {
        calendar.PrevYear();
    } else {
        calendar.SetStartOfWeek(static_cast<TDayOfWeek>(words.at(1).toInt()));
    }
    for (int i = 0; i < table->childCount(); ++i) {
        const QAccessible::Id id = QAccessible::uniqueId(table->child(i));
        // Checked for all 49 children, so header cells are replaced or kept together with the
        // days.
        QCOMPARE(id != before.at(i), renewed);
        // The old objects are gone, not kept.
        QCOMPARE(QAccessible::accessibleInterface(before.at(i)) == nullptr, renewed);
    }
}

void TestCalendarAccessible::notificationTellsEachNewDate() {
    ProbeCalendar& calendar = *host_->calendar;
    calendar.SetSelectedDate(DateOf(Ymd(2026, 12, 21)));
    // The notification stands in for the focus event, so it appears only when the focus is outside
    // the calendar.
    host_->edit->setFocus();
    events.clear();

    calendar.NextMonth();
    calendar.PrevYear();
    calendar.SetSelectedDate(calendar.SelectedDate()); // no change, nothing told
    // Leaves only the notification's own events. The first one shown is hidden before the second
    // appears, so two dates are never shown together; nothing is hidden before the first, as none
    // was there yet.
    const QStringList notes = events.filter(QRegularExpression("^Object"));
    QCOMPARE(notes, QStringList({"ObjectShow January 21, 2027", "ObjectHide",
                                 "ObjectShow January 21, 2026"}));
    // Shown now, in the calendar's window, named by the date in the long date pattern.
    GlobalLocaleTexts().LongDateFormat = "dddd, d mmmm yyyy";
    // The pattern was changed after the last notification, so the new text shows that the date is
    // formatted anew for each one. The calendar is in January 2026 by now, and its 2nd is a
    // Friday.
    calendar.SetDay(2);
    QAccessibleInterface* note = notification;
    QVERIFY(note);
    QCOMPARE(note->role(), QAccessible::Notification);
    QCOMPARE(note->text(QAccessible::Name), QString("Friday, 2 January 2026"));
    QVERIFY(!note->state().invisible);
    QCOMPARE(note->parent(), QAccessible::queryAccessibleInterface(host_->window.get()));
    // The notification has no window of its own, so it has to report the calendar's.
    QCOMPARE(note->window(), host_->window->windowHandle());
}

void TestCalendarAccessible::noNotificationForAnInactiveWindow() {
    ProbeCalendar& calendar = *host_->calendar;
    calendar.SetSelectedDate(DateOf(Ymd(2026, 12, 21)));
    host_->edit->setFocus();
    QWidget other;
    // Another active window means the user is working elsewhere. The wait matters because
    // activation arrives later, and the calendar's window would otherwise still count as active.
    QVERIFY(ActivateAndWait(other));
    QVERIFY(!calendar.isActiveWindow());
    events.clear();

    calendar.NextMonth();
    // The table and the selection are still kept up to date for a client, with 21 January 2027 at
    // child 32; only the focus and the spoken date are left out.
    QCOMPARE(events, QStringList({"NameChanged", "DescriptionChanged", "Selection 32"}));
}

void TestCalendarAccessible::focusInAnnouncesSelectedCell() {
    ProbeCalendar& calendar = *host_->calendar;
    calendar.SetSelectedDate(DateOf(Ymd(2026, 12, 21)));
    host_->edit->setFocus();
    events.clear();

    // The cell's focus follows Qt's own focus on the calendar, from the event loop.
    calendar.setFocus();
    QVERIFY(calendar.hasFocus());
    QCOMPARE(events, QStringList{});
    QTRY_COMPARE(events, QStringList{"Focus 29"});
    // One more pass through the event loop, to catch a second focus event that might still be
    // queued.
    QCoreApplication::processEvents();
    QCOMPARE(events, QStringList{"Focus 29"});

    // Leaving sends nothing; passing through before the event loop runs sends nothing either.
    events.clear();
    // The focus enters and leaves again before the event loop runs, so by the time the delayed
    // announcement is due the calendar no longer has it.
    host_->edit->setFocus();
    calendar.setFocus();
    host_->edit->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(events, QStringList{});
}

void TestCalendarAccessible::nothingIsSentWithoutClient() {
    ProbeCalendar& calendar = *host_->calendar;
    calendar.SetSelectedDate(DateOf(Ymd(2026, 12, 21)));
    host_->edit->setFocus();
    events.clear();
    // Switched off before the focus returns, so that the delayed focus announcement is covered as
    // well as the direct ones.
    QAccessible::setActive(false);

    calendar.setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(&calendar, Qt::Key_Right);
    calendar.NextMonth();
    calendar.SetStartOfWeek(1);
    // The calendar itself has moved, from 21 to 22 December and then to 22 January, so the empty
    // list is not merely the result of nothing having happened.
    QCOMPARE(calendar.Day(), 22);
    QCOMPARE(events, QStringList{});
    // A client that comes later is told of the next change only.
    QAccessible::setActive(true);
    QTest::keyClick(&calendar, Qt::Key_Left);
    // Left goes from the 22nd to 21 January 2027, child 7 + 4 + 20 = 31 in a week from Monday. The
    // month and the first weekday changed while no client was there and are not told afterwards.
    QCOMPARE(events, Announced({"DescriptionChanged"}, ChildOf(Ymd(2027, 1, 21), 1)));
}

void TestCalendarAccessible::errorBoxReadsItsMessage() {
    QStringList texts;
    QTimer timer;
    // ShowErrorBox() returns only when the box is closed, so the box has to be read from a timer
    // that fires inside its event loop. The captured references stay valid because this function
    // is still waiting in that call.
    QObject::connect(&timer, &QTimer::timeout, [&timer, &texts] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // The box may not be up yet at the first tick; the timer keeps running and tries again
            // 10 ms later.
            return;
        }
        timer.stop();
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(box);
        for (int i = 0; i < window->childCount(); ++i) {
            texts << window->child(i)->text(QAccessible::Name);
        }
        // Ends the box's event loop; without it ShowErrorBox() would not return and the test would
        // hang.
        box->accept();
    });
    timer.start(10);
    ShowErrorBox(QStringLiteral("Orlen's Datora"),
                 QStringLiteral("Invalid argument to date encode"));
    // The message is passed in without a full stop and is expected to be read with one, so the box
    // adds it.
    QVERIFY2(texts.contains(QStringLiteral("Invalid argument to date encode.")),
             qPrintable(texts.join(QLatin1Char('|'))));
}

// The calendar goes while the application stays: its table, its cells and its notification go
// with it, not at the end of the application.
void TestCalendarAccessible::interfacesGoWithTheCalendar() {
    ProbeCalendar& calendar = *host_->calendar;
    calendar.SetSelectedDate(DateOf(Ymd(2026, 12, 21)));
    // With the focus elsewhere the next change brings up a notification, which is needed here to
    // see that it goes too.
    host_->edit->setFocus();
    calendar.NextMonth();
    QVERIFY(notification);
    QAccessibleInterface* table = Table(calendar);
    QList<QAccessible::Id> ids{QAccessible::uniqueId(table), QAccessible::uniqueId(notification)};
    for (int i = 0; i < table->childCount(); ++i) {
        ids << QAccessible::uniqueId(table->child(i));
    }
    // All 51 ids, for the table, the notification and 49 cells, must be found first; only then
    // does a failed lookup after the deletion prove anything.
    for (const QAccessible::Id id : ids) {
        QVERIFY(QAccessible::accessibleInterface(id) != nullptr);
    }
    // RecordEvent() compares with these pointers, so they are cleared before the objects behind
    // them are deleted.
    watched = nullptr;
    notification = nullptr;
    // Deleting a child widget takes it out of its parent, so the window does not delete it again
    // when cleanup() releases the host.
    delete host_->calendar;
    host_->calendar = nullptr;
    for (const QAccessible::Id id : ids) {
        QVERIFY2(QAccessible::accessibleInterface(id) == nullptr, qPrintable(QString::number(id)));
    }
}

// The rows include two opposite corners: column 0 is at the right edge and column 6 at the left
// when mirrored.
void TestCalendarAccessible::mirroredCellsStandWhereTheyAreDrawn_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::newRow("first day name") << 0 << 0;
    QTest::newRow("last day name") << 6 << 0;
    QTest::newRow("a day") << 2 << 3;
    QTest::newRow("the last row's last day") << 6 << 6;
}

// Right to left, the columns run from the right: each cell's position for a screen reader is
// where the calendar draws it, counted from the right edge, and a point there finds it again.
void TestCalendarAccessible::mirroredCellsStandWhereTheyAreDrawn() {
    QFETCH(int, column);
    QFETCH(int, row);
    TCalendar& calendar = *host_->calendar;
    // Set on the window, not on the calendar, which takes the direction over from its parent as
    // widgets do.
    host_->window->setLayoutDirection(Qt::RightToLeft);
    QVERIFY(calendar.Mirrored());
    const int width = calendar.DefaultColWidth();
    const int height = calendar.DefaultRowHeight();
    const int line = calendar.GridLineWidth();
    const int border = calendar.BorderWidth();
    const int right = border + calendar.ClientWidth(); // one past the client area
    // The left edge of column 0 is one cell width in from the right, and each further column is a
    // cell and a line more to the left. With a right edge of 200, a width of 30 and a line of 1,
    // column 0 starts at 170 and column 2 at 200 - 62 - 30 = 108. Rows still count from the top.
    const QPoint topLeft(right - column * (width + line) - width, border + row * (height + line));
    QAccessibleInterface* read = Cell(calendar, column, row);
    QVERIFY(read);
    QCOMPARE(read->rect(), QRect(calendar.mapToGlobal(topLeft), QSize(width, height)));
    // Taken from the position worked out above, so the search by point is checked without relying
    // on CellCentre().
    const QPoint centre = calendar.mapToGlobal(topLeft + QPoint(width / 2, height / 2));
    QCOMPARE(Table(calendar)->childAt(centre.x(), centre.y()), read);
}

// Creates the QApplication that widgets need and runs the slots. The moc output is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestCalendarAccessible)
#include "tst_calendaraccessible.moc"
