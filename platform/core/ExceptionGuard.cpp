#include "platform/core/ExceptionGuard.h"

#include <cstdio>

namespace datora {

namespace {

// Until the application installs its error box, failures at least reach the terminal.
void PrintToStderr(const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
}

ExceptionHandler& Handler() {
    static ExceptionHandler handler = PrintToStderr;
    return handler;
}

TCaptureHolder* g_captureHolder = nullptr;

} // namespace

void SetExceptionHandler(ExceptionHandler handler) {
    Handler() = handler ? std::move(handler) : ExceptionHandler(PrintToStderr);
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
            PrintToStderr(inner);
        } catch (...) {
            std::fputs("Unknown failure while cancelling the mouse capture\n", stderr);
        }
    }
    // A copy: the handler may replace itself while it runs (a modal box runs event loops).
    const ExceptionHandler handler = Handler();
    try {
        handler(e);
    } catch (const std::exception& inner) {
        // We are on the way back into Qt's event loop: nothing may escape from here.
        PrintToStderr(e);
        PrintToStderr(inner);
    } catch (...) {
        PrintToStderr(e);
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
