/*
 * Drives a form built through the layout loader with synthetic key and mouse events, and checks
 * where the focus goes, which buttons click and how showing, hiding and closing behave. init()
 * builds, shows and activates a new window before each test and each data row, so clicks and focus
 * never carry over. Click handlers bound through the layout count into a map, and the tests read
 * their results from that map and from the application's focus widget. A function ending in _data
 * fills the table for the test of the same name.
 */
#include "platform/controls/Button.h"
#include "platform/controls/Form.h"
#include "platform/controls/Label.h"
#include "platform/controls/LayoutLoader.h"
#include "platform/core/ExceptionGuard.h"
#include "tests/platform/GridTestSupport.h"
#include "tests/support/LayoutScreenPin.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <memory>
#include <optional>

using namespace datora;

// QTest identifies a column's type by its metatype id; these declarations let addColumn and QFETCH
// use the two Qt types.
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// A window with a grid (tab order 0), three buttons and a label; counts each button's clicks.
struct Window {
    explicit Window(const std::string& name = "Keys") {
        // The initializer of a local static runs once per process, so the grid class is registered
        // a single time however many windows the tests build, and always before the first
        // LoadLayout asks for it.
        static const bool registered = [] {
            TControlClass grid;
            grid.Create = [](QWidget* parent) {
                auto* g = new TestGrid(parent);
                g->ConfigureLikeCalendar();
                return g;
            };
            grid.Configure = [](QWidget*, const TControlLayout&) {};
            // The layout below gives the grid no events, so there is nothing to bind and the
            // answer is a plain false.
            grid.BindEvent = [](QWidget*, const std::string&, const TNotifyEvent&) {
                return false;
            };
            RegisterControlClass("TTestGrid", grid);
            return true;
        }();
        Q_UNUSED(registered);
        TFormLayout l;
        l.Name = name;
        l.Caption = QString::fromStdString(name);
        l.Width = 435;
        l.Height = 300;
        TControlLayout g = ControlAt("TTestGrid", "Grid", 112, 56, 225, 113);
        g.TabOrder = 0;
        const auto button = [](const char* id, int left, const char* caption, int tab) {
            TControlLayout b = ControlAt("TButton", id, left, 208, 70, 40, caption);
            b.TabOrder = tab;
            // The event refers to its handler by key: the id Alpha gives AlphaClick, which must
            // match the key entered in the handler table below.
            b.Events = {{"OnClick", std::string(id) + "Click"}};
            return b;
        };
        // The captions hand out the letters n, a, b and m. Two are special cases for the
        // accelerator tests: n belongs to a label, which has nothing to click, and m is not the
        // first letter of Gamma.
        l.Controls = {ControlAt("TLabel", "Note", 8, 8, 80, 13, "&Note"), g,
                      button("Alpha", 8, "&Alpha", 1), button("Beta", 96, "&Beta", 2),
                      button("Gamma", 184, "Gam&ma", 3)};
        THandlerTable handlers;
        for (const char* id : {"Alpha", "Beta", "Gamma"}) {
            // id points to a string literal and so outlives the handler. The captured this ties
            // the handlers to the address of this Window, which must therefore stay where it was
            // built.
            handlers[std::string(id) + "Click"] = [this, id](TObject*) { ++clicks[id]; };
        }
        const auto controls = LoadLayout(form, l, handlers);
        grid = ControlOf<TestGrid>(controls, "Grid");
        alpha = ControlOf<TButton>(controls, "Alpha");
        beta = ControlOf<TButton>(controls, "Beta");
        gamma = ControlOf<TButton>(controls, "Gamma");
    }
    // Activation arrives from the window system some time after Show(), so the event loop has to
    // run until it does. False means that the wait timed out.
    bool ShowActive() {
        form.Show();
        return QTest::qWaitForWindowActive(&form);
    }
    // A button that was never clicked may have no entry at all; it adds nothing, just like the
    // zero entry that a lookup with [] leaves behind.
    int Clicks() const {
        int total = 0;
        for (const auto& [id, count] : clicks) {
            total += count;
        }
        return total;
    }

    TForm form;
    // The controls are descendants of form, which is how findChild reaches them in the tests; they
    // go away with it and are not deleted here.
    TestGrid* grid = nullptr;
    TButton* alpha = nullptr;
    TButton* beta = nullptr;
    TButton* gamma = nullptr;
    std::map<std::string, int> clicks;
};

// Looks across the whole application, not at one window, and is null while no widget has the
// focus.
QWidget* Focused() {
    return QApplication::focusWidget();
}

} // namespace

class TstForm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showFocusesTheFirstControlInTabOrder();
    void tabAndBacktabWrapAround();
    void arrowsOnAButtonMoveTheFocus_data();
    void arrowsOnAButtonMoveTheFocus();
    void arrowsOnTheGridStayInIt();
    void enterAndSpacePressTheFocusedButton_data();
    void enterAndSpacePressTheFocusedButton();
    void onlyTheFocusedButtonLooksDefault();
    void acceleratorsClickWithoutMovingTheFocus_data();
    void acceleratorsClickWithoutMovingTheFocus();
    void acceleratorsUnderANonLatinLayout_data();
    void acceleratorsUnderANonLatinLayout();
    void acceleratorsActOnlyInTheActiveWindow();
    void aPlainPushButtonIsNoneOfTheWindowsButtons();
    void nothingOfThisDuringADrag();
    void closeHidesUnlessTheActionSaysOtherwise();
    void hidePassesTheActivationOn();
    void showAgainKeepsPlaceAndSize();

private:
    // Stands before window_ and is filled before it, so the window is gone before the pin is
    // released, in cleanup() as well as in the destructor.
    std::optional<test::LayoutScreenPin> screen_;
    std::unique_ptr<Window> window_;
};

void TstForm::init() {
    screen_.emplace();
    window_ = std::make_unique<Window>();
    // When a check in init() fails, QTest leaves out the test function itself, so the tests can
    // take an active window for granted.
    QVERIFY(window_->ShowActive());
}

void TstForm::cleanup() {
    window_.reset();
    screen_.reset();
}

// The grid has tab order 0, so showing the form must put the focus there without any key.
void TstForm::showFocusesTheFirstControlInTabOrder() {
    QCOMPARE(Focused(), window_->grid);
}

void TstForm::tabAndBacktabWrapAround() {
    Window& w = *window_;
    // The walk starts on the grid, which init() left focused. The step from gamma to the grid is
    // the wrap, and one more step shows that the walk goes on from there. The label does not
    // appear in either direction.
    const std::vector<QWidget*> forward{w.alpha, w.beta, w.gamma, w.grid, w.alpha};
    for (QWidget* expected : forward) {
        // The key goes to whichever widget has the focus by then, as a real key press would.
        QTest::keyClick(Focused(), Qt::Key_Tab);
        QCOMPARE(Focused(), expected);
    }
    // The forward walk ended on alpha, so the first step back leads to the grid and the second
    // wraps round to gamma.
    const std::vector<QWidget*> backward{w.grid, w.gamma, w.beta, w.alpha, w.grid};
    for (QWidget* expected : backward) {
        QTest::keyClick(Focused(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(Focused(), expected);
    }
    QCOMPARE(w.Clicks(), 0);
}

// The test starts on Beta, the middle button, so both directions have a neighbouring button: Right
// and Down go to tab order 3, Left and Up to tab order 1.
void TstForm::arrowsOnAButtonMoveTheFocus_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Right") << Qt::Key_Right << "Gamma";
    QTest::newRow("Down") << Qt::Key_Down << "Gamma";
    QTest::newRow("Left") << Qt::Key_Left << "Alpha";
    QTest::newRow("Up") << Qt::Key_Up << "Alpha";
}

void TstForm::arrowsOnAButtonMoveTheFocus() {
    QFETCH(Qt::Key, key);
    QFETCH(QString, expected);
    window_->beta->setFocus();
    QTest::keyClick(window_->beta, key);
    // The loader sets a control's layout name as its object name; this check and the findChild
    // calls further down rely on it.
    QCOMPARE(Focused()->objectName(), expected);
    QCOMPARE(window_->Clicks(), 0);
}

void TstForm::arrowsOnTheGridStayInIt() {
    TestGrid* grid = window_->grid;
    const TGridCoord before = Current(*grid);
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(Focused(), grid);
    // The grid uses the arrow itself: one column further, same row. If the form took the key as
    // well, the focus would be on a button.
    QCOMPARE(Current(*grid), Cell(before.X + 1, before.Y));
}

void TstForm::enterAndSpacePressTheFocusedButton_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("onButton");
    QTest::addColumn<int>("clicks");
    QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers() << true << 1;
    // The keypad modifier comes with the key and says nothing about Shift, Ctrl or Alt, so it must
    // not stop the click as those do in the rows below.
    QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << true << 1;
    QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers() << true << 1;
    QTest::newRow("Shift+Return") << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                  << true << 0;
    QTest::newRow("Ctrl+Return") << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ControlModifier)
                                 << true << 0;
    QTest::newRow("Alt+Return") << Qt::Key_Return << Qt::KeyboardModifiers(Qt::AltModifier) << true
                                << 0;
    QTest::newRow("Escape") << Qt::Key_Escape << Qt::KeyboardModifiers() << true << 0;
    // With the focus on the grid no button stands in for a default one: Return and Escape click
    // nothing.
    QTest::newRow("Return on the grid") << Qt::Key_Return << Qt::KeyboardModifiers() << false << 0;
    QTest::newRow("Space on the grid") << Qt::Key_Space << Qt::KeyboardModifiers() << false << 0;
    QTest::newRow("Escape on the grid") << Qt::Key_Escape << Qt::KeyboardModifiers() << false << 0;
}

void TstForm::enterAndSpacePressTheFocusedButton() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, onButton);
    QFETCH(int, clicks);
    // The cast is needed because the two pointer types have no common type for the conditional
    // operator.
    QWidget* target = onButton ? static_cast<QWidget*>(window_->beta) : window_->grid;
    target->setFocus();
    QTest::keyClick(target, key, modifiers);
    QCOMPARE(window_->Clicks(), clicks);
    // Together with the total this shows that the click was Beta's and that no other button
    // clicked along with it.
    QCOMPARE(window_->clicks["Beta"], clicks);
    QCOMPARE(Focused(), target);
}

void TstForm::onlyTheFocusedButtonLooksDefault() {
    Window& w = *window_;
    // The grid has the focus after init(), so no button may look default yet.
    QVERIFY(!w.alpha->isDefault() && !w.beta->isDefault() && !w.gamma->isDefault());
    QTest::keyClick(w.grid, Qt::Key_Tab);
    QVERIFY(w.alpha->isDefault());
    QTest::keyClick(w.alpha, Qt::Key_Tab);
    QVERIFY(!w.alpha->isDefault());
    QVERIFY(w.beta->isDefault());
    // Moving the focus by code, without a key, must take the default look away too.
    w.grid->setFocus();
    QVERIFY(!w.alpha->isDefault() && !w.beta->isDefault() && !w.gamma->isDefault());
}

void TstForm::acceleratorsClickWithoutMovingTheFocus_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("clicked"); // empty: none
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers alt(Qt::AltModifier);
    QTest::newRow("Alt+B on the grid") << "Grid" << Qt::Key_B << alt << "Beta";
    // A letter without Alt works as well, because the grid has no use for it as text.
    QTest::newRow("b on the grid") << "Grid" << Qt::Key_B << none << "Beta";
    QTest::newRow("Shift+B on a button")
        << "Alpha" << Qt::Key_B << Qt::KeyboardModifiers(Qt::ShiftModifier) << "Beta";
    QTest::newRow("m, not the first letter") << "Alpha" << Qt::Key_M << none << "Gamma";
    QTest::newRow("own letter on itself") << "Alpha" << Qt::Key_A << alt << "Alpha";
    QTest::newRow("Ctrl+B is none")
        << "Grid" << Qt::Key_B << Qt::KeyboardModifiers(Qt::ControlModifier) << "";
    // The letter is the label's: no click, and the focus must stay on the grid too.
    QTest::newRow("a label's letter clicks nothing") << "Grid" << Qt::Key_N << alt << "";
    QTest::newRow("no such letter") << "Grid" << Qt::Key_Q << none << "";
}

void TstForm::acceleratorsClickWithoutMovingTheFocus() {
    QFETCH(QString, focus);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, clicked);
    auto* target = window_->form.findChild<QWidget*>(focus);
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, key, modifiers);
    // A total of one and a count of one for the named button rule out a second click elsewhere.
    QCOMPARE(window_->Clicks(), clicked.isEmpty() ? 0 : 1);
    if (!clicked.isEmpty()) {
        QCOMPARE(window_->clicks[clicked.toStdString()], 1);
    }
    QCOMPARE(Focused(), target);
}

// Key presses as X11 reports them under a Russian, Greek or Hebrew layout alone (key code,
// text, X keycode): the key stands for the letter it carries on a US keyboard.
void TstForm::acceleratorsUnderANonLatinLayout_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("clicked"); // empty: none
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers alt(Qt::AltModifier);
    // The key code is the capital letter's code point, 0x418 for И. X keycode 56 is the place of B
    // on a US keyboard and 58 that of M, hence Beta and Gamma.
    QTest::newRow("ru и on the grid") << "Grid" << 0x418 << "и" << 56u << none << "Beta";
    QTest::newRow("ru Alt+ь on a button") << "Alpha" << 0x42c << "ь" << 58u << alt << "Gamma";
    QTest::newRow("gr β on a button") << "Gamma" << 0x392 << "β" << 56u << none << "Beta";
    QTest::newRow("il Alt+נ on the grid") << "Grid" << 0x5e0 << "נ" << 56u << alt << "Beta";
    // Keycode 46 is the place of L, a letter that no caption here marks.
    QTest::newRow("ru д is no letter of ours") << "Grid" << 0x414 << "д" << 46u << alt << "";
    // The same letter as in the first row, but with scan code 0 there is no place to derive a US
    // letter from, so Beta must not click.
    QTest::newRow("a key of no known place") << "Grid" << 0x418 << "и" << 0u << alt << "";
}

void TstForm::acceleratorsUnderANonLatinLayout() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(quint32, scanCode);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, clicked);
    auto* target = window_->form.findChild<QWidget*>(focus);
    QVERIFY(target);
    target->setFocus();
    // Built by hand because QTest::keyClick has no parameter for a scan code. sendEvent delivers
    // it before returning, so the counts can be read at once.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text);
    QApplication::sendEvent(target, &press);
    QCOMPARE(window_->Clicks(), clicked.isEmpty() ? 0 : 1);
    if (!clicked.isEmpty()) {
        QCOMPARE(window_->clicks[clicked.toStdString()], 1);
    }
    QCOMPARE(Focused(), target);
}

void TstForm::acceleratorsActOnlyInTheActiveWindow() {
    Window other("Other");
    QVERIFY(other.ShowActive());
    // The rest of the test means something only if the first window has really lost the
    // activation.
    QVERIFY(!window_->form.isActiveWindow());
    // A key that reaches the inactive window's control is no accelerator there.
    QTest::keyClick(window_->grid, Qt::Key_B, Qt::AltModifier);
    QCOMPARE(window_->Clicks(), 0);
    QTest::keyClick(other.grid, Qt::Key_B, Qt::AltModifier);
    QCOMPARE(other.clicks["Beta"], 1);
    // Both windows have a Beta with the same letter; the second window's key must not reach the
    // first one's button.
    QCOMPARE(window_->Clicks(), 0);
}

void TstForm::aPlainPushButtonIsNoneOfTheWindowsButtons() {
    Window& w = *window_;
    // A Qt push button put into the window by other code, with a letter none of ours has.
    auto* plain = new QPushButton(QStringLiteral("&Quit"), w.form.ClientArea());
    plain->setGeometry(272, 208, 70, 40);
    // A child added to a window already on screen stays hidden until shown, and a hidden button
    // could not take the focus in the tab walk below.
    plain->show();
    // The plain button has no handler in the layout, so its clicks are counted through its signal
    // instead of the window's map.
    QSignalSpy pressed(plain, &QAbstractButton::clicked);
    const QKeyEvent q(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    // Asks the form directly, without sending the event: false means that no button of its own
    // took the letter.
    QVERIFY(!w.form.Accelerate(q));
    QTest::keyClick(w.grid, Qt::Key_Q);
    QCOMPARE(pressed.count(), 0);
    QCOMPARE(Focused(), w.grid);
    // The window's own buttons still answer, and the tab walk passes it by.
    QTest::keyClick(w.grid, Qt::Key_B);
    QCOMPARE(w.clicks["Beta"], 1);
    for (QWidget* expected : std::vector<QWidget*>{w.alpha, w.beta, w.gamma, w.grid}) {
        QTest::keyClick(Focused(), Qt::Key_Tab);
        QCOMPARE(Focused(), expected);
    }
    QCOMPARE(pressed.count(), 0);
}

void TstForm::nothingOfThisDuringADrag() {
    Window& w = *window_;
    TestGrid* grid = w.grid;
    // A press without its release keeps the mouse captured, and that is the state in which the
    // form has to leave keys alone.
    QTest::mousePress(grid, Qt::LeftButton, {}, grid->CellCentre(2, 2));
    QVERIFY(CaptureHolder() != nullptr);
    QTest::keyClick(grid, Qt::Key_Tab);
    QCOMPARE(Focused(), grid);
    QTest::keyClick(grid, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(Focused(), grid);
    QTest::keyClick(grid, Qt::Key_B, Qt::AltModifier);
    QTest::keyClick(grid, Qt::Key_B);
    QCOMPARE(w.Clicks(), 0);
    // A button that has the focus by other means during the drag neither walks nor presses.
    w.beta->setFocus();
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Space, Qt::Key_Return}) {
        QTest::keyClick(w.beta, key);
        QCOMPARE(Focused(), w.beta);
    }
    QCOMPARE(w.Clicks(), 0);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, grid->CellCentre(2, 2));
    QCOMPARE(CaptureHolder(), nullptr);
    // After the release the keys work again.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_B);
    QCOMPARE(w.clicks["Beta"], 1);
    QTest::keyClick(grid, Qt::Key_Tab);
    QCOMPARE(Focused(), w.alpha);
}

void TstForm::closeHidesUnlessTheActionSaysOtherwise() {
    TForm& form = window_->form;
    form.Close();
    QVERIFY(!form.isVisible());
    // Closing merely hides: the form stays in the list of forms and can be shown again.
    QVERIFY(TForm::Forms().size() >= 1); // not destroyed
    QVERIFY(window_->ShowActive());
    int closes = 0;
    // Once an action is set, Close() runs it and leaves the hiding to it. This one just counts, so
    // the form must still be visible afterwards.
    form.SetCloseAction([&closes](TForm*) { ++closes; });
    form.Close();
    QCOMPARE(closes, 1);
    QVERIFY(form.isVisible());
}

void TstForm::hidePassesTheActivationOn() {
    Window other("Other");
    QVERIFY(other.ShowActive());
    other.form.Hide();
    QVERIFY(!other.form.isVisible());
    // The activation moves on asynchronously, so the check is repeated until it holds or times
    // out.
    QTRY_VERIFY(window_->form.isActiveWindow());
}

void TstForm::showAgainKeepsPlaceAndSize() {
    TForm& form = window_->form;
    form.move(200, 150);
    // Differs from the 435 by 300 of the layout, so a fall back to the layout's size on showing
    // would be noticed.
    form.resize(500, 320);
    form.Hide();
    // (The offscreen platform activates a window at its first showing only; activation on
    // showing again is checked in a real X server.)
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.pos(), QPoint(200, 150));
    QCOMPARE(form.size(), QSize(500, 320));
    // Show on a visible window brings it to the front and keeps the one window.
    const auto before = TForm::Forms().size();
    form.Show();
    QCOMPARE(TForm::Forms().size(), before);
    QVERIFY(form.isVisible());
}

QTEST_MAIN(TstForm)
#include "tst_form.moc"
