#include "calendar/CalendarAccessible.h"

#include "platform/core/ExceptionGuard.h"
#include "runtime/DateFormatter.h"
#include "runtime/LocaleTexts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <array>
#include <utility>

namespace datora {

namespace {

constexpr int kGridSize = TCalendar::kGridSize;
constexpr int kCellCount = kGridSize * kGridSize;
// The table's rows are the weeks, as seen: the header row holds its column headers.
constexpr int kTableRows = kGridSize - 1;

int CellIndex(int column, int row) {
    return row * kGridSize + column;
}

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// The cell of the selected day, where RefreshMonth puts the current cell; -1, -1 while the
// calendar holds no date it could lay out.
TGridCoord SelectedCell(const TCalendar& calendar) {
    return calendar.CellOfDay(calendar.Day());
}

// The long day name of a column, as the header row orders the weekdays.
QString LongDayName(const TCalendar& calendar, int column) {
    const auto weekday = static_cast<std::size_t>((column + calendar.StartOfWeek()) % kGridSize);
    return FromUtf8(GlobalLocaleTexts().LongDayNames[weekday]);
}

// Only a live calendar answers: while it is being destroyed (its meta-object already one of its
// bases) Qt may still ask its interface.
TCalendar* LiveCalendar(QObject* object) {
    return qobject_cast<TCalendar*>(object);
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
        switch (t) {
        case QAccessible::Name: {
            if (row_ == 0) {
                return LongDayName(*calendar, column_);
            }
            const int day = calendar->DayOfCell(column_, row_);
            if (day == 0) {
                return {};
            }
            // The cell's day is a day of the selected date's month.
            return FromUtf8(FormatDate(GlobalLocaleTexts().LongDateFormat,
                                       calendar->SelectedDate() + day - calendar->Day()));
        }
        case QAccessible::Value:
            return FromUtf8(calendar->CellText(column_, row_));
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
        const QRect shown = calendar->ClientToWidget(cell);
        return {calendar->mapToGlobal(shown.topLeft()), shown.size()};
    }

    QAccessible::Role role() const override {
        return row_ == 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        const TCalendar* calendar = Calendar();
        if (!calendar || calendar->DayOfCell(column_, row_) == 0) {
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
    // The header cell is the table's first child of the column; it is its own header too.
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        QAccessibleInterface* table = parent();
        if (!table) {
            return {};
        }
        return {table->child(column_)};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    // A week's row in the table; the column headers are in row 0, as Qt's tables have them.
    int rowIndex() const override { return row_ == 0 ? 0 : row_ - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // The cell's row in the calendar's grid, the header row included.
    int GridRow() const { return row_; }

private:
    TCalendar* Calendar() const { return LiveCalendar(calendar_.data()); }
    bool IsSelectedIn(const TCalendar& calendar) const {
        return SelectedCell(calendar) == TGridCoord{column_, row_};
    }

    QPointer<QWidget> calendar_;
    int column_;
    int row_;
};

// What tells screen readers the new date while the keyboard focus is not in the calendar: they
// speak for the focused object alone, but present a notification that is shown, wherever the
// focus is. It belongs to the calendar's window, and is no child of the table's.
class CalendarNotification : public QAccessibleInterface {
public:
    explicit CalendarNotification(TCalendar* calendar) : calendar_(calendar) {}

    bool isValid() const override { return Calendar() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        QAccessibleInterface* owner = parent();
        return owner ? owner->window() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        const TCalendar* calendar = Calendar();
        return calendar ? QAccessible::queryAccessibleInterface(calendar->window()) : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? text_ : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !shown_;
        return state;
    }

    // Shown again with the text: the one shown before is hidden first.
    void Show(const QString& text, CalendarEventSink sink) {
        if (shown_) {
            shown_ = false;
            QAccessibleEvent hide(this, QAccessible::ObjectHide);
            sink(&hide);
        }
        text_ = text;
        shown_ = true;
        QAccessibleEvent show(this, QAccessible::ObjectShow);
        sink(&show);
    }

private:
    TCalendar* Calendar() const { return LiveCalendar(calendar_.data()); }

    QPointer<QWidget> calendar_;
    QString text_;
    bool shown_ = false;
};

// The calendar as a table whose children are its 49 cells, row by row.
class CalendarAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit CalendarAccessible(TCalendar* calendar)
        : QAccessibleWidget(calendar, QAccessible::Table) {}

    ~CalendarAccessible() override {
        RenewCells();
        if (notificationId_ != 0) {
            QAccessible::deleteAccessibleInterface(notificationId_);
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
            // The month and the year as the locale orders them in a date.
            return FromUtf8(FormatDate(YearMonthPattern(GlobalLocaleTexts().LongDateFormat),
                                       calendar->SelectedDate()));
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
            // Registered for an id on the accessibility bus. Qt deletes an interface without an
            // object only when asked to, or when the application ends: the table deletes its
            // cells itself (RenewCells, and its destructor, which Qt runs when the calendar
            // goes).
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
        return CellIndex(cell->columnIndex(), cell->GridRow());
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
        if (row < 0 || row >= kTableRows || column < 0 || column >= kGridSize) {
            return nullptr;
        }
        return child(CellIndex(column, row + 1));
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
    int rowCount() const override { return kTableRows; }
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

    // New cell objects from now on, for a month laid out anew. A cell that keeps the focus
    // across a change of month would be heard no more: screen readers speak a focused object
    // when the focus moves to it, and ignore name changes of table cells.
    void RenewCells() {
        for (QAccessible::Id& id : cellIds_) {
            if (id != 0) {
                QAccessible::deleteAccessibleInterface(std::exchange(id, 0));
            }
        }
    }

    CalendarNotification& Notification() {
        if (notificationId_ == 0) {
            // Registered so that it has an id on the accessibility bus; the table's destructor
            // deletes it, as it does the cells.
            notificationId_ =
                QAccessible::registerAccessibleInterface(new CalendarNotification(Calendar()));
        }
        return *static_cast<CalendarNotification*>(
            QAccessible::accessibleInterface(notificationId_));
    }

private:
    TCalendar* Calendar() const { return LiveCalendar(object()); }

    mutable std::array<QAccessible::Id, kCellCount> cellIds_{};
    QAccessible::Id notificationId_ = 0;
};

// Qt asks with each class name of the object's meta-object chain in turn: a calendar, also one
// of a derived class, is answered at its TCalendar entry.
QAccessibleInterface* CalendarFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(TCalendar::staticMetaObject.className())) {
        return nullptr;
    }
    if (auto* calendar = qobject_cast<TCalendar*>(object)) {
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

CalendarAccessible* TableOf(TCalendar& calendar) {
    return dynamic_cast<CalendarAccessible*>(QAccessible::queryAccessibleInterface(&calendar));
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

bool CalendarAccessibilityActive() {
    return QAccessible::isActive() || Watch().Active();
}

void AnnounceCalendarChange(TCalendar& calendar, DateValue oldDate, TDayOfWeek oldStartOfWeek) {
    CalendarAccessible* table = TableOf(calendar);
    const DateParts before = DecodeDate(oldDate);
    const DateParts after = DecodeDate(calendar.SelectedDate());
    const bool newMonth = before.Year != after.Year || before.Month != after.Month;
    if (table && (newMonth || oldStartOfWeek != calendar.StartOfWeek())) {
        table->RenewCells();
    }
    if (oldStartOfWeek != calendar.StartOfWeek()) {
        QAccessibleTableModelChangeEvent event(&calendar,
                                               QAccessibleTableModelChangeEvent::ModelReset);
        Sink()(&event);
    }
    if (newMonth) {
        SendTableEvent(calendar, QAccessible::NameChanged);
    }
    if (oldDate != calendar.SelectedDate()) {
        SendTableEvent(calendar, QAccessible::DescriptionChanged);
    }
    const TGridCoord cell = SelectedCell(calendar);
    if (cell.X >= 0) {
        SendCellEvent(calendar, QAccessible::Selection, cell);
        if (calendar.hasFocus()) {
            SendCellEvent(calendar, QAccessible::Focus, cell);
        }
    }
    if (table && oldDate != calendar.SelectedDate() && !calendar.hasFocus() &&
        calendar.isActiveWindow()) {
        table->Notification().Show(table->text(QAccessible::Description), Sink());
    }
}

void AnnounceCalendarFocus(TCalendar& calendar) {
    const TGridCoord cell = SelectedCell(calendar);
    if (cell.X >= 0) {
        SendCellEvent(calendar, QAccessible::Focus, cell);
    }
}

} // namespace datora
