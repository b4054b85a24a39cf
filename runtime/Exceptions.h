#pragma once

#include <exception>
#include <string>

namespace datora {

// Base of every failure the program reports; the error box shows Message() plus ".".
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A value that cannot be converted (dates out of range, text that is no number).
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

} // namespace datora
