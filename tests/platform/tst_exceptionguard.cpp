/*
 * Checks how Guarded deals with a failure: it cancels the registered capture holder first, then
 * passes the failure to the exception handler, and writes to stderr what goes wrong on the way.
 * The handler and the holder are process-wide, so each test sets what it needs and cleanup()
 * resets both. Holder and FailingHolder stand in for an object that holds the mouse capture, and
 * StderrCapture collects the printed text. The order of messages matters in several tests, so logs
 * and output are compared as a whole.
 */
#include "platform/core/ExceptionGuard.h"
#include "runtime/Exceptions.h"
#include "tests/platform/GridTestSupport.h"

#include <QTest>
#include <cstdio>
#include <unistd.h>

using namespace datora;

namespace {

struct Holder : TCaptureHolder {
    explicit Holder(std::vector<std::string>& log) : log(log) {}
    void CancelMode() override {
        log.push_back("cancel");
        // Gives up the registration itself; the handler in captureHolderIsCancelledFirst() expects
        // it to be gone when it runs.
        ReleaseCaptureHolder(this);
    }
    std::vector<std::string>& log;
};

// A holder whose cancelling itself fails: with an exception (1) or with something else (2).
struct FailingHolder : TCaptureHolder {
    explicit FailingHolder(int how) : how(how) {}
    void CancelMode() override {
        // Must come before the throw, which ends the function. The test checks afterwards that no
        // holder is left registered.
        ReleaseCaptureHolder(this);
        if (how == 1) {
            throw std::runtime_error("cancel failed");
        }
        throw 8;
    }
    // Any value other than 1 leads to throw 8. The test rows with 0 never register the holder, so
    // they do not get there.
    int how;
};

// Everything the process writes to stderr from construction until Take().
class StderrCapture {
public:
    StderrCapture() : file_(std::tmpfile()) {
        // Text buffered so far belongs to the old target, so it is flushed before the descriptor
        // is switched. The duplicate in saved_ is what Restore() later switches back to.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        dup2(fileno(file_), STDERR_FILENO);
    }
    // Puts stderr back even when a failed check left the test before Take() was called.
    ~StderrCapture() {
        Restore();
        std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Ends the capture: output written after this call goes to the real stderr again. The
    // redirected descriptor shares its position with file_, and the writes left that at the end,
    // hence the rewind before reading.
    QString Take() {
        Restore();
        std::rewind(file_);
        QByteArray text;
        char buffer[256];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file_)) {
            text.append(buffer, static_cast<qsizetype>(n));
        }
        return QString::fromUtf8(text);
    }

private:
    // May run twice, from Take() and from the destructor; saved_ = -1 turns the second run into a
    // no-op. The flush must come before dup2, or text still in the buffer would miss the file.
    void Restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
    }

    std::FILE* file_;
    int saved_ = -1;
};

} // namespace

class TstExceptionGuard : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void guardedHandsFailuresToTheHandler_data();
    void guardedHandsFailuresToTheHandler();
    void captureHolderIsCancelledFirst();
    void releaseOnlyClearsItsOwnRegistration();
    void failuresInsideTheGuardReachStderr_data();
    void failuresInsideTheGuardReachStderr();
    void emptyHandlerRestoresTheDefault();
};

// Handlers and holders set by a test refer to its local variables, which are gone by now, so
// neither may stay registered for the next test.
void TstExceptionGuard::cleanup() {
    SetExceptionHandler({});
    SetCaptureHolder(nullptr);
}

void TstExceptionGuard::guardedHandsFailuresToTheHandler_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("program exception") << 0 << "Invalid argument to date encode";
    QTest::newRow("standard exception") << 1 << "bad thing";
    QTest::newRow("anything else") << 2 << "Unknown error";
    QTest::newRow("nothing thrown") << 3 << QString();
}

void TstExceptionGuard::guardedHandsFailuresToTheHandler() {
    QFETCH(int, kind);
    QFETCH(QString, message);
    ExceptionCapture errors;
    // Becomes true only if the guarded function runs to its end, which happens for kind 3 alone.
    bool after = false;
    Guarded([&] {
        switch (kind) {
        case 0:
            throw EConvertError("Invalid argument to date encode");
        case 1:
            throw std::logic_error("bad thing");
        case 2:
            // An int carries no message, so the handler is expected to get the fixed text "Unknown
            // error".
            throw 42;
        default:
            break;
        }
        after = true;
    });
    QCOMPARE(after, kind == 3);
    if (message.isEmpty()) {
        QVERIFY(errors.messages.empty());
    } else {
        QCOMPARE(errors.messages, QStringList{message});
    }
}

void TstExceptionGuard::captureHolderIsCancelledFirst() {
    std::vector<std::string> log;
    Holder holder(log);
    SetExceptionHandler([&](const std::exception& e) {
        log.push_back(e.what());
        // Inside the lambda a failed QVERIFY returns from the lambda only, but the failure is
        // still recorded for the test.
        QVERIFY(CaptureHolder() == nullptr);
    });
    SetCaptureHolder(&holder);
    QVERIFY(CaptureHolder() == &holder);
    Guarded([] { throw std::runtime_error("boom"); });
    QCOMPARE(log, (std::vector<std::string>{"cancel", "boom"}));

    // Without a holder only the handler runs.
    Guarded([] { throw std::runtime_error("again"); });
    QCOMPARE(log, (std::vector<std::string>{"cancel", "boom", "again"}));
}

// The second registration replaces the first, so a late release by the first holder must not
// remove the second.
void TstExceptionGuard::releaseOnlyClearsItsOwnRegistration() {
    std::vector<std::string> log;
    Holder first(log);
    Holder second(log);
    SetCaptureHolder(&first);
    SetCaptureHolder(&second);
    ReleaseCaptureHolder(&first);
    QVERIFY(CaptureHolder() == &second);
    ReleaseCaptureHolder(&second);
    QVERIFY(CaptureHolder() == nullptr);
}

// The original failure is printed only if the handler itself throws, followed by the handler's
// message when it has one. A failed cancel is printed first and does not stop the handler from
// seeing "first". With both failing, the text is therefore: cancel, original, handler.
void TstExceptionGuard::failuresInsideTheGuardReachStderr_data() {
    QTest::addColumn<int>("handlerThrows"); // 0: nothing, 1: an exception, 2: something else
    QTest::addColumn<int>("holderFails");   // 0: no holder, else as FailingHolder
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QStringList>("handled");
    QTest::newRow("handler throws an exception") << 1 << 0 << "first\nhandler failed on first\n"
                                                 << QStringList{"first"};
    QTest::newRow("handler throws something else") << 2 << 0 << "first\n" << QStringList{"first"};
    QTest::newRow("cancelling the holder fails") << 0 << 1 << "cancel failed\n"
                                                 << QStringList{"first"};
    QTest::newRow("cancelling the holder throws something else")
        << 0 << 2 << "Unknown failure while cancelling the mouse capture\n"
        << QStringList{"first"};
    QTest::newRow("both fail") << 1 << 1 << "cancel failed\nfirst\nhandler failed on first\n"
                               << QStringList{"first"};
}

void TstExceptionGuard::failuresInsideTheGuardReachStderr() {
    // Guarded is noexcept: what fails while a failure is reported may not escape it, but
    // must not be lost either.
    QFETCH(int, handlerThrows);
    QFETCH(int, holderFails);
    QFETCH(QString, printed);
    QFETCH(QStringList, handled);
    QStringList seen;
    SetExceptionHandler([&](const std::exception& e) {
        seen.append(QString::fromUtf8(e.what()));
        if (handlerThrows == 1) {
            throw std::runtime_error(std::string("handler failed on ") + e.what());
        }
        if (handlerThrows == 2) {
            throw 7;
        }
    });
    FailingHolder holder(holderFails);
    if (holderFails != 0) {
        SetCaptureHolder(&holder);
    }
    // Created after the setup, so that only the output of the guarded call is compared.
    StderrCapture err;
    Guarded([] { throw std::runtime_error("first"); });
    QCOMPARE(err.Take(), printed);
    QCOMPARE(seen, handled);
    QVERIFY(CaptureHolder() == nullptr);
}

void TstExceptionGuard::emptyHandlerRestoresTheDefault() {
    QStringList seen;
    SetExceptionHandler([&](const std::exception& e) { seen.append(QString::fromUtf8(e.what())); });
    // An empty function brings the default handler back instead of leaving none, so
    // CurrentExceptionHandler() must return something callable.
    SetExceptionHandler({});
    const ExceptionHandler handler = CurrentExceptionHandler();
    QVERIFY(static_cast<bool>(handler));
    // The default prints the message, called directly and through the guard.
    StderrCapture err;
    handler(std::runtime_error("printed, not lost"));
    Guarded([] { throw EConvertError("from the guard"); });
    QCOMPARE(err.Take(), QString("printed, not lost\nfrom the guard\n"));
    // The handler that was replaced must not have seen either failure.
    QVERIFY(seen.isEmpty());
}

QTEST_MAIN(TstExceptionGuard)
#include "tst_exceptionguard.moc"
