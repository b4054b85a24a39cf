// The system locale configuration: the input is the whole configuration file. Its LANG /
// LC_TIME is read by SystemLocaleSource, the locale texts are loaded through it (Load, then
// ReloadFormats) and the long and short date patterns formatted with them.
//
// The file lives in memory (memfd) and is reached as /proc/self/fd/N: a regular file, as a
// configuration must be, and nothing is written to disk.
//
// Properties: the configured name is a piece of one line of the file (checked when the file is
// UTF-8); an empty name, "C" and "POSIX" (with any code set or modifier) are no locale, and
// without a locale every text keeps its default; loaded texts are UTF-8 and shorter than 256
// code points, the date separator at most one; the formatted dates hold at most 256 code points
// and are UTF-8.

#include "fuzz/targets/FuzzInput.h"
#include "platform/application/SystemLocaleSource.h"
#include "runtime/DateFormatter.h"
#include "runtime/LocaleTexts.h"
#include "runtime/Utf8.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

int configFd = -1;
QStringList configFiles;

void WriteConfig(const std::uint8_t* data, std::size_t size) {
    if (::ftruncate(configFd, 0) != 0) {
        fuzz::Fail("the in-memory configuration file can be emptied");
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote =
            ::pwrite(configFd, data + done, size - done, static_cast<off_t>(done));
        if (wrote <= 0) {
            fuzz::Fail("the in-memory configuration file can be written");
        }
        done += static_cast<std::size_t>(wrote);
    }
}

// The part of a name before its code set (".UTF-8") or modifier ("@euro").
QString BaseOf(const QString& name) {
    qsizetype end = 0;
    while (end < name.size() && name[end] != u'.' && name[end] != u'@') {
        ++end;
    }
    return name.left(end);
}

bool SameTexts(const datora::LocaleTexts& a, const datora::LocaleTexts& b) {
    return a.ShortDayNames == b.ShortDayNames && a.LongDayNames == b.LongDayNames &&
           a.ShortMonthNames == b.ShortMonthNames && a.LongMonthNames == b.LongMonthNames &&
           a.DateSeparator == b.DateSeparator && a.ShortDateFormat == b.ShortDateFormat &&
           a.LongDateFormat == b.LongDateFormat && a.TimeSeparator == b.TimeSeparator &&
           a.TimeAMString == b.TimeAMString && a.TimePMString == b.TimePMString &&
           a.ShortTimeFormat == b.ShortTimeFormat && a.LongTimeFormat == b.LongTimeFormat;
}

void CheckText(const std::string& text, std::size_t maxLength = 255) {
    fuzz::Check(datora::Utf8IsValid(text), "a loaded text is UTF-8", text);
    fuzz::Check(datora::Utf8Length(text) <= maxLength,
                maxLength == 1 ? "the date separator is one character at most"
                               : "a loaded text is shorter than 256 code points",
                text);
}

void CheckTexts(const datora::LocaleTexts& texts) {
    for (const auto* names : {&texts.ShortDayNames, &texts.LongDayNames}) {
        for (const std::string& name : *names) {
            CheckText(name);
        }
    }
    for (const auto* names : {&texts.ShortMonthNames, &texts.LongMonthNames}) {
        for (const std::string& name : *names) {
            CheckText(name);
        }
    }
    CheckText(texts.DateSeparator, 1);
    for (const std::string* text :
         {&texts.ShortDateFormat, &texts.LongDateFormat, &texts.TimeSeparator, &texts.TimeAMString,
          &texts.TimePMString, &texts.ShortTimeFormat, &texts.LongTimeFormat}) {
        CheckText(*text);
    }
}

// Dates at both ends of the calendar and one in between, on different weekdays and months.
void CheckFormatted(const std::string& pattern, const datora::LocaleTexts& texts) {
    for (const double value : {-693593.0, 36557.0, 2958465.0}) { // 1-1-1, 2000-02-01, 9999-12-31
        const std::string result = datora::FormatDate(pattern, value, texts);
        fuzz::Check(datora::Utf8Length(result) <= 256, "the result holds at most 256 code points",
                    result);
        fuzz::Check(datora::Utf8IsValid(result), "loaded texts give a UTF-8 result", result);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    configFd = ::memfd_create("locale.conf", MFD_CLOEXEC);
    if (configFd < 0) {
        std::perror("memfd_create");
        std::abort();
    }
    configFiles = {QStringLiteral("/proc/self/fd/%1").arg(configFd)};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteConfig(data, size);
    const std::string file(reinterpret_cast<const char*>(data), size);

    const QString name = datora::SystemLocaleSource::ConfiguredName(configFiles);
    fuzz::Check(!name.contains(u'\n'), "the configured name lies on one line");
    if (datora::Utf8IsValid(file)) {
        fuzz::Check(file.find(name.toStdString()) != std::string::npos,
                    "the configured name is written in the file", name.toStdString());
    }
    const std::optional<QLocale> locale = datora::SystemLocaleSource::LocaleFor(name);
    const QString base = BaseOf(name);
    if (base.isEmpty() || base == u"C" || base == u"POSIX") {
        fuzz::Check(!locale, "no name, C and POSIX are no locale", name.toStdString());
    }

    datora::SystemLocaleSource source = datora::SystemLocaleSource::FromConfig(configFiles);
    fuzz::Check(source.Name() == name, "a second reading finds the same name",
                source.Name().toStdString());
    datora::LocaleTexts texts;
    texts.Load(source);
    if (!locale) {
        fuzz::Check(SameTexts(texts, datora::LocaleTexts()),
                    "without a locale every text keeps its default", name.toStdString());
    }
    CheckTexts(texts);
    CheckFormatted(texts.LongDateFormat, texts);
    CheckFormatted(texts.ShortDateFormat, texts);

    texts.ReloadFormats(source);
    CheckTexts(texts);
    CheckFormatted(texts.LongDateFormat, texts);
    return 0;
}
