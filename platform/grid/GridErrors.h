#pragma once

#include "runtime/Exceptions.h"

namespace datora {

// A grid configured or addressed outside its bounds, with the texts it is raised with.
class EInvalidGridOperation : public Exception {
public:
    using Exception::Exception;
};

inline constexpr const char* kGridIndexOutOfRange = "Grid index out of range";
inline constexpr const char* kFixedColTooBig = "Fixed column count must be less than column count";
inline constexpr const char* kFixedRowTooBig = "Fixed row count must be less than row count";

} // namespace datora
