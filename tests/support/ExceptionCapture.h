#pragma once

#include "platform/core/ExceptionGuard.h"

#include <QStringList>

namespace datora::test {

// Collects the messages of exceptions that reach the platform's guard, in place of whatever
// handler was installed, and puts that handler back at the end.
class ExceptionCapture {
public:
    ExceptionCapture();
    ~ExceptionCapture();
    ExceptionCapture(const ExceptionCapture&) = delete;
    ExceptionCapture& operator=(const ExceptionCapture&) = delete;

    QStringList messages;

private:
    ExceptionHandler saved_;
};

} // namespace datora::test
