/*
 * Checks which displays ChooseDisplay asks, in which order, and whether it ends with a problem
 * text, a forced platform or neither. A table of cases describes the environment and the answers
 * of the displays, and one test slot runs for each entry. FakeDisplays stands in for the real X
 * and Wayland probes: it returns the answers set for the case and records each question. The
 * outcome therefore depends on the table alone, and no display has to be running.
 */
#include "platform/application/DisplayCheck.h"

#include <QStringList>
#include <QTest>
#include <vector>

using namespace datora;

namespace {

// A marker for a variable that is absent, kept apart from one that is set but empty, because the
// two lead to different results.
const QString Unset = QStringLiteral("<unset>");
// Ends the expected problem in the rows where no display refused or stayed silent. A display that
// exists but refuses or hangs is a different trouble, so those rows expect the text without it.
const QString Hint = QStringLiteral("; to run without a screen, use: xvfb-run -a datora");

// Gives the word that the fake answers carry in their text. The switch has no default, so
// compilers that warn about unhandled enumerators can point here when a kind is added.
QString KindName(DisplayAnswer::Kind kind) {
    switch (kind) {
    case DisplayAnswer::Answers:
        return QStringLiteral("answers");
    case DisplayAnswer::Missing:
        return QStringLiteral("missing");
    case DisplayAnswer::Refused:
        return QStringLiteral("refused");
    case DisplayAnswer::Silent:
        return QStringLiteral("silent");
    case DisplayAnswer::NoScreen:
        return QStringLiteral("noscreen");
    case DisplayAnswer::BadName:
        return QStringLiteral("badname");
    }
    return {};
}

// Probes that give the row's answers and write down whom they were asked, in order.
struct FakeDisplays {
    DisplayAnswer::Kind x = DisplayAnswer::Answers;
    DisplayAnswer::Kind wayland = DisplayAnswer::Answers;
    QStringList asked;

    // Both probes capture this, so the object has to stay alive and in place while they are in
    // use. They read x and wayland when called, not when created.
    DisplayProbes Probes() {
        return {[this](const std::string& name) { return Answer("x", x, name); },
                [this](const std::string& path) { return Answer("wl", wayland, path); }};
    }

private:
    DisplayAnswer Answer(const char* what, DisplayAnswer::Kind kind, const std::string& where) {
        // Noted before the answer is chosen, so displays that answer are recorded too. Asking X
        // for ":1" is written "x::1": the first colon is the separator, the second belongs to the
        // name.
        asked << QString::fromLatin1(what) + ':' + QString::fromStdString(where);
        if (kind == DisplayAnswer::Answers) {
            return {};
        }
        // The text names the probe, the kind and the place, as in "x-missing::1" or
        // "wl-silent:/run/user/7/wl-mute", so a row shows exactly whose message reached the
        // problem. The inner parentheses join '-' to a std::string first; what + '-' alone would
        // be pointer arithmetic.
        return {kind, (what + ('-' + KindName(kind).toStdString())) + ':' + where};
    }
};

// One case: what the environment says, what each display answers, then whom the check asks,
// in order, and what it chooses.
struct Case {
    // A row names just what differs from these defaults: both displays answer, a runtime folder
    // exists and nothing else is set. The rows use designated initialisers, which must follow the
    // order of declaration, so moving a member means reordering the rows as well.
    const char* name = "";
    QString platformArgument{};
    QString displayArgument{};
    QString qpaPlatform{};
    QString display{};
    QString waylandName = Unset; // Unset: WAYLAND_DISPLAY is not set
    bool waylandSocket = false;
    QString runtimeDir = QStringLiteral("/run/user/7");
    QString sessionType{};
    DisplayAnswer::Kind x = DisplayAnswer::Answers;
    DisplayAnswer::Kind wayland = DisplayAnswer::Answers;
    // Compared as a whole, so an additional, missing or swapped question fails the case. Empty
    // means that no display may be asked.
    QStringList asked{};
    // Empty when the program can go on.
    QString problem{};
    // Empty when Qt's own choice or an explicitly chosen platform stands. It is "xcb" in the rows
    // where Wayland would come first by default but cannot be used and X answers.
    QString platform{};
};

// Built once, on the first call, and then shared, so the references and names taken from it remain
// valid for the whole run.
const std::vector<Case>& Cases() {
    const auto missing = DisplayAnswer::Missing;
    const auto refused = DisplayAnswer::Refused;
    const auto silent = DisplayAnswer::Silent;
    // A relative WAYLAND_DISPLAY is looked up in this folder: "wl-1" is asked as
    // "/run/user/7/wl-1", while the absolute "/srv/wl" is asked as it stands, even with no runtime
    // folder.
    const QString run = QStringLiteral("/run/user/7");
    // As an example, with DISPLAY=:1 and WAYLAND_DISPLAY=wl-gone the compositor is asked first and
    // is missing, then X answers, so the platform becomes "xcb". With QT_QPA_PLATFORM=wayland in
    // the same setting X is not asked, and the missing compositor is the problem.
    static const std::vector<Case> cases = {
        // An X session: only the X display is asked, and Qt keeps its own choice.
        {.name = "x answers", .display = ":1", .asked = {"x::1"}},
        {.name = "x missing: the hint",
         .display = ":1",
         .x = missing,
         .asked = {"x::1"},
         .problem = "x-missing::1" + Hint},
        {.name = "x refuses: no hint",
         .display = ":1",
         .x = refused,
         .asked = {"x::1"},
         .problem = "x-refused::1"},
        {.name = "x silent: no hint",
         .display = ":1",
         .x = silent,
         .asked = {"x::1"},
         .problem = "x-silent::1"},
        {.name = "wayland silent, x answers: xcb",
         .display = ":1",
         .waylandName = "wl-mute",
         .wayland = silent,
         .asked = {"wl:" + run + "/wl-mute", "x::1"},
         .platform = "xcb"},
        {.name = "wayland and x silent: both said, no hint",
         .display = ":1",
         .waylandName = "wl-mute",
         .x = silent,
         .wayland = silent,
         .asked = {"wl:" + run + "/wl-mute", "x::1"},
         .problem = "wl-silent:" + run + "/wl-mute, and x-silent::1"},
        {.name = "no DISPLAY",
         .x = missing,
         .asked = {"x:"},
         .problem = "no display found (DISPLAY is not set)" + Hint},
        {.name = "-display before DISPLAY",
         .displayArgument = ":9",
         .display = ":1",
         .asked = {"x::9"}},
        {.name = "a wayland-0 socket alone is not Qt's choice",
         .display = ":1",
         .sessionType = "x11",
         .asked = {"x::1"}},

        // Qt tries Wayland first: the compositor is asked first, X only when it does not
        // answer.
        {.name = "wayland answers",
         .display = ":1",
         .waylandName = "wl-1",
         .asked = {"wl:" + run + "/wl-1"}},
        {.name = "wayland gone, x answers: xcb",
         .display = ":1",
         .waylandName = "wl-gone",
         .wayland = missing,
         .asked = {"wl:" + run + "/wl-gone", "x::1"},
         .platform = "xcb"},
        {.name = "wayland gone, no DISPLAY",
         .waylandName = "wl-gone",
         .x = missing,
         .wayland = missing,
         .asked = {"wl:" + run + "/wl-gone", "x:"},
         .problem = "wl-missing:" + run + "/wl-gone, and x-missing:" + Hint},
        {.name = "wayland gone, x refuses: no hint",
         .display = ":1",
         .waylandName = "wl-gone",
         .x = refused,
         .wayland = missing,
         .asked = {"wl:" + run + "/wl-gone", "x::1"},
         .problem = "wl-missing:" + run + "/wl-gone, and x-refused::1"},
        {.name = "a wayland session: wayland-0",
         .display = ":1",
         .sessionType = "wayland",
         .wayland = missing,
         .asked = {"wl:" + run + "/wayland-0", "x::1"},
         .platform = "xcb"},
        {.name = "WAYLAND_DISPLAY beats XDG_SESSION_TYPE=x11",
         .display = ":1",
         .waylandName = "wl-1",
         .sessionType = "x11",
         .asked = {"wl:" + run + "/wl-1"}},
        {.name = "an absolute WAYLAND_DISPLAY",
         .display = ":1",
         .waylandName = "/srv/wl",
         .runtimeDir = "",
         .asked = {"wl:/srv/wl"}},
        {.name = "WAYLAND_DISPLAY empty",
         .waylandName = "",
         .x = missing,
         .asked = {"x:"},
         .problem = "WAYLAND_DISPLAY is empty, and x-missing:" + Hint},
        {.name = "no runtime folder",
         .display = ":1",
         .waylandName = "wl-1",
         .runtimeDir = "",
         .asked = {"x::1"},
         .platform = "xcb"},
        {.name = "no runtime folder, no DISPLAY",
         .waylandName = "wl-1",
         .runtimeDir = "",
         .x = missing,
         .asked = {"x:"},
         .problem = "no Wayland compositor can be reached at wl-1 (XDG_RUNTIME_DIR is empty or "
                    "not set), and x-missing:" +
                    Hint},
        {.name = "a handed-over wayland connection",
         .waylandName = "wl-1",
         .waylandSocket = true,
         .x = missing,
         .wayland = missing},

        // A platform chosen explicitly is kept; platforms without a display are not asked
        // about.
        {.name = "offscreen needs no display",
         .qpaPlatform = "offscreen",
         .waylandName = "wl-gone",
         .x = missing,
         .wayland = missing},
        {.name = "QT_QPA_PLATFORM=xcb skips wayland",
         .qpaPlatform = "xcb",
         .display = ":1",
         .waylandName = "wl-gone",
         .wayland = missing,
         .asked = {"x::1"}},
        {.name = "QT_QPA_PLATFORM=wayland stays wayland",
         .qpaPlatform = "wayland",
         .display = ":1",
         .waylandName = "wl-gone",
         .wayland = missing,
         .asked = {"wl:" + run + "/wl-gone"},
         .problem = "wl-missing:" + run + "/wl-gone" + Hint},
        {.name = "-platform beats QT_QPA_PLATFORM",
         .platformArgument = "minimal",
         .qpaPlatform = "xcb",
         .display = ":1",
         .x = missing},
        {.name = "a list: the first that answers",
         .platformArgument = "wayland-egl;xcb:nomitshm",
         .display = ":1",
         .waylandName = "wl-gone",
         .wayland = missing,
         .asked = {"wl:" + run + "/wl-gone", "x::1"}},
        {.name = "a list: none answers, each said once",
         .qpaPlatform = "wayland;wayland-egl;xcb",
         .display = ":1",
         .waylandName = "wl-gone",
         .x = missing,
         .wayland = missing,
         .asked = {"wl:" + run + "/wl-gone", "wl:" + run + "/wl-gone", "x::1"},
         .problem = "wl-missing:" + run + "/wl-gone, and x-missing::1" + Hint},
    };
    // In the last row "wayland" and "wayland-egl" lead to the same socket, which is asked twice
    // but appears once in the problem.
    return cases;
}

} // namespace

class TestDisplayCheck : public QObject {
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
};

void TestDisplayCheck::choice_data() {
    // A plain index needs no metatype declaration, which a column of type Case would.
    QTest::addColumn<int>("index"); // into Cases()
    for (std::size_t i = 0; i < Cases().size(); ++i) {
        QTest::newRow(Cases()[i].name) << int(i);
    }
}

void TestDisplayCheck::choice() {
    QFETCH(int, index);
    const Case& c = Cases()[std::size_t(index)];

    DisplayEnvironment env;
    env.platformArgument = c.platformArgument.toStdString();
    env.displayArgument = c.displayArgument.toStdString();
    env.qpaPlatform = c.qpaPlatform.toStdString();
    env.display = c.display.toStdString();
    // Left untouched for the marker, so that the environment keeps its own default for an absent
    // name; an empty text is still assigned.
    if (c.waylandName != Unset) {
        env.waylandName = c.waylandName.toStdString();
    }
    env.waylandSocket = c.waylandSocket;
    env.runtimeDir = c.runtimeDir.toStdString();
    env.sessionType = c.sessionType.toStdString();

    FakeDisplays displays;
    displays.x = c.x;
    displays.wayland = c.wayland;
    // The program name passed here is the one that the expected hint ends with.
    const DisplayChoice choice = ChooseDisplay(env, displays.Probes(), "datora");
    // Checked first because QCOMPARE returns on failure: a wrong sequence of questions is then
    // reported itself, and not as a puzzling difference in the problem text.
    QCOMPARE(displays.asked, c.asked);
    QCOMPARE(QString::fromStdString(choice.problem), c.problem);
    QCOMPARE(QString::fromStdString(choice.platform), c.platform);
}

// Runs without a GUI application, so the test itself needs no display.
QTEST_GUILESS_MAIN(TestDisplayCheck)
#include "tst_displaycheck.moc"
