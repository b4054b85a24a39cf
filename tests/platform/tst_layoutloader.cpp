// The layout loader's refusals: a class, handler or event it does not know raises an
// Exception whose message names what is missing, and so does asking a loaded window for a
// control it lacks or of another class.
#include "platform/controls/Button.h"
#include "platform/controls/Form.h"
#include "platform/controls/Label.h"
#include "platform/controls/LayoutLoader.h"
#include "runtime/Exceptions.h"
#include "tests/support/LayoutScreenPin.h"

#include <QTest>

using namespace datora;

namespace {

// A label and a button, with room for one more control.
TFormLayout TwoControls() {
    TFormLayout l;
    l.Name = "Sample";
    l.Caption = "Sample";
    l.Width = 200;
    l.Height = 100;
    // Two entries here, so the load test expects three controls after it appends its own.
    l.Controls = {ControlAt("TLabel", "Banner", 0, 0, 200, 20, "Banner"),
                  ControlAt("TButton", "Ok", 8, 40, 70, 25, "&OK")};
    return l;
}

// What the Exception said, or an empty text when nothing was thrown.
template <class F> QString MessageOf(F&& f) {
    // Only Exception is turned into text; anything else thrown passes through and fails the test.
    // Since an empty text means success, a row that expects a refusal must give a message that is
    // not empty.
    try {
        std::forward<F>(f)();
    } catch (const Exception& e) {
        return QString::fromStdString(e.Message());
    }
    return {};
}

} // namespace

// Qt Test runs each slot once for every row that the slot of the same name ending in _data adds,
// so a new case needs only a new row. In both tables an empty message column marks a row that must
// succeed.
class TstLayoutLoader : public QObject {
    Q_OBJECT

private slots:
    void loadRefusesUnknownNames_data();
    void loadRefusesUnknownNames();
    void controlOfRefusesMissingOrOtherClass_data();
    void controlOfRefusesMissingOrOtherClass();
};

void TstLayoutLoader::loadRefusesUnknownNames_data() {
    // One more control of this class, with this event bound to this handler; the handler
    // table knows only "Known".
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("message");
    QTest::newRow("everything known") << "TButton"
                                      << "OnClick"
                                      << "Known" << QString();
    QTest::newRow("no events") << "TLabel" << QString() << QString() << QString();
    QTest::newRow("unknown class")
        << "TNoSuchControl" << QString() << QString() << "Class TNoSuchControl not found";
    // Differs from TButton only in case, so a lookup that ignored case would load it and fail this
    // row.
    QTest::newRow("class names are exact")
        << "tbutton" << QString() << QString() << "Class tbutton not found";
    QTest::newRow("unknown handler") << "TButton"
                                     << "OnClick"
                                     << "Missing"
                                     << "Handler Missing not found";
    // Both names are wrong here: the table lacks Missing, and the next row shows that TLabel has
    // no OnClick. The message shows which check comes first.
    QTest::newRow("handler looked up before the event") << "TLabel"
                                                        << "OnClick"
                                                        << "Missing"
                                                        << "Handler Missing not found";
    QTest::newRow("a label has no OnClick") << "TLabel"
                                            << "OnClick"
                                            << "Known"
                                            << "Event OnClick not found in TLabel";
    QTest::newRow("a button has only OnClick") << "TButton"
                                               << "OnChange"
                                               << "Known"
                                               << "Event OnChange not found in TButton";
}

void TstLayoutLoader::loadRefusesUnknownNames() {
    QFETCH(QString, className);
    QFETCH(QString, event);
    QFETCH(QString, handler);
    QFETCH(QString, message);
    const test::LayoutScreenPin screen;
    TFormLayout layout = TwoControls();
    TControlLayout extra = ControlAt(className.toStdString(), "Extra", 100, 40, 70, 25, "Extra");
    // Without an event the control binds nothing, and the handler column plays no part.
    if (!event.isEmpty()) {
        extra.Events = {{event.toStdString(), handler.toStdString()}};
    }
    layout.Controls.push_back(extra);
    // Declared before the form, so the counter that the handler captures by reference outlives the
    // button that may call it.
    int clicks = 0;
    const THandlerTable handlers{{"Known", [&clicks](TObject*) { ++clicks; }}};
    TForm form;
    // Lives outside the lambda so that the result can be checked afterwards; when the load throws,
    // the assignment never happens and the map stays empty.
    std::map<std::string, QWidget*> controls;
    QCOMPARE(MessageOf([&] { controls = LoadLayout(form, layout, handlers); }), message);
    if (message.isEmpty()) {
        QCOMPARE(controls.size(), std::size_t(3));
        QCOMPARE(controls.at("Extra")->objectName(), QString("Extra"));
        // The row without events loads a label, which has no handler to count a click, so only a
        // button is clicked. The handler runs inside click(), and a count of 1 shows it was bound
        // exactly once.
        if (auto* button = qobject_cast<QAbstractButton*>(controls.at("Extra"))) {
            button->click();
            QCOMPARE(clicks, 1);
        }
    }
}

void TstLayoutLoader::controlOfRefusesMissingOrOtherClass_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("asButton"); // else as a label
    QTest::addColumn<QString>("message");
    QTest::newRow("a button") << "Ok" << true << QString();
    QTest::newRow("a label") << "Banner" << false << QString();
    QTest::newRow("no such control") << "Cancel" << true << "Control Cancel not found";
    // The control exists, but a wrong class gives the same message as a missing name.
    QTest::newRow("a label asked for as a button")
        << "Banner" << true << "Control Banner not found";
    QTest::newRow("a button asked for as a label") << "Ok" << false << "Control Ok not found";
}

void TstLayoutLoader::controlOfRefusesMissingOrOtherClass() {
    QFETCH(QString, name);
    QFETCH(bool, asButton);
    QFETCH(QString, message);
    // A named local, so the pin holds from before the load until after the form is destroyed.
    const test::LayoutScreenPin screen;
    TForm form;
    const auto controls = LoadLayout(form, TwoControls(), {});
    QWidget* found = nullptr;
    QCOMPARE(MessageOf([&] {
                 // TButton* and TLabel* have no common type for the conditional; casting one side
                 // to QWidget* lets the other convert.
                 found =
                     asButton
                         ? static_cast<QWidget*>(ControlOf<TButton>(controls, name.toStdString()))
                         : ControlOf<TLabel>(controls, name.toStdString());
             }),
             message);
    if (message.isEmpty()) {
        // Compares pointers: the result must be the very widget in the map.
        QCOMPARE(found, controls.at(name.toStdString()));
    }
}

// The tests create widgets, which need the QApplication this macro sets up.
QTEST_MAIN(TstLayoutLoader)
#include "tst_layoutloader.moc"
