// The nearest peer on the same toolkit: Datora's main window built from Qt's own widgets. A
// window of the same client size (435 x 300 outer less a classic frame of 4-pixel borders and
// a 19-pixel caption: 427 x 273) at the same place, holding Qt's QCalendarWidget where Datora
// has its calendar, six QPushButtons and two QLabels with the same geometry, captions, fonts
// and colours. The calendar has the focus, and the caption shows the selected date in the
// locale's long date format after every change, as Datora's does.

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace {

QFont FontOf(const char* family, int pixelSize, bool bold = false, bool italic = false) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QLabel* LabelAt(QWidget* parent, int x, int y, int w, int h, const char* text) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setGeometry(x, y, w, h);
    return label;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Orlen's Datora"));
    window.setFont(FontOf("MS Sans Serif", 11));
    window.setGeometry(130, 76, 427, 273);

    QLabel* title = LabelAt(&window, 0, 0, 427, 42, "Welcome to the Datora");
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title->setFont(FontOf("NevisonCasD", 33));
    QPalette titleColours = title->palette();
    titleColours.setColor(QPalette::Window, QColor(0xBC, 0xE2, 0xAD));
    titleColours.setColor(QPalette::WindowText, Qt::blue);
    title->setPalette(titleColours);
    title->setAutoFillBackground(true);

    QLabel* hint = LabelAt(&window, 8, 58, 85, 114,
                           "Click on  buttons to see dates for previous or next year or month.");
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hint->setFont(FontOf("Times New Roman", 16, true, true));
    QPalette hintColours = hint->palette();
    hintColours.setColor(QPalette::WindowText, Qt::red);
    hint->setPalette(hintColours);

    auto* calendar = new QCalendarWidget(&window);
    calendar->setGeometry(112, 56, 225, 113);
    calendar->setFirstDayOfWeek(Qt::Sunday);

    struct Button {
        const char* caption;
        int x, y, w, h;
    };
    const Button buttons[] = {
        {"&Last Year", 8, 208, 70, 40},   {"Last &Month", 96, 208, 70, 40},
        {"&Next Year", 184, 208, 70, 40}, {"Next Mont&h", 272, 208, 70, 40},
        {"&About", 352, 208, 65, 41},     {"E&xit", 352, 168, 65, 33},
    };
    QPushButton* pushButtons[6] = {};
    int i = 0;
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), &window);
        button->setGeometry(b.x, b.y, b.w, b.h);
        pushButtons[i++] = button;
    }
    QObject::connect(pushButtons[0], &QPushButton::clicked, calendar, [calendar] {
        calendar->setSelectedDate(calendar->selectedDate().addYears(-1));
    });
    QObject::connect(pushButtons[1], &QPushButton::clicked, calendar, [calendar] {
        calendar->setSelectedDate(calendar->selectedDate().addMonths(-1));
    });
    QObject::connect(pushButtons[2], &QPushButton::clicked, calendar, [calendar] {
        calendar->setSelectedDate(calendar->selectedDate().addYears(1));
    });
    QObject::connect(pushButtons[3], &QPushButton::clicked, calendar, [calendar] {
        calendar->setSelectedDate(calendar->selectedDate().addMonths(1));
    });
    QObject::connect(pushButtons[5], &QPushButton::clicked, &window, &QWidget::close);
    QObject::connect(calendar, &QCalendarWidget::selectionChanged, &window, [&window, calendar] {
        window.setWindowTitle(QLocale().toString(calendar->selectedDate(), QLocale::LongFormat));
    });

    calendar->setFocus();
    window.show();
    return QApplication::exec();
}
