#pragma once

#include "runtime/Convert.h"
#include "runtime/Exceptions.h"

#include <limits>
#include <string>
#include <type_traits>

namespace datora {

// A class-specific layout property stored as a number, read into the integer type the control
// takes. A value outside that type's range is a load error that names the property and its
// class, never a silent wrap into another value; so is text that is no number.
template <class T>
T IntegerProperty(const std::string& className, const std::string& name, const std::string& text) {
    static_assert(std::is_integral_v<T> && sizeof(T) <= sizeof(int));
    const std::string where = "Property " + name + " of " + className;
    int value = 0;
    try {
        value = StrToInt(text);
    } catch (const EConvertError& e) {
        throw EConvertError(where + ": " + e.Message());
    }
    if (value < static_cast<long long>(std::numeric_limits<T>::min()) ||
        value > static_cast<long long>(std::numeric_limits<T>::max())) {
        throw EConvertError(where + " out of range: " + text);
    }
    return static_cast<T>(value);
}

} // namespace datora
