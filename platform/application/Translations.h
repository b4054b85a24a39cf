#pragma once

#include <QString>
#include <QStringList>

namespace datora {

// The user's language for the program's texts, chosen as every Linux program chooses its
// messages (LANGUAGE, then LC_ALL, LC_MESSAGES and LANG, through QLocale::system()): the
// first language of that list that is English or has a translation compiled into the program
// (TranslationResource.h) wins, so English (or C, POSIX) ahead of a translated language keeps
// the program in English; "de_AT" falls back to "de". Returns the name of the translation
// installed ("de" for de_AT), or an empty string for English.
//
// Qt's own texts (the error box's button, the names of the buttons' actions) come from Qt's
// translation files in qtFolder (qtbase_<language>.qm), where they are installed. Those are
// files on disk that anything may have damaged: each is checked before use
// (TranslationCheck.h), and one that fails is left out with one line on standard error naming
// it, so that Qt's texts stay in English.
QString InstallTranslations(const QString& programName, const QStringList& uiLanguages,
                            const QString& qtFolder);

// The above for the user's languages and Qt's installed translations.
QString InstallUserTranslations(const QString& programName);

// The languages the program has translations for, sorted.
QStringList TranslatedLanguages(const QString& programName);

} // namespace datora
