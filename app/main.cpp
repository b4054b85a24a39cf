// Datora's program block. Until the real windows exist, the main window is a placeholder
// that hosts the calendar where the finished window will have it, so it can be tried out.
#include "Calendar.h"
#include "DateFormatter.h"
#include "DisplayCheck.h"
#include "LocaleTexts.h"
#include "SystemLocaleSource.h"
#include "SystemLocaleWatcher.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>

namespace {

constexpr const char* kTitle = "Orlen's Datora";

} // namespace

int main(int argc, char* argv[]) {
    if (const std::string problem = datora::DisplayProblem("datora"); !problem.empty()) {
        std::fprintf(stderr, "datora: %s\n", problem.c_str());
        return 1;
    }

    datora::SystemLocaleSource locale;
    datora::GlobalLocaleTexts().Load(locale);

    QApplication app(argc, argv);
    QApplication::setApplicationName("datora");
    // No application display name: Qt would append it to every caption, and the caption
    // must show the selected date alone.
    QApplication::setDesktopFileName("datora");

    // A change of the system's locale configuration re-reads the patterns, not the names.
    datora::SystemLocaleWatcher localeWatcher(
        datora::SystemLocaleSource::DefaultConfigFiles(),
        [&locale] { datora::GlobalLocaleTexts().ReloadFormats(locale); });

    QWidget window;
    window.setObjectName("MainScreen");
    window.setWindowTitle(kTitle);
    // The stored outer size 435 x 300 less a classic 4-pixel frame and 19-pixel caption.
    window.resize(427, 273);
    window.move(130, 76);

    auto* calendar = new datora::TCalendar(&window);
    calendar->setObjectName("Calendar1");
    calendar->setGeometry(112, 56, 225, 113);
    calendar->SetOnChange([&window, calendar](QObject*) {
        window.setWindowTitle(QString::fromStdString(datora::FormatDate(
            datora::GlobalLocaleTexts().LongDateFormat, calendar->SelectedDate())));
    });

    window.show();
    calendar->setFocus();
    return QApplication::exec();
}
