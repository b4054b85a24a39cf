#include "runtime/LocaleTexts.h"

#include "runtime/Utf8.h"

#include <cstddef>
#include <utility>

namespace datora {

namespace {

// A locale answer this long (in code points) or longer does not fit the platform's buffer
// and counts as no answer.
constexpr std::size_t kMaxAnswer = 256;

// The system numbers Monday 1 ... Sunday 7; our arrays start on Sunday.
int SystemDayNumber(std::size_t sundayFirstIndex) {
    return sundayFirstIndex == 0 ? 7 : static_cast<int>(sundayFirstIndex);
}

// The answer to one query, or fallback when the query fails, its answer is too long or it is
// not UTF-8 (every text of the program is, and a caption must never show broken bytes). An
// empty answer is an answer and is kept.
std::string Read(LocaleSource& source, LocaleItem item, int index, const std::string& fallback,
                 std::size_t maxLength = kMaxAnswer - 1) {
    std::optional<std::string> answer = source.Query(item, index);
    if (!answer || !Utf8IsValid(*answer) || Utf8Length(*answer) > maxLength) {
        return fallback;
    }
    return std::move(*answer);
}

// Everything but the names. A failing query gives the built-in default, not the value read
// before, so a setting the system no longer answers falls back to its default on reload.
void ReadFormats(LocaleTexts& texts, LocaleSource& source) {
    const LocaleTexts defaults;
    // The separator has room for one character only; a longer one fails like any query.
    texts.DateSeparator = Read(source, LocaleItem::DateSeparator, 0, defaults.DateSeparator, 1);
    texts.ShortDateFormat = Read(source, LocaleItem::ShortDate, 0, defaults.ShortDateFormat);
    texts.LongDateFormat = Read(source, LocaleItem::LongDate, 0, defaults.LongDateFormat);
    texts.TimeSeparator = Read(source, LocaleItem::TimeSeparator, 0, defaults.TimeSeparator);
    texts.TimeAMString = Read(source, LocaleItem::TimeAM, 0, defaults.TimeAMString);
    texts.TimePMString = Read(source, LocaleItem::TimePM, 0, defaults.TimePMString);
    texts.ShortTimeFormat = Read(source, LocaleItem::ShortTime, 0, defaults.ShortTimeFormat);
    texts.LongTimeFormat = Read(source, LocaleItem::LongTime, 0, defaults.LongTimeFormat);
}

} // namespace

void LocaleTexts::Load(LocaleSource& source) {
    const LocaleTexts defaults;
    for (std::size_t m = 0; m < ShortMonthNames.size(); ++m) {
        const int index = static_cast<int>(m) + 1;
        ShortMonthNames[m] =
            Read(source, LocaleItem::AbbrevMonthName, index, defaults.ShortMonthNames[m]);
        LongMonthNames[m] = Read(source, LocaleItem::MonthName, index, defaults.LongMonthNames[m]);
    }
    for (std::size_t d = 0; d < ShortDayNames.size(); ++d) {
        const int index = SystemDayNumber(d);
        ShortDayNames[d] =
            Read(source, LocaleItem::AbbrevDayName, index, defaults.ShortDayNames[d]);
        LongDayNames[d] = Read(source, LocaleItem::DayName, index, defaults.LongDayNames[d]);
    }
    ReadFormats(*this, source);
}

void LocaleTexts::ReloadFormats(LocaleSource& source) {
    ReadFormats(*this, source);
}

LocaleTexts& GlobalLocaleTexts() {
    static LocaleTexts texts;
    return texts;
}

} // namespace datora
