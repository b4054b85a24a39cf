#pragma once

#include "runtime/LocaleTexts.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <bitset>
#include <cstddef>
#include <optional>
#include <string>

namespace datora {

// The locale texts of the system default locale: the LANG (LC_TIME when set) of the system's
// locale configuration file, never the user's environment. The texts come from Qt's locale
// data, the patterns converted to the program's own pattern language. Without a usable
// system locale every query fails, so the built-in defaults apply.
//
// The configuration is read once per load (LocaleTexts::Load or ReloadFormats), and its Qt
// locale built once: a load asks for each item once, so the first query, and a query for an
// item already answered, start a new load. A load right after a SystemLocaleWatcher announced
// a change takes the watcher's reading instead of reading the files again.
class SystemLocaleSource : public LocaleSource {
public:
    // One reading of a list of configuration files; readings are numbered from 1 in the
    // order they were made in the process.
    struct Reading {
        QString name;
        quint64 number = 0;
    };

    // The first of these files that is present is the configuration. Only a regular file of
    // at most 64 KiB is one; a file of any other kind, or one that cannot be read, stands for
    // no configuration.
    static QStringList DefaultConfigFiles();

    explicit SystemLocaleSource(QStringList configFiles = DefaultConfigFiles());

    std::optional<std::string> Query(LocaleItem item, int index) override;

    // The configured locale name as written (LC_TIME, else LANG); empty when there is none.
    // Reads the files now.
    static QString ConfiguredName(const QStringList& configFiles);

    // The name the newest reading of these files in the process found, whether a source's or
    // a watcher's; reads them now when they were never read.
    static QString LastConfiguredName(const QStringList& configFiles);

    // A watcher saw the configured name change to name: the next load of every source of
    // these files takes it, without reading the files again.
    static void AnnounceChange(const QStringList& configFiles, const QString& name);

    // The Qt locale a configured name stands for, or nullopt for none, "C", "POSIX" and
    // names Qt does not know.
    static std::optional<QLocale> LocaleFor(const QString& name);

private:
    // Index values a query can carry: 0 for the items without one, up to 12 for the months.
    static constexpr std::size_t kIndexes = 13;
    static constexpr std::size_t kItems = static_cast<std::size_t>(LocaleItem::LongTime) + 1;

    static Reading Read(const QStringList& configFiles);
    void StartLoad();

    QStringList configFiles_;
    Reading reading_; // number 0 until the first load
    std::optional<QLocale> locale_;
    std::bitset<kItems * kIndexes> asked_; // the queries answered from reading_
};

} // namespace datora
