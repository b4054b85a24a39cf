#include "calendar/CalendarAccessible.h"

#include "platform/core/ExceptionGuard.h"
#include "runtime/Convert.h"
#include "runtime/DateFormatter.h"
#include "runtime/LocaleTexts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMetaObject>
#include <QPointer>
#include <array>
#include <utility>

namespace datora {

namespace {

constexpr int kGridSize = 7; // columns, and rows including the header row
constexpr int kCellCount = kGridSize * kGridSize;

int CellIndex(int column, int row) {
    return row * kGridSize + column;
}

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// The cell of the selected day, where RefreshMonth puts the current cell; -1, -1 while the
// calendar holds no date it could lay out.
TGridCoord SelectedCell(const TCalendar& calendar) {
    const int day = calendar.Day();
    const int k = day - calendar.MonthOffset();
    if (day < 1 || k < 0 || k >= kCellCount - kGridSize) {
        return {};
    }
    const TGridCoord cell{k % kGridSize, k / kGridSize + 1};
    if (calendar.CellText(cell.X, cell.Y) != IntToStr(day)) {
        return {};
    }
    return cell;
}

// The long day name of a column, as the header row orders the weekdays.
QString LongDayName(const TCalendar& calendar, int column) {
    const auto weekday = static_cast<std::size_t>((column + calendar.StartOfWeek()) % kGridSize);
    return FromUtf8(GlobalLocaleTexts().LongDayNames[weekday]);
}

// Only a live calendar answers: while it is being destroyed Qt may still ask its interface.
TCalendar* LiveCalendar(QObject* object) {
    return dynamic_cast<TCalendar*>(object);
}

// One cell of the calendar's table, by position: its name follows the month shown.
class CalendarCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CalendarCellAccessible(TCalendar* calendar, int column, int row)
        : calendar_(calendar), column_(column), row_(row) {}

    bool isValid() const override { return Calendar() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        QAccessibleInterface* table = parent();
        return table ? table->window() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(Calendar());
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        const TCalendar* calendar = Calendar();
        if (!calendar) {
            return {};
        }
        const std::string shown = calendar->CellText(column_, row_);
        switch (t) {
        case QAccessible::Name:
            if (row_ == 0) {
                return LongDayName(*calendar, column_);
            }
            if (shown.empty()) {
                return {};
            }
            // The cell's day is a day of the selected date's month.
            return FromUtf8(
                FormatDate(GlobalLocaleTexts().LongDateFormat,
                           calendar->SelectedDate() + StrToInt(shown) - calendar->Day()));
        case QAccessible::Value:
            return FromUtf8(shown);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        const TCalendar* calendar = Calendar();
        if (!calendar) {
            return {};
        }
        const QRect cell = calendar->CellRect(column_, row_);
        if (cell.isEmpty()) {
            return {};
        }
        return {calendar->mapToGlobal(calendar->ClientToWidget(cell.topLeft())), cell.size()};
    }

    QAccessible::Role role() const override {
        return row_ == 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        const TCalendar* calendar = Calendar();
        if (!calendar || row_ == 0 || calendar->CellText(column_, row_).empty()) {
            return state;
        }
        state.selectable = !calendar->ReadOnly;
        state.focusable = state.selectable;
        state.selected = IsSelectedIn(*calendar);
        state.focused = state.selected && calendar->hasFocus();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableCellInterface) {
            return static_cast<QAccessibleTableCellInterface*>(this);
        }
        return nullptr;
    }

    bool isSelected() const override {
        const TCalendar* calendar = Calendar();
        return calendar && IsSelectedIn(*calendar);
    }
    // A header cell is its own column's header too: Qt's AT-SPI bridge answers a table's column
    // header with the header of the column's cell in row 0.
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        QAccessibleInterface* table = parent();
        if (!table || !table->tableInterface()) {
            return {};
        }
        return {table->tableInterface()->cellAt(0, column_)};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    TCalendar* Calendar() const { return LiveCalendar(calendar_.data()); }
    bool IsSelectedIn(const TCalendar& calendar) const {
        return SelectedCell(calendar) == TGridCoord{column_, row_};
    }

    QPointer<QWidget> calendar_;
    int column_;
    int row_;
};

// The calendar as a table whose children are its 49 cells, row by row.
class CalendarAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit CalendarAccessible(TCalendar* calendar)
        : QAccessibleWidget(calendar, QAccessible::Table) {}

    ~CalendarAccessible() override {
        for (const QAccessible::Id id : cellIds_) {
            if (id != 0) {
                QAccessible::deleteAccessibleInterface(id);
            }
        }
    }
    CalendarAccessible(const CalendarAccessible&) = delete;
    CalendarAccessible& operator=(const CalendarAccessible&) = delete;

    QString text(QAccessible::Text t) const override {
        const TCalendar* calendar = Calendar();
        if (!calendar) {
            return {};
        }
        switch (t) {
        case QAccessible::Name:
            return FromUtf8(FormatDate("mmmm yyyy", calendar->SelectedDate()));
        case QAccessible::Description:
        case QAccessible::Value:
            return FromUtf8(
                FormatDate(GlobalLocaleTexts().LongDateFormat, calendar->SelectedDate()));
        default:
            return QAccessibleWidget::text(t);
        }
    }

    int childCount() const override { return kCellCount; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= kCellCount || !Calendar()) {
            return nullptr;
        }
        auto& id = cellIds_[static_cast<std::size_t>(index)];
        if (id == 0) {
            // Qt owns the registered interface and deletes it with the table.
            id = QAccessible::registerAccessibleInterface(
                new CalendarCellAccessible(Calendar(), index % kGridSize, index / kGridSize));
        }
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* cell = dynamic_cast<const CalendarCellAccessible*>(child);
        if (!cell || cell->parent() != this) {
            return -1;
        }
        return CellIndex(cell->columnIndex(), cell->rowIndex());
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const TCalendar* calendar = Calendar();
        if (!calendar) {
            return nullptr;
        }
        const QPoint widget = calendar->mapFromGlobal(QPoint(x, y));
        if (!calendar->ClientRect().contains(widget)) {
            return nullptr;
        }
        const TGridCoord cell = calendar->MouseCoord(calendar->WidgetToClient(widget));
        return cell.X < 0 ? nullptr : child(CellIndex(cell.X, cell.Y));
    }
    QAccessibleInterface* focusChild() const override {
        const TCalendar* calendar = Calendar();
        if (!calendar || !calendar->hasFocus()) {
            return nullptr;
        }
        const TGridCoord cell = SelectedCell(*calendar);
        return cell.X < 0 ? nullptr : child(CellIndex(cell.X, cell.Y));
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= kGridSize || column < 0 || column >= kGridSize) {
            return nullptr;
        }
        return child(CellIndex(column, row));
    }
    int selectedCellCount() const override { return int(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        const TCalendar* calendar = Calendar();
        const TGridCoord cell = calendar ? SelectedCell(*calendar) : TGridCoord{};
        if (cell.X < 0) {
            return {};
        }
        return {child(CellIndex(cell.X, cell.Y))};
    }
    QString columnDescription(int column) const override {
        const TCalendar* calendar = Calendar();
        if (!calendar || column < 0 || column >= kGridSize) {
            return {};
        }
        return LongDayName(*calendar, column);
    }
    QString rowDescription(int) const override { return {}; }
    // One day is the selection, never a whole row or column.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return kGridSize; }
    int rowCount() const override { return kGridSize; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Cells are positions and read the calendar when asked: nothing is kept to update.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    TCalendar* Calendar() const { return LiveCalendar(object()); }

    mutable std::array<QAccessible::Id, kCellCount> cellIds_{};
};

// Our calendars carry no meta-object of their own: Qt asks for them as "QWidget".
QAccessibleInterface* CalendarFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QWidget")) {
        return nullptr;
    }
    if (auto* calendar = dynamic_cast<TCalendar*>(object)) {
        return new CalendarAccessible(calendar);
    }
    return nullptr;
}

// Follows what Qt tells of an accessibility client coming and going. Qt's platforms report
// their clients through QAccessible::setActive, and so can a test on a platform without one.
class ClientWatch : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override { active_ = active; }
    bool Active() const { return active_; }

private:
    bool active_ = false;
};

ClientWatch& Watch() {
    // Never destroyed: Qt may report to it until the very end of the process.
    static ClientWatch* const watch = new ClientWatch;
    return *watch;
}

CalendarEventSink& Sink() {
    static CalendarEventSink sink = &QAccessible::updateAccessibility;
    return sink;
}

void SendCellEvent(TCalendar& calendar, QAccessible::Event type, TGridCoord cell) {
    QAccessibleEvent event(&calendar, type);
    event.setChild(CellIndex(cell.X, cell.Y));
    Sink()(&event);
}

void SendTableEvent(TCalendar& calendar, QAccessible::Event type) {
    QAccessibleEvent event(&calendar, type);
    Sink()(&event);
}

// Whether an accessibility client listens: Qt's own answer, or the last activation reported
// through QAccessible::setActive.
bool CalendarAccessibilityActive() {
    return QAccessible::isActive() || Watch().Active();
}

// What screen readers are told after the calendar changed: the table's layout when the first
// weekday changed, its name when the month or year changed, its description when the date
// changed, and then the selection and (with the keyboard focus on the calendar) the focus on the
// selected day's cell.
void AnnounceCalendarChange(TCalendar& calendar, DateValue oldDate, TDayOfWeek oldStartOfWeek) {
    if (oldStartOfWeek != calendar.StartOfWeek()) {
        QAccessibleTableModelChangeEvent event(&calendar,
                                               QAccessibleTableModelChangeEvent::ModelReset);
        Sink()(&event);
    }
    const DateParts before = DecodeDate(oldDate);
    const DateParts after = DecodeDate(calendar.SelectedDate());
    if (before.Year != after.Year || before.Month != after.Month) {
        SendTableEvent(calendar, QAccessible::NameChanged);
    }
    if (oldDate != calendar.SelectedDate()) {
        SendTableEvent(calendar, QAccessible::DescriptionChanged);
    }
    const TGridCoord cell = SelectedCell(calendar);
    if (cell.X < 0) {
        return;
    }
    SendCellEvent(calendar, QAccessible::Selection, cell);
    if (calendar.hasFocus()) {
        SendCellEvent(calendar, QAccessible::Focus, cell);
    }
}

// The focus on the selected day's cell, for a calendar that holds the keyboard focus.
void AnnounceCalendarFocus(TCalendar& calendar) {
    const TGridCoord cell = SelectedCell(calendar);
    if (cell.X >= 0) {
        SendCellEvent(calendar, QAccessible::Focus, cell);
    }
}

} // namespace

void InstallCalendarAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(CalendarFactory);
        QAccessible::installActivationObserver(&Watch());
        return true;
    }();
    Q_UNUSED(installed);
}

CalendarEventSink SetCalendarEventSink(CalendarEventSink sink) {
    return std::exchange(Sink(), sink ? sink : &QAccessible::updateAccessibility);
}

// --- the calendar's side ---------------------------------------------------------------------

void TCalendar::AnnounceChanges() {
    if (announceHeld_ > 0) {
        return;
    }
    const DateValue oldDate = std::exchange(announcedDate_, selectedDate_);
    const TDayOfWeek oldStartOfWeek = std::exchange(announcedStartOfWeek_, startOfWeek_);
    if (oldDate == selectedDate_ && oldStartOfWeek == startOfWeek_) {
        return;
    }
    // Without a listening client nothing is built or sent.
    if (CalendarAccessibilityActive()) {
        AnnounceCalendarChange(*this, oldDate, oldStartOfWeek);
    }
}

void TCalendar::FocusChanged(bool gained) {
    TCustomGrid::FocusChanged(gained);
    if (!gained || !CalendarAccessibilityActive()) {
        return;
    }
    // Qt announces the focus on the calendar itself after this focus-in event; the cell's
    // focus follows from the event loop, so that the selected day is where screen readers end.
    QMetaObject::invokeMethod(
        this,
        [this] {
            Guarded([this] {
                if (hasFocus() && CalendarAccessibilityActive()) {
                    AnnounceCalendarFocus(*this);
                }
            });
        },
        Qt::QueuedConnection);
}

} // namespace datora
