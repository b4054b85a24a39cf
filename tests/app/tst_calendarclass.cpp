// The calendar as a layout loads it: its one stored property, StartOfWeek, reaches the control
// when it fits the property's type; anything else is a load error that names the property.
#include "app/RegisterCalendarClass.h"
#include "calendar/Calendar.h"
#include "platform/controls/Form.h"
#include "platform/controls/LayoutLoader.h"
#include "runtime/Exceptions.h"
#include "tests/support/LayoutScreenPin.h"

#include <QTest>

using namespace datora;

class TstCalendarClass : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterCalendarClass(); }
    void storedProperties_data();
    void storedProperties();
};

void TstCalendarClass::storedProperties_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("startOfWeek"); // what the loaded calendar holds
    QTest::addColumn<QString>("error");   // the load error, empty for none
    QTest::newRow("Monday") << "StartOfWeek"
                            << "1" << 1 << QString();
    QTest::newRow("Saturday") << "StartOfWeek"
                              << "6" << 6 << QString();
    // In the type's range but no weekday: the calendar itself keeps its Sunday.
    QTest::newRow("7") << "StartOfWeek"
                       << "7" << 0 << QString();
    QTest::newRow("255") << "StartOfWeek"
                         << "255" << 0 << QString();
    // Outside it: 257 and 262 would wrap to Monday and Saturday.
    QTest::newRow("256") << "StartOfWeek"
                         << "256" << -1 << "Property StartOfWeek of TCalendar out of range: 256";
    QTest::newRow("257") << "StartOfWeek"
                         << "257" << -1 << "Property StartOfWeek of TCalendar out of range: 257";
    QTest::newRow("262") << "StartOfWeek"
                         << "262" << -1 << "Property StartOfWeek of TCalendar out of range: 262";
    QTest::newRow("-1") << "StartOfWeek"
                        << "-1" << -1 << "Property StartOfWeek of TCalendar out of range: -1";
    QTest::newRow("-255") << "StartOfWeek"
                          << "-255" << -1 << "Property StartOfWeek of TCalendar out of range: -255";
    QTest::newRow("not a number")
        << "StartOfWeek"
        << "Monday" << -1
        << "Property StartOfWeek of TCalendar: 'Monday' is not a valid integer value";
    QTest::newRow("beyond int")
        << "StartOfWeek"
        << "4294967297" << -1
        << "Property StartOfWeek of TCalendar: '4294967297' is not a valid integer value";
    QTest::newRow("unknown property") << "EndOfWeek"
                                      << "1" << -1 << "Property EndOfWeek not found in TCalendar";
}

void TstCalendarClass::storedProperties() {
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(int, startOfWeek);
    QFETCH(QString, error);
    const test::LayoutScreenPin screen;
    TFormLayout layout;
    layout.Name = "Sample";
    layout.Width = 300;
    layout.Height = 200;
    TControlLayout calendar = ControlAt("TCalendar", "Calendar1", 0, 0, 221, 109);
    calendar.Properties = {{name.toStdString(), value.toStdString()}};
    layout.Controls = {calendar};
    TForm form;
    QString thrown;
    std::map<std::string, QWidget*> controls;
    try {
        controls = LoadLayout(form, layout, {});
    } catch (const Exception& e) {
        thrown = QString::fromStdString(e.Message());
    }
    QCOMPARE(thrown, error);
    if (error.isEmpty()) {
        QCOMPARE(int(ControlOf<TCalendar>(controls, "Calendar1")->StartOfWeek()), startOfWeek);
    }
}

QTEST_MAIN(TstCalendarClass)
#include "tst_calendarclass.moc"
