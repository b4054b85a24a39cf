#include "platform/application/SystemLocaleSource.h"

#include "platform/application/SystemLocaleConfig.h"
#include "platform/application/SystemLocalePatterns.h"

#include <algorithm>
#include <map>
#include <utility>

namespace datora {

namespace {

std::optional<std::string> Utf8(const QString& text) {
    return text.toStdString();
}

// The newest reading of each list of configuration files in the process, and the last change
// a watcher announced, each numbered from one counter, so that a source can tell whether a
// watcher has read the files after it did. Sources and watchers live on the GUI thread
// alone, so the registry takes no lock.
struct Readings {
    SystemLocaleSource::Reading latest;
    SystemLocaleSource::Reading announced;
};

class ReadingsRegistry {
public:
    static ReadingsRegistry& Instance() {
        static ReadingsRegistry registry;
        return registry;
    }

    SystemLocaleSource::Reading Record(const QStringList& files, const QString& name,
                                       bool announce) {
        Readings& readings = byFiles_[files];
        readings.latest = {name, ++counter_};
        if (announce) {
            readings.announced = readings.latest;
        }
        return readings.latest;
    }

    Readings Of(const QStringList& files) {
        const auto found = byFiles_.find(files);
        return found == byFiles_.end() ? Readings{} : found->second;
    }

private:
    std::map<QStringList, Readings> byFiles_;
    quint64 counter_ = 0;
};

} // namespace

QStringList SystemLocaleSource::DefaultConfigFiles() {
    return {QStringLiteral("/etc/locale.conf"), QStringLiteral("/etc/default/locale")};
}

SystemLocaleSource::SystemLocaleSource(QStringList configFiles)
    : configFiles_(std::move(configFiles)) {}

QString SystemLocaleSource::ConfiguredName(const QStringList& configFiles) {
    return Read(configFiles).name;
}

QString SystemLocaleSource::LastConfiguredName(const QStringList& configFiles) {
    const Reading latest = ReadingsRegistry::Instance().Of(configFiles).latest;
    return latest.number != 0 ? latest.name : ConfiguredName(configFiles);
}

void SystemLocaleSource::AnnounceChange(const QStringList& configFiles, const QString& name) {
    ReadingsRegistry::Instance().Record(configFiles, name, true);
}

SystemLocaleSource::Reading SystemLocaleSource::Read(const QStringList& configFiles) {
    return ReadingsRegistry::Instance().Record(configFiles, ReadConfiguredLocaleName(configFiles),
                                               false);
}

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

void SystemLocaleSource::StartLoad() {
    // A watcher that announced a change has just read the files; its reading is as fresh.
    const Reading announced = ReadingsRegistry::Instance().Of(configFiles_).announced;
    const Reading reading =
        reading_.number != 0 && announced.number > reading_.number ? announced : Read(configFiles_);
    if (reading_.number == 0 || reading.name != reading_.name) {
        locale_ = LocaleFor(reading.name);
    }
    reading_ = reading;
    asked_.reset();
}

std::optional<std::string> SystemLocaleSource::Query(LocaleItem item, int index) {
    const bool isDay = item == LocaleItem::AbbrevDayName || item == LocaleItem::DayName;
    const bool isMonth = item == LocaleItem::AbbrevMonthName || item == LocaleItem::MonthName;
    if ((isDay && (index < 1 || index > 7)) || (isMonth && (index < 1 || index > 12))) {
        return std::nullopt;
    }
    // A load asks for each item once: the first query, and any query for an item already
    // answered from the current reading, start the next load.
    const std::size_t query = static_cast<std::size_t>(item) * kIndexes +
                              static_cast<std::size_t>(isDay || isMonth ? index : 0);
    if (reading_.number == 0 || asked_.test(query)) {
        StartLoad();
    }
    asked_.set(query);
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
