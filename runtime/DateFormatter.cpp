#include "runtime/DateFormatter.h"

#include "runtime/Utf8.h"

#include <cstddef>
#include <string_view>

namespace datora {

namespace {

constexpr std::size_t kMaxResultLength = 256; // code points

// Top level plus one level of patterns reached through "ddddd", "dddddd", "c", "t" and
// "tt"; deeper references add nothing, so locale patterns that name themselves or each
// other cannot recurse without end.
constexpr int kMaxDepth = 1;

char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsAsciiLetter(char c) {
    const char u = AsciiUpper(c);
    return u >= 'A' && u <= 'Z';
}

// Case-insensitive match of an upper-case ASCII word at pos.
bool MatchesAt(std::string_view pattern, std::size_t pos, std::string_view word) {
    if (pattern.size() - pos < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (AsciiUpper(pattern[pos + i]) != word[i]) {
            return false;
        }
    }
    return true;
}

// Length of the quoted text starting at pos (a quote character), both quotes included;
// an unterminated quote runs to the end of the pattern.
std::size_t QuotedLength(std::string_view pattern, std::size_t pos) {
    const std::size_t close = pattern.find(pattern[pos], pos + 1);
    return close == std::string_view::npos ? pattern.size() - pos : close - pos + 1;
}

// Whether the pattern (outside quoted text) holds an "AM/PM", "A/P" or "AMPM" token, which
// puts its hours on a 12-hour clock.
bool HasHalfDayToken(std::string_view pattern) {
    for (std::size_t pos = 0; pos < pattern.size();) {
        const char c = pattern[pos];
        if (c == '\'' || c == '"') {
            pos += QuotedLength(pattern, pos);
        } else if (MatchesAt(pattern, pos, "AM/PM") || MatchesAt(pattern, pos, "A/P") ||
                   MatchesAt(pattern, pos, "AMPM")) {
            return true;
        } else {
            ++pos;
        }
    }
    return false;
}

std::string Padded(long long number, std::size_t minDigits) {
    std::string digits = std::to_string(number);
    if (digits.size() < minDigits) {
        digits.insert(0, minDigits - digits.size(), '0');
    }
    return digits;
}

class Formatter {
public:
    Formatter(DateValue value, const LocaleTexts& texts)
        : texts_(texts), parts_(DecodeDate(value)),
          // A value outside the calendar decodes to 0, 0, 0 and has no weekday.
          dayOfWeek_(parts_.Year == 0 ? 0 : DayOfWeek(value)) {}

    std::string Result() const { return Utf8Left(out_, kMaxResultLength); }

    void Format(std::string_view pattern, int depth) {
        if (pattern.empty()) {
            FormatC(depth);
            return;
        }
        const bool twelveHour = HasHalfDayToken(pattern);
        bool afterHour = false; // the last letter outside quotes ended an "h" run
        std::size_t pos = 0;
        while (pos < pattern.size() && !Full()) {
            const char typed = pattern[pos];
            const char c = AsciiUpper(typed);
            if (typed == '\'' || typed == '"') {
                const std::size_t close = pattern.find(typed, pos + 1);
                if (close == std::string_view::npos) {
                    out_.append(pattern.substr(pos + 1));
                    pos = pattern.size();
                } else {
                    out_.append(pattern.substr(pos + 1, close - pos - 1));
                    pos = close + 1;
                }
                continue;
            }
            if (c == 'A') {
                if (const std::size_t length = HalfDay(pattern, pos)) {
                    pos += length;
                    afterHour = false;
                    continue;
                }
            }
            if (!IsAsciiLetter(typed)) {
                // Non-letters never break the link between an "h" and the minutes.
                if (typed == '/') {
                    out_.append(texts_.DateSeparator);
                    pos += 1;
                } else if (typed == ':') {
                    out_.append(texts_.TimeSeparator);
                    pos += 1;
                } else {
                    // A character is copied whole, so the cut at the length limit can never
                    // leave half of one behind.
                    const std::size_t length = Utf8CharLength(pattern, pos);
                    out_.append(pattern.substr(pos, length));
                    pos += length;
                }
                continue;
            }
            std::size_t run = 1;
            while (pos + run < pattern.size() && pattern[pos + run] == typed) {
                ++run;
            }
            Letter(c, typed, run, depth, twelveHour, afterHour);
            afterHour = c == 'H';
            pos += (c == 'D' || c == 'M' || c == 'Y' || c == 'H' || c == 'N' || c == 'S' ||
                    c == 'T' || c == 'C')
                       ? run
                       : 1;
        }
    }

private:
    bool Full() const { return Utf8Length(out_) >= kMaxResultLength; }

    void Nested(std::string_view pattern, int depth) {
        if (depth < kMaxDepth) {
            Format(pattern, depth + 1);
        }
    }

    // "c": the short date pattern; a time of day would follow, but a calendar date is
    // always at midnight.
    void FormatC(int depth) { Nested(texts_.ShortDateFormat, depth); }

    // Writes "AM/PM", "A/P" or "AMPM" at pos and returns its length, or 0 when none is there.
    // The time of day is midnight, so the morning half applies.
    std::size_t HalfDay(std::string_view pattern, std::size_t pos) {
        if (MatchesAt(pattern, pos, "AM/PM")) {
            out_.append(pattern.substr(pos, 2)); // in the case as typed
            return 5;
        }
        if (MatchesAt(pattern, pos, "A/P")) {
            out_.push_back(pattern[pos]);
            return 3;
        }
        if (MatchesAt(pattern, pos, "AMPM")) {
            out_.append(texts_.TimeAMString);
            return 4;
        }
        return 0;
    }

    static std::string_view Name(const auto& names, int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= names.size()) {
            return {};
        }
        return names[static_cast<std::size_t>(index)];
    }

    void Letter(char c, char typed, std::size_t run, int depth, bool twelveHour, bool afterHour) {
        switch (c) {
        case 'D':
            if (run <= 2) {
                out_.append(Padded(parts_.Day, run));
            } else if (run == 3) {
                out_.append(Name(texts_.ShortDayNames, dayOfWeek_ - 1));
            } else if (run == 4) {
                out_.append(Name(texts_.LongDayNames, dayOfWeek_ - 1));
            } else if (run == 5) {
                Nested(texts_.ShortDateFormat, depth);
            } else {
                Nested(texts_.LongDateFormat, depth);
            }
            break;
        case 'M':
            if (afterHour) {
                out_.append(Padded(0, run == 1 ? 1 : 2));
            } else if (run <= 2) {
                out_.append(Padded(parts_.Month, run));
            } else if (run == 3) {
                out_.append(Name(texts_.ShortMonthNames, parts_.Month - 1));
            } else {
                out_.append(Name(texts_.LongMonthNames, parts_.Month - 1));
            }
            break;
        case 'Y':
            if (run <= 2) {
                out_.append(Padded(parts_.Year % 100, 2));
            } else {
                out_.append(Padded(parts_.Year, 4));
            }
            break;
        case 'H':
            out_.append(Padded(twelveHour ? 12 : 0, run == 1 ? 1 : 2));
            break;
        case 'N':
        case 'S':
            out_.append(Padded(0, run == 1 ? 1 : 2));
            break;
        case 'T':
            Nested(run == 1 ? texts_.ShortTimeFormat : texts_.LongTimeFormat, depth);
            break;
        case 'C':
            FormatC(depth);
            break;
        default:
            // A letter that is no token stands for itself.
            out_.push_back(typed);
            break;
        }
    }

    const LocaleTexts& texts_;
    const DateParts parts_;
    const int dayOfWeek_; // 1 = Sunday ... 7 = Saturday; 0 for none
    std::string out_;
};

} // namespace

std::string FormatDate(const std::string& pattern, DateValue value, const LocaleTexts& texts) {
    Formatter formatter(value, texts);
    formatter.Format(pattern, 0);
    return formatter.Result();
}

std::string FormatDate(const std::string& pattern, DateValue value) {
    return FormatDate(pattern, value, GlobalLocaleTexts());
}

std::string YearMonthPattern(std::string_view datePattern) {
    // Where the first year field and the first month field (not minutes after an hour) lie.
    std::size_t yearAt = std::string_view::npos, yearEnd = 0;
    std::size_t monthAt = std::string_view::npos, monthEnd = 0;
    bool afterHour = false;
    for (std::size_t pos = 0; pos < datePattern.size();) {
        const char typed = datePattern[pos];
        if (typed == '\'' || typed == '"') {
            pos += QuotedLength(datePattern, pos);
            continue;
        }
        if (!IsAsciiLetter(typed)) {
            ++pos;
            continue;
        }
        std::size_t run = 1;
        while (pos + run < datePattern.size() && datePattern[pos + run] == typed) {
            ++run;
        }
        const char c = AsciiUpper(typed);
        if (c == 'Y' && yearAt == std::string_view::npos) {
            yearAt = pos;
            yearEnd = pos + run;
        } else if (c == 'M' && !afterHour && monthAt == std::string_view::npos) {
            monthAt = pos;
            monthEnd = pos + run;
        }
        afterHour = c == 'H';
        pos += run;
    }
    if (yearAt == std::string_view::npos || monthAt == std::string_view::npos) {
        return "mmmm yyyy";
    }
    const bool yearFirst = yearAt < monthAt;
    const std::size_t gapAt = yearFirst ? yearEnd : monthEnd;
    const std::string_view gap = datePattern.substr(gapAt, (yearFirst ? monthAt : yearAt) - gapAt);
    // Any letter outside quotes in the gap is a field (the day, the weekday): then a space.
    bool fieldInGap = false;
    for (std::size_t pos = 0; pos < gap.size() && !fieldInGap;) {
        if (gap[pos] == '\'' || gap[pos] == '"') {
            pos += QuotedLength(gap, pos);
        } else {
            fieldInGap = IsAsciiLetter(gap[pos]);
            ++pos;
        }
    }
    const std::string separator = gap.empty() || fieldInGap ? " " : std::string(gap);
    return yearFirst ? "yyyy" + separator + "mmmm" : "mmmm" + separator + "yyyy";
}

} // namespace datora
