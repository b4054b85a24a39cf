#include "runtime/Convert.h"

#include "runtime/Exceptions.h"

#include <climits>

namespace datora {

std::string IntToStr(long long value) {
    // Built from the unsigned magnitude so that LLONG_MIN needs no special case.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        digits.insert(digits.begin(), '-');
    }
    return digits;
}

int StrToInt(const std::string& text) {
    const auto fail = [&text]() -> int {
        throw EConvertError("'" + text + "' is not a valid integer value");
    };
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos == text.size()) {
        return fail();
    }
    // The magnitude is collected in a wider type and checked digit by digit, so an
    // overlong number is refused before anything can overflow.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9') {
            return fail();
        }
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) {
            return fail();
        }
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

} // namespace datora
