#include "runtime/Convert.h"

#include "runtime/Exceptions.h"

#include <array>
#include <charconv>
#include <limits>

namespace datora {

namespace {

[[noreturn]] void ThrowNotAnInteger(const std::string& text) {
    throw EConvertError("'" + text + "' is not a valid integer value");
}

} // namespace

std::string IntToStr(long long value) {
    // Every digit of the widest value and its sign.
    std::array<char, std::numeric_limits<long long>::digits10 + 2> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    (void)error; // the buffer holds any long long
    return std::string(buffer.data(), end);
}

int StrToInt(const std::string& text) {
    const char* first = text.data();
    const char* const last = first + text.size();
    while (first != last && (*first == ' ' || *first == '\t')) {
        ++first;
    }
    // from_chars takes a "-" but no "+": a "+" is passed over here, and must be followed by a
    // digit, so that "+-1" stays no number.
    if (first != last && *first == '+') {
        ++first;
        if (first == last || *first < '0' || *first > '9') {
            ThrowNotAnInteger(text);
        }
    }
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last) {
        ThrowNotAnInteger(text);
    }
    return value;
}

} // namespace datora
