// What one month layout and one full repaint of the calendar cost, and one step to the next
// month with its repaint; and, to compare with, one page change of Qt's own QCalendarWidget
// (the peer on the same toolkit) with its repaint, at the same size. A repaint is either
// rendering the widget into a QImage (every pixel of it, as a paint event of the whole widget
// does), or the event loop's own repaint of what the step invalidated (into the offscreen
// platform's backing store). Runs under the offscreen platform unless another one is chosen.

#include "calendar/Calendar.h"
#include "runtime/DateValue.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>
#include <type_traits>

namespace {

using datora::TCalendar;

// A calendar widget shown in a window with a client area of 221 x 109 pixels (cells of
// 30 x 14), its cells sized by a real size notification, and an image to render it into.
template <class Widget> class ShownWidget {
public:
    ShownWidget() : window(new QWidget), calendar(new Widget(window.get())) {
        calendar->setGeometry(8, 8, 225, 113);
        if constexpr (std::is_same_v<Widget, QCalendarWidget>) {
            calendar->setFirstDayOfWeek(Qt::Sunday);
        }
        window->resize(241, 129);
        window->show();
        QCoreApplication::processEvents();
        image = QImage(calendar->size() * calendar->devicePixelRatio(),
                       QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(calendar->devicePixelRatio());
    }

    // Paints every pixel of the control into the image, as a paint event of the whole
    // control does.
    void Paint() {
        calendar->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }

    std::unique_ptr<QWidget> window;
    Widget* calendar;
    QImage image;
};

using Shown = ShownWidget<TCalendar>;

void BM_RefreshMonth(benchmark::State& state) {
    Shown shown;
    for (auto _ : state) {
        shown.calendar->RefreshMonth();
        benchmark::DoNotOptimize(shown.calendar->MonthOffset());
    }
    QCoreApplication::processEvents();
}
BENCHMARK(BM_RefreshMonth);

void BM_FullRepaint(benchmark::State& state) {
    Shown shown;
    for (auto _ : state) {
        shown.Paint();
    }
}
BENCHMARK(BM_FullRepaint);

void BM_RefreshMonthAndRepaint(benchmark::State& state) {
    Shown shown;
    for (auto _ : state) {
        shown.calendar->RefreshMonth();
        shown.Paint();
    }
    QCoreApplication::processEvents();
}
BENCHMARK(BM_RefreshMonthAndRepaint);

void BM_NextMonthAndRepaint(benchmark::State& state) {
    Shown shown;
    const datora::DateValue start = datora::EncodeDate(2024, 1, 31);
    shown.calendar->SetSelectedDate(start);
    for (auto _ : state) {
        shown.calendar->NextMonth();
        shown.Paint();
        if (shown.calendar->Year() == 9999) {
            // December 9999 has no next month: start again, off the clock.
            state.PauseTiming();
            shown.calendar->SetSelectedDate(start);
            state.ResumeTiming();
        }
    }
    QCoreApplication::processEvents();
}
BENCHMARK(BM_NextMonthAndRepaint);

// The step and the repaint Qt's event loop makes of what it invalidated.
void BM_NextMonthAndEventLoopRepaint(benchmark::State& state) {
    Shown shown;
    const datora::DateValue start = datora::EncodeDate(2024, 1, 31);
    shown.calendar->SetSelectedDate(start);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        shown.calendar->NextMonth();
        QCoreApplication::processEvents();
        if (shown.calendar->Year() == 9999) {
            state.PauseTiming();
            shown.calendar->SetSelectedDate(start);
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_NextMonthAndEventLoopRepaint);

// Qt's QCalendarWidget of the same size, shown the same way, stepping its page.
class PeerShown : public ShownWidget<QCalendarWidget> {
public:
    // The page after the shown one, and back to the start after December 9999.
    void NextPage(QDate& page) {
        page = page.addMonths(1);
        if (page.year() > 9999 || !page.isValid()) {
            page = QDate(2024, 1, 1);
        }
        calendar->setCurrentPage(page.year(), page.month());
    }
};

void BM_PeerFullRepaint(benchmark::State& state) {
    PeerShown shown;
    for (auto _ : state) {
        shown.Paint();
    }
}
BENCHMARK(BM_PeerFullRepaint);

void BM_PeerPageChangeAndRepaint(benchmark::State& state) {
    PeerShown shown;
    QDate page(2024, 1, 1);
    shown.calendar->setCurrentPage(page.year(), page.month());
    for (auto _ : state) {
        shown.NextPage(page);
        shown.Paint();
    }
    QCoreApplication::processEvents();
}
BENCHMARK(BM_PeerPageChangeAndRepaint);

void BM_PeerPageChangeAndEventLoopRepaint(benchmark::State& state) {
    PeerShown shown;
    QDate page(2024, 1, 1);
    shown.calendar->setCurrentPage(page.year(), page.month());
    QCoreApplication::processEvents();
    for (auto _ : state) {
        shown.NextPage(page);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PeerPageChangeAndEventLoopRepaint);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
