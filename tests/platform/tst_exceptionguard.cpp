/*
 * Checks that Guarded keeps failures from escaping: it cancels the current mouse capture holder,
 * then hands the failure to the installed exception handler. Failures that arise during that
 * reporting have to end up in the log. The handler and the capture holder are registrations shared
 * by the whole program, so cleanup resets both after each test or row. The helper holders record
 * or fail their cancelling, and FailureLog collects what is logged meanwhile.
 */
#include "platform/core/ExceptionGuard.h"
#include "runtime/Exceptions.h"
#include "tests/platform/GridTestSupport.h"

#include <QTest>

using namespace datora;

namespace {

struct Holder : TCaptureHolder {
    explicit Holder(std::vector<std::string>& log) : log(log) {}
    void CancelMode() override {
        log.push_back("cancel");
        // Gives up its own registration, which is why the handler that runs next finds no holder.
        ReleaseCaptureHolder(this);
    }
    std::vector<std::string>& log;
};

// A holder whose cancelling itself fails: with an exception (1) or with something else (2).
struct FailingHolder : TCaptureHolder {
    explicit FailingHolder(int how) : how(how) {}
    void CancelMode() override {
        // Released before throwing, so the registration is gone even though the cancelling fails;
        // the check for a null holder at the end of the logging test relies on it.
        ReleaseCaptureHolder(this);
        if (how == 1) {
            throw std::runtime_error("cancel failed");
        }
        // An int is no std::exception, so it carries no message and can be caught only by its type
        // or by a catch-all.
        throw 8;
    }
    int how;
};

// Every message logged in the failures' category from construction until Take(), one a line.
class FailureLog {
public:
    // The target is set before the handler is installed, because Record writes through text_ and
    // may be called as soon as Qt knows it.
    FailureLog() {
        text_ = &taken_;
        previous_ = qInstallMessageHandler(&FailureLog::Record);
    }
    ~FailureLog() { Restore(); }
    FailureLog(const FailureLog&) = delete;
    FailureLog& operator=(const FailureLog&) = delete;

    // Puts the previous message handler back before returning, so that whatever is logged by the
    // comparisons that follow is handled normally again.
    QString Take() {
        Restore();
        return taken_;
    }

private:
    // Qt takes a plain function pointer, so this is static and finds the current log through
    // text_. Messages of other categories or levels are dropped, not passed on to the previous
    // handler.
    static void Record(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtWarningMsg && qstrcmp(context.category, "datora.errors") == 0) {
            *text_ += message + u'\n';
        }
    }
    // Acts once: after Take the destructor finds active_ false and does not reinstall an old
    // handler over one set in between.
    void Restore() {
        if (active_) {
            qInstallMessageHandler(previous_);
            text_ = nullptr;
            active_ = false;
        }
    }

    // Shared by the class, so one log may be active at a time.
    static inline QString* text_ = nullptr;
    QString taken_;
    QtMessageHandler previous_ = nullptr;
    bool active_ = true;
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
    void failuresInsideTheGuardAreLogged_data();
    void failuresInsideTheGuardAreLogged();
    void emptyHandlerRestoresTheDefault();
};

// Qt Test calls this after each test function and each row, even a failed one. The handlers and
// holders refer to locals of the test, so they must not stay registered beyond it.
void TstExceptionGuard::cleanup() {
    SetExceptionHandler({});
    SetCaptureHolder(nullptr);
}

void TstExceptionGuard::guardedHandsFailuresToTheHandler_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("program exception") << 0 << "Invalid argument to date encode";
    QTest::newRow("standard exception") << 1 << "bad thing";
    // A thrown int has no text of its own, so a fixed message has to reach the handler.
    QTest::newRow("anything else") << 2 << "Unknown error";
    QTest::newRow("nothing thrown") << 3 << QString();
}

void TstExceptionGuard::guardedHandsFailuresToTheHandler() {
    QFETCH(int, kind);
    QFETCH(QString, message);
    ExceptionCapture errors;
    bool after = false;
    Guarded([&] {
        switch (kind) {
        case 0:
            throw EConvertError("Invalid argument to date encode");
        case 1:
            throw std::logic_error("bad thing");
        case 2:
            throw 42;
        default:
            break;
        }
        // Reached for kind 3 alone; in the other cases the throw leaves the function, while the
        // test itself carries on after Guarded.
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
        // A failing QVERIFY returns from this lambda and not from the test, but the failure is
        // still recorded.
        QVERIFY(CaptureHolder() == nullptr);
    });
    SetCaptureHolder(&holder);
    QVERIFY(CaptureHolder() == &holder);
    Guarded([] { throw std::runtime_error("boom"); });
    QCOMPARE(log, (std::vector<std::string>{"cancel", "boom"}));

    // Without a holder only the handler runs.
    Guarded([] { throw std::runtime_error("again"); });
    // "cancel" is not added a second time, because the holder released itself during the first
    // failure.
    QCOMPARE(log, (std::vector<std::string>{"cancel", "boom", "again"}));
}

void TstExceptionGuard::releaseOnlyClearsItsOwnRegistration() {
    std::vector<std::string> log;
    Holder first(log);
    Holder second(log);
    SetCaptureHolder(&first);
    SetCaptureHolder(&second);
    // Releasing a holder that has already been replaced must change nothing; otherwise a late
    // release by the first would drop the second's capture.
    ReleaseCaptureHolder(&first);
    QVERIFY(CaptureHolder() == &second);
    ReleaseCaptureHolder(&second);
    QVERIFY(CaptureHolder() == nullptr);
}

void TstExceptionGuard::failuresInsideTheGuardAreLogged_data() {
    QTest::addColumn<int>("handlerThrows"); // 0: nothing, 1: an exception, 2: something else
    QTest::addColumn<int>("holderFails");   // 0: no holder, else as FailingHolder
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QStringList>("handled");
    QTest::newRow("handler throws an exception") << 1 << 0 << "first\nhandler failed on first\n"
                                                 << QStringList{"first"};
    // What the handler threw has no message, so the log has just the original failure.
    QTest::newRow("handler throws something else") << 2 << 0 << "first\n" << QStringList{"first"};
    // The handler still receives "first" and deals with it, so only the failed cancelling is
    // logged.
    QTest::newRow("cancelling the holder fails") << 0 << 1 << "cancel failed\n"
                                                 << QStringList{"first"};
    QTest::newRow("cancelling the holder throws something else")
        << 0 << 2 << "Unknown failure while cancelling the mouse capture\n"
        << QStringList{"first"};
    // Both reports in sequence: the cancelling fails and is logged, the handler is still called
    // with "first" and throws, then the original message and the handler's own are logged.
    QTest::newRow("both fail") << 1 << 1 << "cancel failed\nfirst\nhandler failed on first\n"
                               << QStringList{"first"};
}

void TstExceptionGuard::failuresInsideTheGuardAreLogged() {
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
    // With 0 this holder is created but not registered, so its CancelMode is not called.
    FailingHolder holder(holderFails);
    if (holderFails != 0) {
        SetCaptureHolder(&holder);
    }
    FailureLog err;
    Guarded([] { throw std::runtime_error("first"); });
    QCOMPARE(err.Take(), printed);
    QCOMPARE(seen, handled);
    QVERIFY(CaptureHolder() == nullptr);
}

void TstExceptionGuard::emptyHandlerRestoresTheDefault() {
    QStringList seen;
    SetExceptionHandler([&](const std::exception& e) { seen.append(QString::fromUtf8(e.what())); });
    // An empty handler does not mean none: it brings back the default, and the lambda set just
    // before must no longer be called.
    SetExceptionHandler({});
    const ExceptionHandler handler = CurrentExceptionHandler();
    QVERIFY(static_cast<bool>(handler));
    // The default prints the message, called directly and through the guard.
    FailureLog err;
    handler(std::runtime_error("printed, not lost"));
    Guarded([] { throw EConvertError("from the guard"); });
    QCOMPARE(err.Take(), QString("printed, not lost\nfrom the guard\n"));
    QVERIFY(seen.isEmpty());
}

QTEST_MAIN(TstExceptionGuard)
#include "tst_exceptionguard.moc"
