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
        ReleaseCaptureHolder(this);
    }
    std::vector<std::string>& log;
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
    void failingHandlerDoesNotEscape();
    void emptyHandlerRestoresTheDefault();
};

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
    RecordedErrors errors;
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
        after = true;
    });
    QCOMPARE(after, kind == 3);
    if (message.isEmpty()) {
        QVERIFY(errors.messages.empty());
    } else {
        QCOMPARE(errors.messages, std::vector<std::string>{message.toStdString()});
    }
}

void TstExceptionGuard::captureHolderIsCancelledFirst() {
    std::vector<std::string> log;
    Holder holder(log);
    SetExceptionHandler([&](const std::exception& e) {
        log.push_back(e.what());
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

void TstExceptionGuard::failingHandlerDoesNotEscape() {
    // Guarded is noexcept: anything escaping the handler would terminate this test.
    SetExceptionHandler([](const std::exception&) { throw std::runtime_error("handler failed"); });
    Guarded([] { throw std::runtime_error("first"); });
    SetExceptionHandler([](const std::exception&) { throw 7; });
    Guarded([] { throw std::runtime_error("second"); });
}

void TstExceptionGuard::emptyHandlerRestoresTheDefault() {
    SetExceptionHandler({});
    const ExceptionHandler handler = CurrentExceptionHandler();
    QVERIFY(static_cast<bool>(handler));
    handler(std::runtime_error("printed to stderr, not lost")); // must not throw
}

QTEST_MAIN(TstExceptionGuard)
#include "tst_exceptionguard.moc"
