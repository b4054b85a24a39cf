/*
 * Swaps in a message-collecting exception handler for the object's lifetime; the handler captures
 * this, so the object must stay put.
 */
#include "tests/support/ExceptionCapture.h"

namespace datora::test {

ExceptionCapture::ExceptionCapture() : saved_(CurrentExceptionHandler()) {
    SetExceptionHandler(
        [this](const std::exception& e) { messages.append(QString::fromUtf8(e.what())); });
}

ExceptionCapture::~ExceptionCapture() {
    SetExceptionHandler(saved_);
}

} // namespace datora::test
