// The date formatter with any pattern, any date value and any locale texts.
//
// Input, one field a line (see FuzzInput.h); a missing line leaves the default text:
//   1  the date value
//   2  the pattern
//   3  short date pattern, long date pattern, date separator, time separator, AM text,
//      PM text, short time pattern, long time pattern
//  11  the 7 short day names (Sunday first), the 7 long day names, the 12 short month names,
//      the 12 long month names
// The texts are taken as they are: any length, empty, not UTF-8, patterns that name
// themselves, separators longer than one character.
//
// Properties: no crash and no unbounded recursion (the sanitizers and libFuzzer watch for
// those); the result holds at most 256 code points; it is UTF-8 whenever the pattern and every
// text are; a pattern without a single token character comes back as it is, cut to 256 code
// points.

#include "fuzz/targets/FuzzInput.h"
#include "runtime/DateFormatter.h"
#include "runtime/LocaleTexts.h"
#include "runtime/Utf8.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string*> TextsInInputOrder(datora::LocaleTexts& texts) {
    std::vector<std::string*> fields = {
        &texts.ShortDateFormat, &texts.LongDateFormat, &texts.DateSeparator,
        &texts.TimeSeparator,   &texts.TimeAMString,   &texts.TimePMString,
        &texts.ShortTimeFormat, &texts.LongTimeFormat,
    };
    for (auto* names : {&texts.ShortDayNames, &texts.LongDayNames}) {
        for (std::string& name : *names) {
            fields.push_back(&name);
        }
    }
    for (auto* names : {&texts.ShortMonthNames, &texts.LongMonthNames}) {
        for (std::string& name : *names) {
            fields.push_back(&name);
        }
    }
    return fields;
}

// Whether the pattern holds nothing that the formatter reads as a token: no letter, no quote,
// no separator; an empty pattern stands for "c".
bool WithoutTokens(std::string_view pattern) {
    const auto token = [](char c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        return letter || c == '\'' || c == '"' || c == '/' || c == ':';
    };
    return !pattern.empty() && std::none_of(pattern.begin(), pattern.end(), token);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Lines lines(data, size);
    const double value = fuzz::DateValueFrom(lines.Next().value_or(""));
    const std::string pattern = lines.Next().value_or("");
    datora::LocaleTexts texts;
    bool allUtf8 = datora::Utf8IsValid(pattern);
    for (std::string* field : TextsInInputOrder(texts)) {
        const std::optional<std::string> line = lines.Next();
        if (!line) {
            break;
        }
        *field = *line;
        allUtf8 = allUtf8 && datora::Utf8IsValid(*field);
    }

    const std::string result = datora::FormatDate(pattern, value, texts);

    fuzz::Check(datora::Utf8Length(result) <= 256, "the result holds at most 256 code points",
                result);
    if (allUtf8) {
        fuzz::Check(datora::Utf8IsValid(result), "UTF-8 pattern and texts give a UTF-8 result",
                    result);
    }
    if (WithoutTokens(pattern)) {
        fuzz::Check(result == datora::Utf8Left(pattern, 256),
                    "characters that are no token are copied unchanged", result);
    }
    return 0;
}
