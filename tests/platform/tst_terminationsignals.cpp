// The termination signals, each sent to a child process (this program, started again in one
// of the roles below) at a chosen moment of its life: while its start-up is held back before
// the event loop runs, while the loop is stuck in a handler, and while the loop waits; and
// with a signal the parent had set to be ignored, which the child must keep ignoring.

#include "platform/application/Application.h"
#include "platform/application/TerminationSignals.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

using namespace datora;

// The signal the kernel refuses a handler for, in this process; 0 for none.
int g_refusedSignal = 0;

// Stands in for the C library's sigaction in this executable, so that a refusal can be made
// to happen; everything else goes to the real one.
extern "C" int sigaction(int signal, const struct sigaction* action,
                         struct sigaction* previous) noexcept {
    if (signal == g_refusedSignal && action != nullptr) {
        errno = EINVAL;
        return -1;
    }
    using Real = int (*)(int, const struct sigaction*, struct sigaction*);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "sigaction"));
    return real(signal, action, previous);
}

namespace {

constexpr char kChildArgument[] = "--child";

// Tells the parent the child has come as far as the signal should find it.
void SayReady() {
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
}

// Holds the child where it is until standard input ends (the parent never writes to it).
void Hold() {
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
}

// The child's life: the application with the signals watched, as the program starts; then
// in "start-up" held before the loop runs, in "stuck" held inside a handler of the running
// loop, in "waiting" in the loop, idle. Returns the exit code.
int RunChild(int argc, char** argv, const char* role) {
    QApplication qtApp(argc, argv);
    TApplication app;
    if (!WatchTerminationSignals([&app] { app.Terminate(); })) {
        return 3;
    }
    if (std::strcmp(role, "start-up") == 0) {
        SayReady();
        Hold();
        return 4; // held until the parent gave up
    }
    QTimer::singleShot(0, &qtApp, [role] {
        SayReady();
        if (std::strcmp(role, "stuck") == 0) {
            Hold();
        }
    });
    app.Run();
    return app.Terminated() ? 0 : 5;
}

// The child when the kernel refuses a handler for SIGHUP, the second of the signals: the
// watch says so, and SIGTERM, set before the refusal, is put back to its default action.
// Returns the exit code: 0 when all holds.
int RunRefusedChild(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    TApplication app;
    g_refusedSignal = SIGHUP;
    if (WatchTerminationSignals([&app] { app.Terminate(); })) {
        return 6;
    }
    g_refusedSignal = 0;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
            std::fprintf(stderr, "signal %d keeps a handler\n", signal);
            return 7;
        }
    }
    return 0;
}

// The set of signals named by a line of /proc/PID/status ("SigIgn:", "SigCgt:"), as a mask
// with bit N-1 for signal N; -1 when it cannot be read.
qint64 SignalMask(qint64 pid, const QByteArray& field) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':')) {
            bool ok = false;
            const qint64 mask = line.mid(field.size() + 1).trimmed().toLongLong(&ok, 16);
            return ok ? mask : -1;
        }
    }
    return -1;
}

bool InMask(qint64 mask, int signal) {
    return mask >= 0 && ((mask >> (signal - 1)) & 1) != 0;
}

} // namespace

class TestTerminationSignals : public QObject {
    Q_OBJECT

private slots:
    void signalEndsTheProcess_data();
    void signalEndsTheProcess();
    void refusedHandlerIsReported();
};

void TestTerminationSignals::signalEndsTheProcess_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QList<int>>("ignored"); // set to be ignored by the parent, before exec
    QTest::addColumn<QList<int>>("sent");
    QTest::addColumn<int>("endedBy"); // the signal that ends the child; 0 for a clean exit
    const std::pair<const char*, int> kinds[] = {
        {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
    for (const auto& [name, signal] : kinds) {
        QTest::addRow("%s during a held start-up", name)
            << "start-up" << QList<int>{} << QList<int>{signal} << signal;
        QTest::addRow("%s while the loop waits", name)
            << "waiting" << QList<int>{} << QList<int>{signal} << 0;
    }
    // Two different signals, so that the kernel cannot merge them into one; the first one
    // waits for the stuck loop, the second ends the process.
    QTest::newRow("a second signal while the loop is stuck")
        << "stuck" << QList<int>{} << QList<int>{SIGTERM, SIGHUP} << -1;

    // nohup ignores SIGHUP, a shell's background job SIGINT. The ignored signal goes first and
    // the child lives on; the one after it ends the child. A handled signal during start-up
    // ends the process by that very signal, and of two pending the kernel delivers the lower
    // number first, so a child that acted on the ignored one would end by it.
    QTest::newRow("SIGHUP ignored from the start, during a held start-up")
        << "start-up" << QList<int>{SIGHUP} << QList<int>{SIGHUP, SIGTERM} << SIGTERM;
    QTest::newRow("SIGINT ignored from the start, during a held start-up")
        << "start-up" << QList<int>{SIGINT} << QList<int>{SIGINT, SIGTERM} << SIGTERM;
    QTest::newRow("SIGTERM ignored from the start, during a held start-up")
        << "start-up" << QList<int>{SIGTERM} << QList<int>{SIGTERM, SIGHUP} << SIGHUP;
    QTest::newRow("SIGHUP ignored from the start, while the loop waits")
        << "waiting" << QList<int>{SIGHUP} << QList<int>{SIGHUP, SIGTERM} << 0;
    QTest::newRow("SIGHUP and SIGINT ignored from the start, while the loop waits")
        << "waiting" << QList<int>{SIGHUP, SIGINT} << QList<int>{SIGINT, SIGHUP, SIGTERM} << 0;
}

void TestTerminationSignals::signalEndsTheProcess() {
    QFETCH(QString, role);
    QFETCH(QList<int>, ignored);
    QFETCH(QList<int>, sent);
    QFETCH(int, endedBy);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.setChildProcessModifier([ignored] {
        for (const int signal : ignored) {
            ::signal(signal, SIG_IGN);
        }
    });
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kChildArgument), role});
    QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
    // Generous bounds: a child that keeps running is the fault, not a slow machine.
    while (!child.canReadLine()) {
        QVERIFY2(child.waitForReadyRead(30000), "the child never got ready");
    }
    QCOMPARE(child.readLine(), QByteArray("ready\n"));
    // The child is ready once its handlers are in place: the ignored signals are still
    // ignored, and the others are caught.
    const qint64 pid = child.processId();
    const qint64 ignoring = SignalMask(pid, "SigIgn");
    const qint64 catching = SignalMask(pid, "SigCgt");
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        const bool wasIgnored = ignored.contains(signal);
        QVERIFY2(InMask(ignoring, signal) == wasIgnored && InMask(catching, signal) != wasIgnored,
                 qPrintable(QStringLiteral("signal %1: ignored %2, caught %3")
                                .arg(signal)
                                .arg(InMask(ignoring, signal))
                                .arg(InMask(catching, signal))));
    }
    for (const int signal : sent) {
        QCOMPARE(::kill(static_cast<pid_t>(child.processId()), signal), 0);
    }
    const bool ended = child.waitForFinished(30000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
        QFAIL("the child outlived the signal");
    }
    if (endedBy == 0) {
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    } else {
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // On a crash exit QProcess reports the signal that ended the child.
        if (endedBy > 0) {
            QCOMPARE(child.exitCode(), endedBy);
        } else {
            QVERIFY2(sent.contains(child.exitCode()),
                     qPrintable(QString::number(child.exitCode())));
        }
    }
}

void TestTerminationSignals::refusedHandlerIsReported() {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kChildArgument), QStringLiteral("refused")});
    QVERIFY2(child.waitForFinished(30000), "the child did not end");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kChildArgument) == 0 &&
        std::strcmp(argv[2], "refused") == 0) {
        return RunRefusedChild(argc, argv);
    }
    if (argc == 3 && std::strcmp(argv[1], kChildArgument) == 0) {
        return RunChild(argc, argv, argv[2]);
    }
    QCoreApplication app(argc, argv);
    TestTerminationSignals test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_terminationsignals.moc"
