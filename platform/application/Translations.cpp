#include "platform/application/Translations.h"

#include "platform/application/TranslationResource.h"
#include "platform/application/UserLanguages.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace datora {

namespace {

bool IsEnglish(const QString& language) {
    // Tested after "-" has become "_", so "en-GB" matches as "en_GB"; a longer code that merely
    // begins with "en" does not.
    return language == QLatin1String("C") || language == QLatin1String("POSIX") ||
           language == QLatin1String("en") || language.startsWith(QLatin1String("en_"));
}

// "sr_Latn_RS", then "sr_Latn", then "sr": the fallbacks QTranslator makes for a file name.
QStringList Fallbacks(QString language) {
    QStringList names;
    while (!language.isEmpty()) {
        names.append(language);
        const qsizetype cut = language.lastIndexOf(QLatin1Char('_'));
        language.truncate(cut < 0 ? 0 : cut);
    }
    return names;
}

// A catalogue compiled into the program, installed for the whole run; false when it is
// not one (the build made it, so that would be the build's fault) or holds nothing.
bool InstallCatalogue(const TranslationResource& catalogue) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(catalogue.Data(), int(catalogue.Size())) || translator->isEmpty()) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace

QString InstallTranslations(const QString& programName, const QStringList& uiLanguages) {
    const QByteArray program = programName.toUtf8();
    for (QString language : uiLanguages) {
        // Qt names them as BCP 47 tags ("de-AT"); the translations as locales ("de_AT").
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        if (IsEnglish(language)) {
            return {};
        }
        for (const QString& name : Fallbacks(language)) {
            const TranslationResource* own =
                FindTranslationResource(program.toStdString(), name.toStdString());
            if (own == nullptr || !InstallCatalogue(*own)) {
                continue;
            }
            // Qt's own texts in the same language, where the build had them.
            if (const TranslationResource* qt =
                    FindTranslationResource(kQtTexts, name.toStdString())) {
                InstallCatalogue(*qt);
            }
            return name;
        }
    }
    return {};
}

QString InstallUserTranslations(const QString& programName) {
    return InstallTranslations(programName, UserLanguages());
}

QStringList TranslatedLanguages(const QString& programName) {
    QStringList languages;
    for (const TranslationResource* t : TranslationResources(programName.toStdString())) {
        languages.append(QString::fromUtf8(t->Language()));
    }
    languages.sort();
    return languages;
}

} // namespace datora
