#pragma once

#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

namespace datora {

// What happens to an exception that escapes our code into Qt's event loop. The application
// installs the error box; until then (and in tests) the handler may be replaced.
using ExceptionHandler = std::function<void(const std::exception&)>;
void SetExceptionHandler(ExceptionHandler handler);
ExceptionHandler CurrentExceptionHandler();

// Reports the exception through the current handler. Before that, whatever holds the mouse
// capture is told to cancel its mode (a drag ends).
void HandleException(const std::exception& e);

// A control that can hold the mouse capture registers itself while it does.
class TCaptureHolder {
public:
    virtual ~TCaptureHolder() = default;
    virtual void CancelMode() = 0;
};
void SetCaptureHolder(TCaptureHolder* holder);
void ReleaseCaptureHolder(TCaptureHolder* holder);
TCaptureHolder* CaptureHolder();

// What is reported for a failure that is no std::exception.
inline constexpr const char* kUnknownError = "Unknown error";

// Every entry from Qt into our code runs inside this: nothing escapes into the event loop.
template <class F> void Guarded(F&& f) noexcept {
    try {
        std::forward<F>(f)();
    } catch (const std::exception& e) {
        HandleException(e);
    } catch (...) {
        HandleException(std::runtime_error(kUnknownError));
    }
}

} // namespace datora
