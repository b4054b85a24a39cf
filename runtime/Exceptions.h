#pragma once

#include <exception>
#include <string>

namespace datora {

// Base of every failure the program reports; the error box shows Message() plus ".". A cause,
// when given, says what outside the program made it fail, for the line the program writes
// to standard error when it cannot start; the box keeps to the message.
class Exception : public std::exception {
public:
    explicit Exception(std::string message, std::string cause = {})
        : message_(std::move(message)), cause_(std::move(cause)) {}
    const std::string& Message() const noexcept { return message_; }
    const std::string& Cause() const noexcept { return cause_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
    std::string cause_;
};

// A value that cannot be converted (dates out of range, text that is no number).
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

} // namespace datora
