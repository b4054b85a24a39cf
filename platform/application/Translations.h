#pragma once

#include <QString>
#include <QStringList>

namespace datora {

// The user's language for the program's texts, chosen from uiLanguages (UserLanguages(): as
// gettext chooses a program's messages): the first language of that list that is English or has a
// translation wins, so English (or C, POSIX) ahead of a translated language keeps the program in
// English. Returns the name of the translation installed ("de" for de_AT), or an empty string for
// English. The program's files in folder are <program>_<language>.qm.
QString InstallTranslations(const QString& programName, const QString& folder,
                            const QStringList& uiLanguages);

// The program's translation folder beside its binary: <prefix>/share/<program>/translations
// for <prefix>/bin/<program>, and the same place in the build tree.
QString TranslationsFolder(const QString& programName);

// Both of the above, for the user's languages.
QString InstallUserTranslations(const QString& programName);

} // namespace datora
