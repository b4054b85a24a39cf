// The locale texts loader: Load, then ReloadFormats, from a locale source whose answers come
// from the input, then the loaded long and short date patterns formatted with those texts.
//
// Input, one field a line (see FuzzInput.h): the date value, then one line for each query in
// the order the loader asks; once the lines are used up every query fails. A line is
//   "-"...           a failed query
//   "=" text         the answer text (which may itself start with "-", "=" or "*")
//   "*" n text       the answer text repeated n times (n is the byte's value; no more copies
//                    once 257 code points are reached), for long answers
//   anything else    the answer, the whole line
//
// Properties: every loaded text is UTF-8 and shorter than 256 code points, the date separator
// at most one; each text is its answer when that answer is UTF-8 and short enough, else its
// default; a load asks for each item once; ReloadFormats asks for no name and keeps the names;
// the formatted dates hold at most 256 code points and are UTF-8.

#include "fuzz/targets/FuzzInput.h"
#include "runtime/DateFormatter.h"
#include "runtime/LocaleTexts.h"
#include "runtime/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace {

using datora::LocaleItem;
using QueryKey = std::pair<LocaleItem, int>;

std::optional<std::string> AnswerOf(const std::string& line) {
    if (line.empty()) {
        return line;
    }
    switch (line[0]) {
    case '-':
        return std::nullopt;
    case '=':
        return line.substr(1);
    case '*': {
        const std::size_t times = line.size() > 1 ? static_cast<unsigned char>(line[1]) : 0;
        const std::string text = line.size() > 2 ? line.substr(2) : std::string();
        std::string answer;
        // Whole copies, no more once 257 code points are reached: longer is as long to the
        // loader, and would only slow the run down.
        const std::size_t perCopy = datora::Utf8Length(text);
        for (std::size_t i = 0, length = 0; i < times && length < 257; ++i, length += perCopy) {
            answer += text;
        }
        return answer;
    }
    default:
        return line;
    }
}

class InputSource : public datora::LocaleSource {
public:
    explicit InputSource(fuzz::Lines& lines) : lines_(lines) {}

    std::optional<std::string> Query(LocaleItem item, int index) override {
        const std::optional<std::string> line = lines_.Next();
        std::optional<std::string> answer = line ? AnswerOf(*line) : std::nullopt;
        const bool first = answers_.emplace(QueryKey{item, index}, answer).second;
        fuzz::Check(first, "a load asks for each item once");
        return answer;
    }

    // What the last load was told.
    const std::map<QueryKey, std::optional<std::string>>& Answers() const { return answers_; }
    void StartLoad() { answers_.clear(); }

private:
    fuzz::Lines& lines_;
    std::map<QueryKey, std::optional<std::string>> answers_;
};

void CheckText(const std::string& text, std::size_t maxLength) {
    fuzz::Check(datora::Utf8IsValid(text), "a loaded text is UTF-8", text);
    fuzz::Check(datora::Utf8Length(text) <= maxLength,
                maxLength == 1 ? "the date separator is one character at most"
                               : "a loaded text is shorter than 256 code points",
                text);
}

// The loader's rule for one text: the answer when there is one, it is UTF-8 and short enough;
// the default otherwise.
void CheckRule(const InputSource& source, LocaleItem item, int index, const std::string& text,
               const std::string& fallback, std::size_t maxLength = 255) {
    CheckText(text, maxLength);
    const auto asked = source.Answers().find({item, index});
    fuzz::Check(asked != source.Answers().end(), "a load asks for every text");
    const std::optional<std::string>& answer = asked->second;
    const bool taken =
        answer && datora::Utf8IsValid(*answer) && datora::Utf8Length(*answer) <= maxLength;
    fuzz::Check(text == (taken ? *answer : fallback),
                taken ? "a usable answer is taken as it comes"
                      : "a failed, broken or long answer gives the default",
                text);
}

int SystemDayNumber(std::size_t sundayFirst) {
    return sundayFirst == 0 ? 7 : static_cast<int>(sundayFirst);
}

void CheckNames(const InputSource& source, const datora::LocaleTexts& texts) {
    const datora::LocaleTexts defaults;
    for (std::size_t d = 0; d < 7; ++d) {
        CheckRule(source, LocaleItem::AbbrevDayName, SystemDayNumber(d), texts.ShortDayNames[d],
                  defaults.ShortDayNames[d]);
        CheckRule(source, LocaleItem::DayName, SystemDayNumber(d), texts.LongDayNames[d],
                  defaults.LongDayNames[d]);
    }
    for (std::size_t m = 0; m < 12; ++m) {
        const int index = static_cast<int>(m) + 1;
        CheckRule(source, LocaleItem::AbbrevMonthName, index, texts.ShortMonthNames[m],
                  defaults.ShortMonthNames[m]);
        CheckRule(source, LocaleItem::MonthName, index, texts.LongMonthNames[m],
                  defaults.LongMonthNames[m]);
    }
}

void CheckFormats(const InputSource& source, const datora::LocaleTexts& texts) {
    const datora::LocaleTexts defaults;
    CheckRule(source, LocaleItem::DateSeparator, 0, texts.DateSeparator, defaults.DateSeparator, 1);
    CheckRule(source, LocaleItem::ShortDate, 0, texts.ShortDateFormat, defaults.ShortDateFormat);
    CheckRule(source, LocaleItem::LongDate, 0, texts.LongDateFormat, defaults.LongDateFormat);
    CheckRule(source, LocaleItem::TimeSeparator, 0, texts.TimeSeparator, defaults.TimeSeparator);
    CheckRule(source, LocaleItem::TimeAM, 0, texts.TimeAMString, defaults.TimeAMString);
    CheckRule(source, LocaleItem::TimePM, 0, texts.TimePMString, defaults.TimePMString);
    CheckRule(source, LocaleItem::ShortTime, 0, texts.ShortTimeFormat, defaults.ShortTimeFormat);
    CheckRule(source, LocaleItem::LongTime, 0, texts.LongTimeFormat, defaults.LongTimeFormat);
}

bool IsName(LocaleItem item) {
    return item == LocaleItem::AbbrevDayName || item == LocaleItem::DayName ||
           item == LocaleItem::AbbrevMonthName || item == LocaleItem::MonthName;
}

// Loaded texts are UTF-8, so whatever pattern of theirs is formatted gives UTF-8.
void CheckFormatted(const std::string& pattern, double value, const datora::LocaleTexts& texts) {
    const std::string result = datora::FormatDate(pattern, value, texts);
    fuzz::Check(datora::Utf8Length(result) <= 256, "the result holds at most 256 code points",
                result);
    fuzz::Check(datora::Utf8IsValid(result), "loaded texts give a UTF-8 result", result);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Lines lines(data, size);
    const double value = fuzz::DateValueFrom(lines.Next().value_or(""));
    InputSource source(lines);
    datora::LocaleTexts texts;

    texts.Load(source);
    CheckNames(source, texts);
    CheckFormats(source, texts);
    CheckFormatted(texts.LongDateFormat, value, texts);
    CheckFormatted(texts.ShortDateFormat, value, texts);

    const datora::LocaleTexts loaded = texts;
    source.StartLoad();
    texts.ReloadFormats(source);
    for (const auto& [query, answer] : source.Answers()) {
        fuzz::Check(!IsName(query.first), "a reload asks for no name");
    }
    fuzz::Check(texts.ShortDayNames == loaded.ShortDayNames &&
                    texts.LongDayNames == loaded.LongDayNames &&
                    texts.ShortMonthNames == loaded.ShortMonthNames &&
                    texts.LongMonthNames == loaded.LongMonthNames,
                "a reload keeps the names");
    CheckFormats(source, texts);
    CheckFormatted(texts.LongDateFormat, value, texts);
    CheckFormatted("", value, texts);
    return 0;
}
