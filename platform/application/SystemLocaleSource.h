#pragma once

#include "runtime/LocaleTexts.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace datora {

// The locale texts of the system default locale: the LANG (LC_TIME when set) of the system's
// locale configuration file, never the user's environment. The texts come from Qt's locale
// data, the patterns converted to the program's own pattern language. Without a usable
// system locale every query fails, so the built-in defaults apply.
//
// One source stands for one reading of the configuration: a load takes a fresh one, made from
// the files (FromConfig) or from the name a SystemLocaleWatcher has just read (ForName).
class SystemLocaleSource : public LocaleSource {
public:
    // The first of these files that is present is the configuration. Only a regular file of
    // at most 64 KiB is one; a file of any other kind, or one that cannot be read, stands for
    // no configuration.
    static QStringList DefaultConfigFiles();

    // The configured locale name as written (LC_TIME, else LANG); empty when there is none.
    // Reads the files now.
    static QString ConfiguredName(const QStringList& configFiles);

    // The source of what the configuration names now: reads the files once.
    static SystemLocaleSource FromConfig(const QStringList& configFiles = DefaultConfigFiles());

    // The source of a configured name, as ConfiguredName returns it. A named function rather
    // than a constructor, so that a list of files can never be taken for a name.
    static SystemLocaleSource ForName(QString configuredName);

    // The configured name this source stands for.
    const QString& Name() const { return name_; }

    std::optional<std::string> Query(LocaleItem item, int index) override;

    // The Qt locale a configured name stands for, or nullopt for none, "C", "POSIX" and
    // names Qt does not know.
    static std::optional<QLocale> LocaleFor(const QString& name);

private:
    explicit SystemLocaleSource(QString configuredName);

    QString name_;
    std::optional<QLocale> locale_;
};

} // namespace datora
