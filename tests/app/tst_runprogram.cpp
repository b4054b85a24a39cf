// The platform's start-up around a program block, as main() uses it: the message loop's exit
// code after a normal run, and 1 with the error printed and shown when the block fails, with
// whatever it throws. RunProgram
// makes its own Qt application, so each case runs this executable again as a child with the
// block to run ("--run NAME"), and checks its exit code and what it wrote.
#include "app/FormLayouts.h"
#include "app/RegisterCalendarClass.h"
#include "runtime/Exceptions.h"
#include "tests/app/AppTestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstring>

using namespace datora;
using namespace datora::test;

namespace {

class BrokenForm : public TForm {
public:
    BrokenForm() { throw Exception("Window could not be made"); }
};
BrokenForm* Broken = nullptr;

// A normal run that the user ends.
int NormalRun(int argc, char** argv) {
    return RunProgram(argc, argv, "datora", [] {
        RegisterCalendarClass();
        Application->SetTitle("Orlen's Datora");
        Application->CreateForm(MainScreen);
        Application->CreateForm(Aboutfm);
        QTimer::singleShot(50, [] { MainScreen->Close(); });
        Application->Run();
    });
}

// A run that something ends by asking Qt for exit code 3.
int ExitCodeRun(int argc, char** argv) {
    return RunProgram(argc, argv, "datora", [] {
        RegisterCalendarClass();
        Application->CreateForm(MainScreen);
        QTimer::singleShot(50, [] { QCoreApplication::exit(3); });
        Application->Run();
    });
}

// A window that cannot be made, or a block that throws what is no std::exception; prints
// what the error box showed.
int FailedRun(int argc, char** argv, bool unknownFailure) {
    static SeenBox seen;
    static bool throwsUnknown = false;
    throwsUnknown = unknownFailure;
    const int code = RunProgram(argc, argv, "datora", [] {
        Application->SetTitle("Orlen's Datora");
        DismissNextBox(seen);
        if (throwsUnknown) {
            RegisterCalendarClass();
            Application->CreateForm(MainScreen);
            throw 42;
        }
        Application->CreateForm(Broken);
    });
    std::printf("box: %s\ncaption: %s\ntext: %s\nwindow reference: %s\n", seen.Seen ? "yes" : "no",
                qPrintable(seen.Caption), qPrintable(seen.Text),
                Broken == nullptr && MainScreen == nullptr ? "cleared" : "set");
    return code;
}

struct ChildResult {
    int exitCode = -1;
    QString out;
    QString err;
};

ChildResult RunChild(const char* block) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--run", block});
    ChildResult result;
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit) {
        child.kill();
        child.waitForFinished();
        result.err = QString::fromLocal8Bit(child.readAllStandardError());
        return result;
    }
    result.exitCode = child.exitCode();
    result.out = QString::fromLocal8Bit(child.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(child.readAllStandardError());
    return result;
}

} // namespace

class TstRunProgram : public QObject {
    Q_OBJECT

private slots:
    void normalRunEndsWithExitCodeZero();
    void failedWindowShowsTheErrorAndEndsWithOne();
    void unknownFailureShowsTheErrorAndEndsWithOne();
    void exitCodeOfTheLoopIsTheProgramsOwn();
};

void TstRunProgram::normalRunEndsWithExitCodeZero() {
    const ChildResult child = RunChild("normal");
    QVERIFY2(child.exitCode == 0, qPrintable(child.err));
}

void TstRunProgram::failedWindowShowsTheErrorAndEndsWithOne() {
    const ChildResult child = RunChild("broken-window");
    QVERIFY2(child.exitCode == 1, qPrintable(child.err));
    QCOMPARE(child.out, QString("box: yes\ncaption: Orlen's Datora\ntext: Window could not be made."
                                "\nwindow reference: cleared\n"));
    QVERIFY2(child.err.contains("datora: Window could not be made.\n"), qPrintable(child.err));
}

void TstRunProgram::unknownFailureShowsTheErrorAndEndsWithOne() {
    const ChildResult child = RunChild("unknown-failure");
    QVERIFY2(child.exitCode == 1, qPrintable(child.err));
    // The window made before the failure is gone with the others.
    QCOMPARE(child.out, QString("box: yes\ncaption: Orlen's Datora\ntext: Unknown error."
                                "\nwindow reference: cleared\n"));
    QVERIFY2(child.err.contains("datora: Unknown error.\n"), qPrintable(child.err));
}

void TstRunProgram::exitCodeOfTheLoopIsTheProgramsOwn() {
    const ChildResult child = RunChild("exit-code");
    QVERIFY2(child.exitCode == 3, qPrintable(child.err));
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--run") == 0) {
        char* childArgv[] = {argv[0], nullptr};
        if (std::strcmp(argv[2], "normal") == 0) {
            return NormalRun(1, childArgv);
        }
        if (std::strcmp(argv[2], "broken-window") == 0) {
            return FailedRun(1, childArgv, false);
        }
        if (std::strcmp(argv[2], "unknown-failure") == 0) {
            return FailedRun(1, childArgv, true);
        }
        if (std::strcmp(argv[2], "exit-code") == 0) {
            return ExitCodeRun(1, childArgv);
        }
        std::fprintf(stderr, "no block named %s\n", argv[2]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    TstRunProgram test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_runprogram.moc"
