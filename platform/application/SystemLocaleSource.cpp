#include "platform/application/SystemLocaleSource.h"

#include "platform/application/SystemLocaleConfig.h"
#include "platform/application/SystemLocalePatterns.h"

#include <algorithm>
#include <utility>

namespace datora {

namespace {

std::optional<std::string> Utf8(const QString& text) {
    return text.toStdString();
}

} // namespace

QStringList SystemLocaleSource::DefaultConfigFiles() {
    return {QStringLiteral("/etc/locale.conf"), QStringLiteral("/etc/default/locale")};
}

QString SystemLocaleSource::ConfiguredName(const QStringList& configFiles) {
    return ReadConfiguredLocaleName(configFiles);
}

SystemLocaleSource SystemLocaleSource::FromConfig(const QStringList& configFiles) {
    return SystemLocaleSource(ConfiguredName(configFiles));
}

SystemLocaleSource SystemLocaleSource::ForName(QString configuredName) {
    return SystemLocaleSource(std::move(configuredName));
}

SystemLocaleSource::SystemLocaleSource(QString configuredName)
    : name_(std::move(configuredName)), locale_(LocaleFor(name_)) {}

std::optional<QLocale> SystemLocaleSource::LocaleFor(const QString& name) {
    // A locale name is printable ASCII; anything else (a NUL, a byte that is no UTF-8) makes
    // it none, rather than letting Qt read the part it recognises.
    const auto printable = [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; };
    if (!std::all_of(name.begin(), name.end(), printable)) {
        return std::nullopt;
    }
    // "de_DE.UTF-8", "sr_RS@latin": the code set does not matter to Qt; the modifier matters
    // only where it names a script.
    qsizetype end = 0;
    while (end < name.size() && name[end] != u'.' && name[end] != u'@') {
        ++end;
    }
    const QString base = name.left(end);
    const qsizetype at = name.indexOf(u'@');
    const QString modifier = at < 0 ? QString() : name.mid(at + 1);
    if (base.isEmpty() || base == u"C" || base == u"POSIX") {
        return std::nullopt;
    }
    QLocale locale(base);
    if (locale.language() == QLocale::C) {
        return std::nullopt;
    }
    if (modifier == u"latin") {
        locale = QLocale(locale.language(), QLocale::LatinScript, locale.territory());
    }
    return locale;
}

std::optional<std::string> SystemLocaleSource::Query(LocaleItem item, int index) {
    const bool isDay = item == LocaleItem::AbbrevDayName || item == LocaleItem::DayName;
    const bool isMonth = item == LocaleItem::AbbrevMonthName || item == LocaleItem::MonthName;
    if ((isDay && (index < 1 || index > 7)) || (isMonth && (index < 1 || index > 12))) {
        return std::nullopt;
    }
    if (!locale_) {
        return std::nullopt;
    }
    // Month and long day names take the form Qt uses inside dates (the genitive "января" in
    // "5 января 2024"), since the program uses them in date patterns; the short day names
    // head the calendar's columns, so they take the stand-alone form ("Mo", not "Mo.").
    switch (item) {
    case LocaleItem::AbbrevDayName:
        return Utf8(locale_->standaloneDayName(index, QLocale::ShortFormat));
    case LocaleItem::DayName:
        return Utf8(locale_->dayName(index, QLocale::LongFormat));
    case LocaleItem::AbbrevMonthName:
        return Utf8(locale_->monthName(index, QLocale::ShortFormat));
    case LocaleItem::MonthName:
        return Utf8(locale_->monthName(index, QLocale::LongFormat));
    case LocaleItem::DateSeparator:
        return QtPatternSeparator(locale_->dateFormat(QLocale::ShortFormat), QStringLiteral("dMy"));
    case LocaleItem::ShortDate:
        return ConvertQtPattern(locale_->dateFormat(QLocale::ShortFormat));
    case LocaleItem::LongDate:
        return ConvertQtPattern(locale_->dateFormat(QLocale::LongFormat));
    case LocaleItem::TimeSeparator:
        return QtPatternSeparator(locale_->timeFormat(QLocale::ShortFormat),
                                  QStringLiteral("hHms"));
    case LocaleItem::TimeAM:
        return Utf8(locale_->amText());
    case LocaleItem::TimePM:
        return Utf8(locale_->pmText());
    case LocaleItem::ShortTime:
        return ConvertQtPattern(locale_->timeFormat(QLocale::ShortFormat));
    case LocaleItem::LongTime:
        return ConvertQtPattern(locale_->timeFormat(QLocale::LongFormat));
    }
    return std::nullopt;
}

} // namespace datora
