#pragma once

// What the fuzz targets share: an input read as lines, a date value read from a line, and the
// checks that stop the run (abort) so that libFuzzer reports the input that broke a property.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace fuzz {

[[noreturn]] inline void Fail(const char* property, std::string_view text = {}) {
    std::fprintf(stderr, "\nproperty broken: %s\n", property);
    if (!text.empty()) {
        std::fprintf(stderr, "text (%zu bytes):", text.size());
        for (const char c : text) {
            std::fprintf(stderr, " %02x", static_cast<unsigned char>(c));
        }
        std::fprintf(stderr, "\n");
    }
    std::abort();
}

inline void Check(bool holds, const char* property, std::string_view text = {}) {
    if (!holds) {
        Fail(property, text);
    }
}

// The input split at each "\n"; a final "\n" ends the last line and starts none, as in a
// text file, so hand-written inputs read naturally. No line holds a "\n".
class Lines {
public:
    Lines(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    // The next line, or nullopt once the input is used up.
    std::optional<std::string> Next() {
        if (rest_.empty()) {
            return std::nullopt;
        }
        const std::size_t end = rest_.find('\n');
        std::string line(rest_.substr(0, end));
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        return line;
    }

private:
    std::string_view rest_;
};

// A date value written as a number ("36526", "-1e300", "nan", "-inf", "0x1p70"), or, when the
// line is not one, the bits of a double in its first 8 bytes (little-endian, zero-filled), so
// that every double, NaNs with any payload among them, can be reached.
inline double DateValueFrom(const std::string& line) {
    char* end = nullptr;
    const double number = std::strtod(line.c_str(), &end);
    if (!line.empty() && end == line.c_str() + line.size()) {
        return number;
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, line.data(), std::min<std::size_t>(sizeof bits, line.size()));
    return std::bit_cast<double>(bits);
}

} // namespace fuzz
