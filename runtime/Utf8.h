#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace datora {

// Bytes of the character that starts at pos (pos < text.size()): the length of a well-formed
// UTF-8 sequence, or 1 for a malformed byte.
std::size_t Utf8CharLength(std::string_view text, std::size_t pos);

// Whether text is well-formed UTF-8: no invalid or stray byte, no truncated, overlong or
// surrogate sequence, nothing above U+10FFFF.
bool Utf8IsValid(std::string_view text);

// Number of code points in UTF-8 text (a malformed byte counts as one).
std::size_t Utf8Length(std::string_view text);

// The first maxCodePoints code points of text; never splits a character.
std::string Utf8Left(std::string_view text, std::size_t maxCodePoints);

} // namespace datora
