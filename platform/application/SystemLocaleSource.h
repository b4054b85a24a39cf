#pragma once

#include "LocaleTexts.h"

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
class SystemLocaleSource : public LocaleSource {
public:
    // The first of these files that exists is the configuration.
    static QStringList DefaultConfigFiles();

    explicit SystemLocaleSource(QStringList configFiles = DefaultConfigFiles());

    // Every query reads the configuration afresh, so a changed file is seen on the next load.
    std::optional<std::string> Query(LocaleItem item, int index) override;

    // The configured locale name as written (LC_TIME, else LANG); empty when there is none.
    static QString ConfiguredName(const QStringList& configFiles);

    // The Qt locale a configured name stands for, or nullopt for none, "C", "POSIX" and
    // names Qt does not know.
    static std::optional<QLocale> LocaleFor(const QString& name);

    // A Qt date or time pattern in the program's pattern language.
    static std::string ConvertPattern(const QString& qtPattern);

    // The literal text between the first two fields of a Qt pattern made of the given
    // pattern letters (e.g. "dMy"), or nullopt when the pattern has fewer than two of them.
    static std::optional<std::string> SeparatorOf(const QString& qtPattern,
                                                  const QString& fieldLetters);

private:
    std::optional<QLocale> CurrentLocale();

    QStringList configFiles_;
    QString cachedName_;
    std::optional<QLocale> cachedLocale_;
};

} // namespace datora
