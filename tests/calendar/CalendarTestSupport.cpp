#include "tests/calendar/CalendarTestSupport.h"

#include "runtime/Convert.h"

#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

namespace datora::test {

namespace {

using namespace std::chrono;

constexpr sys_days kDayZero = sys_days{year{1899} / December / 30};

year_month_day ToChrono(int ymd) {
    return year{ymd / 10000} / month{static_cast<unsigned>(ymd / 100 % 100)} /
           day{static_cast<unsigned>(ymd % 100)};
}

} // namespace

int Ymd(int y, int m, int d) {
    return y * 10000 + m * 100 + d;
}

DateValue DateOf(int ymd) {
    return static_cast<DateValue>((sys_days{ToChrono(ymd)} - kDayZero).count());
}

int YmdOf(DateValue value) {
    const year_month_day date{kDayZero + days{static_cast<long long>(value)}};
    return Ymd(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())));
}

int YearOf(int ymd) {
    return ymd / 10000;
}
int MonthOf(int ymd) {
    return ymd / 100 % 100;
}
int DayOf(int ymd) {
    return ymd % 100;
}

int WeekdayOf(int ymd) {
    return int(weekday{sys_days{ToChrono(ymd)}}.c_encoding());
}

int MonthLengthOf(int y, int m) {
    return int(unsigned(year_month_day_last{year{y} / month{unsigned(m)} / last}.day()));
}

int TodayYmd() {
    const year_month_day date{floor<days>(system_clock::now())};
    return Ymd(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())));
}

int FirstColumn(int y, int m, int startOfWeek) {
    return (WeekdayOf(Ymd(y, m, 1)) - startOfWeek + 7) % 7;
}

int ExpectedMonthOffset(int y, int m, int startOfWeek) {
    return 1 - FirstColumn(y, m, startOfWeek);
}

TGridCoord ExpectedCell(int ymd, int startOfWeek) {
    const int index = FirstColumn(YearOf(ymd), MonthOf(ymd), startOfWeek) + DayOf(ymd) - 1;
    return {index % 7, index / 7 + 1};
}

std::string ExpectedCellText(int ymd, int startOfWeek, int column, int row,
                             const std::array<std::string, 7>& dayNames) {
    if (row == 0) {
        return dayNames[static_cast<std::size_t>((column + startOfWeek) % 7)];
    }
    const int y = YearOf(ymd);
    const int m = MonthOf(ymd);
    const int n = column + 7 * (row - 1) - FirstColumn(y, m, startOfWeek) + 1;
    return n >= 1 && n <= MonthLengthOf(y, m) ? std::to_string(n) : std::string();
}

LocaleTextsPin::LocaleTextsPin() : saved_(GlobalLocaleTexts()) {
    GlobalLocaleTexts().ShortDayNames = LocaleTexts{}.ShortDayNames;
}

LocaleTextsPin::~LocaleTextsPin() {
    GlobalLocaleTexts() = saved_;
}

ExceptionCapture::ExceptionCapture() : saved_(CurrentExceptionHandler()) {
    SetExceptionHandler(
        [this](const std::exception& e) { messages.append(QString::fromUtf8(e.what())); });
}

ExceptionCapture::~ExceptionCapture() {
    SetExceptionHandler(saved_);
}

void ProbeCalendar::RefreshMonth() {
    ++refreshCount;
    TCalendar::RefreshMonth();
}

bool ProbeCalendar::CanSelectCell(int column, int row) {
    const bool accepted = TCalendar::CanSelectCell(column, row);
    asks.push_back({{column, row}, accepted});
    return accepted;
}

void RecordEvents(TCalendar& calendar, QStringList& events) {
    calendar.SetOnClick([&calendar, &events](TObject* sender) {
        QCOMPARE_EQ(sender, &calendar);
        events.append(QStringLiteral("click:%1").arg(calendar.Day()));
    });
    calendar.SetOnChange([&calendar, &events](TObject* sender) {
        QCOMPARE_EQ(sender, &calendar);
        events.append(QStringLiteral("change:%1").arg(calendar.Day()));
    });
    calendar.SetOnDblClick([&events](TObject*) { events.append(QStringLiteral("dblclick")); });
}

CalendarHost::CalendarHost(int clientWidth, int clientHeight) : window(new QWidget) {
    window->setObjectName(QStringLiteral("CalendarHostWindow"));
    calendar = new ProbeCalendar(window.get());
    calendar->setObjectName(QStringLiteral("Calendar1"));
    const int border = 2 * calendar->BorderWidth();
    calendar->setGeometry(8, 8, clientWidth + border, clientHeight + border);
    edit = new QLineEdit(window.get());
    edit->setGeometry(8, clientHeight + border + 16, 120, 24);
    window->resize(std::max(clientWidth + border + 16, 140), clientHeight + border + 48);
    window->show();
    if (!QTest::qWaitForWindowActive(window.get())) {
        qWarning("calendar host window did not become active");
    }
    calendar->setFocus();
}

QPoint CellCentre(const TCalendar& calendar, int column, int row) {
    const int line = calendar.GridLineWidth();
    const QPoint client(
        column * (calendar.DefaultColWidth() + line) + calendar.DefaultColWidth() / 2,
        row * (calendar.DefaultRowHeight() + line) + calendar.DefaultRowHeight() / 2);
    return calendar.ClientToWidget(client);
}

} // namespace datora::test
