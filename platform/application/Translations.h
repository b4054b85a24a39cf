#pragma once

#include <QString>
#include <QStringList>

namespace datora {

// The user's language for the program's texts, chosen from uiLanguages (UserLanguages(): as
// gettext chooses a program's messages): the first language of that list that is English or has a
// translation compiled into the program (TranslationResource.h) wins, so English (or C, POSIX)
// ahead of a translated language keeps the program in English; "de_AT" falls back to "de". Returns
// the name of the translation installed ("de" for de_AT), or an empty string for English.
//
// Qt's own texts that the program shows (the error box's button, the accessibility tree's
// names of keys and roles) come with it: the build compiles them in beside the program's own
// for each of its languages, taken from Qt's catalogues where the build machine has them
// (app/translations/qt_messages.txt). No translation file is read at run time.
QString InstallTranslations(const QString& programName, const QStringList& uiLanguages);

// The above for the user's languages.
QString InstallUserTranslations(const QString& programName);

// The languages the program has translations for, sorted.
QStringList TranslatedLanguages(const QString& programName);

} // namespace datora
