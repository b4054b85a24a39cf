// The termination signals, each sent to a child process (this program, started again in one
// of the roles below) at a chosen moment of its life: while its start-up is held back before
// the event loop runs, while the loop is stuck in a handler, and while the loop waits.

#include "platform/application/Application.h"
#include "platform/application/TerminationSignals.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace datora;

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

} // namespace

class TestTerminationSignals : public QObject {
    Q_OBJECT

private slots:
    void signalEndsTheProcess_data();
    void signalEndsTheProcess();
};

void TestTerminationSignals::signalEndsTheProcess_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QList<int>>("sent");
    QTest::addColumn<int>("endedBy"); // the signal that ends the child; 0 for a clean exit
    const std::pair<const char*, int> kinds[] = {
        {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
    for (const auto& [name, signal] : kinds) {
        QTest::addRow("%s during a held start-up", name)
            << "start-up" << QList<int>{signal} << signal;
        QTest::addRow("%s while the loop waits", name) << "waiting" << QList<int>{signal} << 0;
    }
    // Two different signals, so that the kernel cannot merge them into one; the first one
    // waits for the stuck loop, the second ends the process.
    QTest::newRow("a second signal while the loop is stuck")
        << "stuck" << QList<int>{SIGTERM, SIGHUP} << -1;
}

void TestTerminationSignals::signalEndsTheProcess() {
    QFETCH(QString, role);
    QFETCH(QList<int>, sent);
    QFETCH(int, endedBy);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kChildArgument), role});
    QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
    // Generous bounds: a child that keeps running is the fault, not a slow machine.
    while (!child.canReadLine()) {
        QVERIFY2(child.waitForReadyRead(30000), "the child never got ready");
    }
    QCOMPARE(child.readLine(), QByteArray("ready\n"));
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

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kChildArgument) == 0) {
        return RunChild(argc, argv, argv[2]);
    }
    QCoreApplication app(argc, argv);
    TestTerminationSignals test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_terminationsignals.moc"
