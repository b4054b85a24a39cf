#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace datora {

// Number of code points in UTF-8 text (a malformed byte counts as one).
std::size_t Utf8Length(std::string_view text);

// The first maxCodePoints code points of text; never splits a character.
std::string Utf8Left(std::string_view text, std::size_t maxCodePoints);

} // namespace datora
