#include "platform/application/DisplayCheck.h"

#include <QStringList>
#include <QTest>

using namespace datora;

namespace {

const QString Unset = QStringLiteral("<unset>");
const QString Hint = QStringLiteral("; to run without a screen, use: xvfb-run -a datora");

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

    DisplayProbes Probes() {
        return {[this](const std::string& name) { return Answer("x", x, name); },
                [this](const std::string& path) { return Answer("wl", wayland, path); }};
    }

private:
    DisplayAnswer Answer(const char* what, DisplayAnswer::Kind kind, const std::string& where) {
        asked << QString::fromLatin1(what) + ':' + QString::fromStdString(where);
        if (kind == DisplayAnswer::Answers) {
            return {};
        }
        return {kind, (what + ('-' + KindName(kind).toStdString())) + ':' + where};
    }
};

} // namespace

class TestDisplayCheck : public QObject {
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
};

void TestDisplayCheck::choice_data() {
    QTest::addColumn<QString>("platformArgument");
    QTest::addColumn<QString>("displayArgument");
    QTest::addColumn<QString>("qpaPlatform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("waylandName"); // Unset: WAYLAND_DISPLAY is not set
    QTest::addColumn<bool>("waylandSocket");
    QTest::addColumn<QString>("runtimeDir");
    QTest::addColumn<QString>("sessionType");
    QTest::addColumn<int>("xKind");
    QTest::addColumn<int>("waylandKind");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("platform");

    const int ok = DisplayAnswer::Answers;
    const int missing = DisplayAnswer::Missing;
    const int refused = DisplayAnswer::Refused;
    const int silent = DisplayAnswer::Silent;
    const QString run = QStringLiteral("/run/user/7");

    // An X session: only the X display is asked, and Qt keeps its own choice.
    QTest::newRow("x answers") << ""
                               << ""
                               << ""
                               << ":1" << Unset << false << run << "" << ok << ok
                               << QStringList{"x::1"} << ""
                               << "";
    QTest::newRow("x missing: the hint") << ""
                                         << ""
                                         << ""
                                         << ":1" << Unset << false << run << "" << missing << ok
                                         << QStringList{"x::1"} << "x-missing::1" + Hint << "";
    QTest::newRow("x refuses: no hint") << ""
                                        << ""
                                        << ""
                                        << ":1" << Unset << false << run << "" << refused << ok
                                        << QStringList{"x::1"} << "x-refused::1"
                                        << "";
    QTest::newRow("x silent: no hint") << ""
                                       << ""
                                       << ""
                                       << ":1" << Unset << false << run << "" << silent << ok
                                       << QStringList{"x::1"} << "x-silent::1"
                                       << "";
    QTest::newRow("wayland silent, x answers: xcb")
        << ""
        << ""
        << ""
        << ":1"
        << "wl-mute" << false << run << "" << ok << silent
        << QStringList{"wl:" + run + "/wl-mute", "x::1"} << ""
        << "xcb";
    QTest::newRow("wayland and x silent: both said, no hint")
        << ""
        << ""
        << ""
        << ":1"
        << "wl-mute" << false << run << "" << silent << silent
        << QStringList{"wl:" + run + "/wl-mute", "x::1"}
        << "wl-silent:" + run + "/wl-mute, and x-silent::1"
        << "";
    QTest::newRow("no DISPLAY") << ""
                                << ""
                                << ""
                                << "" << Unset << false << run << "" << missing << ok
                                << QStringList{"x:"}
                                << "no display found (DISPLAY is not set)" + Hint << "";
    QTest::newRow("-display before DISPLAY")
        << ""
        << ":9"
        << ""
        << ":1" << Unset << false << run << "" << ok << ok << QStringList{"x::9"} << ""
        << "";
    QTest::newRow("a wayland-0 socket alone is not Qt's choice")
        << ""
        << ""
        << ""
        << ":1" << Unset << false << run << "x11" << ok << ok << QStringList{"x::1"} << ""
        << "";

    // Qt tries Wayland first: the compositor is asked first, X only when it does not answer.
    QTest::newRow("wayland answers")
        << ""
        << ""
        << ""
        << ":1"
        << "wl-1" << false << run << "" << ok << ok << QStringList{"wl:" + run + "/wl-1"} << ""
        << "";
    QTest::newRow("wayland gone, x answers: xcb")
        << ""
        << ""
        << ""
        << ":1"
        << "wl-gone" << false << run << "" << ok << missing
        << QStringList{"wl:" + run + "/wl-gone", "x::1"} << ""
        << "xcb";
    QTest::newRow("wayland gone, no DISPLAY")
        << ""
        << ""
        << ""
        << ""
        << "wl-gone" << false << run << "" << missing << missing
        << QStringList{"wl:" + run + "/wl-gone", "x:"}
        << "wl-missing:" + run + "/wl-gone, and x-missing:" + Hint << "";
    QTest::newRow("wayland gone, x refuses: no hint")
        << ""
        << ""
        << ""
        << ":1"
        << "wl-gone" << false << run << "" << refused << missing
        << QStringList{"wl:" + run + "/wl-gone", "x::1"}
        << "wl-missing:" + run + "/wl-gone, and x-refused::1"
        << "";
    QTest::newRow("a wayland session: wayland-0")
        << ""
        << ""
        << ""
        << ":1" << Unset << false << run << "wayland" << ok << missing
        << QStringList{"wl:" + run + "/wayland-0", "x::1"} << ""
        << "xcb";
    QTest::newRow("WAYLAND_DISPLAY beats XDG_SESSION_TYPE=x11")
        << ""
        << ""
        << ""
        << ":1"
        << "wl-1" << false << run << "x11" << ok << ok << QStringList{"wl:" + run + "/wl-1"} << ""
        << "";
    QTest::newRow("an absolute WAYLAND_DISPLAY")
        << ""
        << ""
        << ""
        << ":1"
        << "/srv/wl" << false << ""
        << "" << ok << ok << QStringList{"wl:/srv/wl"} << ""
        << "";
    QTest::newRow("WAYLAND_DISPLAY empty")
        << ""
        << ""
        << ""
        << ""
        << "" << false << run << "" << missing << ok << QStringList{"x:"}
        << "WAYLAND_DISPLAY is empty, and x-missing:" + Hint << "";
    QTest::newRow("no runtime folder") << ""
                                       << ""
                                       << ""
                                       << ":1"
                                       << "wl-1" << false << ""
                                       << "" << ok << ok << QStringList{"x::1"} << ""
                                       << "xcb";
    QTest::newRow("no runtime folder, no DISPLAY")
        << ""
        << ""
        << ""
        << ""
        << "wl-1" << false << ""
        << "" << missing << ok << QStringList{"x:"}
        << "no Wayland compositor can be reached at wl-1 (XDG_RUNTIME_DIR is empty or not set), "
           "and x-missing:" +
               Hint
        << "";
    QTest::newRow("a handed-over wayland connection")
        << ""
        << ""
        << ""
        << ""
        << "wl-1" << true << run << "" << missing << missing << QStringList{} << ""
        << "";

    // A platform chosen explicitly is kept; platforms without a display are not asked about.
    QTest::newRow("offscreen needs no display")
        << ""
        << ""
        << "offscreen"
        << ""
        << "wl-gone" << false << run << "" << missing << missing << QStringList{} << ""
        << "";
    QTest::newRow("QT_QPA_PLATFORM=xcb skips wayland")
        << ""
        << ""
        << "xcb"
        << ":1"
        << "wl-gone" << false << run << "" << ok << missing << QStringList{"x::1"} << ""
        << "";
    QTest::newRow("QT_QPA_PLATFORM=wayland stays wayland")
        << ""
        << ""
        << "wayland"
        << ":1"
        << "wl-gone" << false << run << "" << ok << missing << QStringList{"wl:" + run + "/wl-gone"}
        << "wl-missing:" + run + "/wl-gone" + Hint << "";
    QTest::newRow("-platform beats QT_QPA_PLATFORM")
        << "minimal"
        << ""
        << "xcb"
        << ":1" << Unset << false << run << "" << missing << ok << QStringList{} << ""
        << "";
    QTest::newRow("a list: the first that answers")
        << "wayland-egl;xcb:nomitshm"
        << ""
        << ""
        << ":1"
        << "wl-gone" << false << run << "" << ok << missing
        << QStringList{"wl:" + run + "/wl-gone", "x::1"} << ""
        << "";
    QTest::newRow("a list: none answers, each said once")
        << ""
        << ""
        << "wayland;wayland-egl;xcb"
        << ":1"
        << "wl-gone" << false << run << "" << missing << missing
        << QStringList{"wl:" + run + "/wl-gone", "wl:" + run + "/wl-gone", "x::1"}
        << "wl-missing:" + run + "/wl-gone, and x-missing::1" + Hint << "";
}

void TestDisplayCheck::choice() {
    QFETCH(QString, platformArgument);
    QFETCH(QString, displayArgument);
    QFETCH(QString, qpaPlatform);
    QFETCH(QString, display);
    QFETCH(QString, waylandName);
    QFETCH(bool, waylandSocket);
    QFETCH(QString, runtimeDir);
    QFETCH(QString, sessionType);
    QFETCH(int, xKind);
    QFETCH(int, waylandKind);
    QFETCH(QStringList, asked);
    QFETCH(QString, problem);
    QFETCH(QString, platform);

    DisplayEnvironment env;
    env.platformArgument = platformArgument.toStdString();
    env.displayArgument = displayArgument.toStdString();
    env.qpaPlatform = qpaPlatform.toStdString();
    env.display = display.toStdString();
    if (waylandName != Unset) {
        env.waylandName = waylandName.toStdString();
    }
    env.waylandSocket = waylandSocket;
    env.runtimeDir = runtimeDir.toStdString();
    env.sessionType = sessionType.toStdString();

    FakeDisplays displays;
    displays.x = static_cast<DisplayAnswer::Kind>(xKind);
    displays.wayland = static_cast<DisplayAnswer::Kind>(waylandKind);
    const DisplayChoice choice = ChooseDisplay(env, displays.Probes(), "datora");
    QCOMPARE(displays.asked, asked);
    QCOMPARE(QString::fromStdString(choice.problem), problem);
    QCOMPARE(QString::fromStdString(choice.platform), platform);
}

QTEST_GUILESS_MAIN(TestDisplayCheck)
#include "tst_displaycheck.moc"
