#include "platform/core/ExceptionGuard.h"

#include <QLoggingCategory>

namespace datora {

namespace {

Q_LOGGING_CATEGORY(lcErrors, "datora.errors")

// Until the application installs its error box, failures at least reach the log (standard
// error unless the logging rules say otherwise).
void LogFailure(const std::exception& e) {
    qCWarning(lcErrors, "%s", e.what());
}

ExceptionHandler& Handler() {
    static ExceptionHandler handler = LogFailure;
    return handler;
}

TCaptureHolder* g_captureHolder = nullptr;

} // namespace

void SetExceptionHandler(ExceptionHandler handler) {
    Handler() = handler ? std::move(handler) : ExceptionHandler(LogFailure);
}

ExceptionHandler CurrentExceptionHandler() {
    return Handler();
}

void HandleException(const std::exception& e) {
    // A drag must not outlive the failure: the box takes the input, and the holder would never
    // see the release.
    if (TCaptureHolder* holder = g_captureHolder) {
        try {
            holder->CancelMode();
        } catch (const std::exception& inner) {
            LogFailure(inner);
        } catch (...) {
            qCWarning(lcErrors, "Unknown failure while cancelling the mouse capture");
        }
    }
    // A copy: the handler may replace itself while it runs (a modal box runs event loops).
    const ExceptionHandler handler = Handler();
    try {
        handler(e);
    } catch (const std::exception& inner) {
        // We are on the way back into Qt's event loop: nothing may escape from here.
        LogFailure(e);
        LogFailure(inner);
    } catch (...) {
        LogFailure(e);
    }
}

void SetCaptureHolder(TCaptureHolder* holder) {
    g_captureHolder = holder;
}

void ReleaseCaptureHolder(TCaptureHolder* holder) {
    if (g_captureHolder == holder) {
        g_captureHolder = nullptr;
    }
}

TCaptureHolder* CaptureHolder() {
    return g_captureHolder;
}

} // namespace datora
