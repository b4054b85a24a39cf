#include "platform/application/Translations.h"

#include "platform/application/UserLanguages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace datora {

namespace {

bool IsEnglish(const QString& language) {
    return language == QLatin1String("C") || language == QLatin1String("POSIX") ||
           language == QLatin1String("en") || language.startsWith(QLatin1String("en_"));
}

} // namespace

QString InstallTranslations(const QString& programName, const QString& folder,
                            const QStringList& uiLanguages) {
    QCoreApplication* app = QCoreApplication::instance();
    const QString prefix = programName + QLatin1Char('_');
    for (QString language : uiLanguages) {
        // Qt names them as BCP 47 tags ("de-AT"); the files as locales (<program>_de.qm).
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        if (IsEnglish(language)) {
            return {};
        }
        auto* own = new QTranslator(app);
        // load() falls back from <program>_de_AT to <program>_de by itself.
        if (!own->load(prefix + language, folder) || own->isEmpty()) {
            delete own;
            continue;
        }
        QCoreApplication::installTranslator(own);
        // Qt's own texts (the error box's OK button), where Qt's translations are installed.
        auto* qt = new QTranslator(app);
        if (qt->load(QLatin1String("qtbase_") + language,
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qt);
        } else {
            delete qt;
        }
        return QFileInfo(own->filePath()).completeBaseName().mid(prefix.size());
    }
    return {};
}

QString TranslationsFolder(const QString& programName) {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1String("/../share/") +
                           programName + QLatin1String("/translations"));
}

QString InstallUserTranslations(const QString& programName) {
    return InstallTranslations(programName, TranslationsFolder(programName), UserLanguages());
}

} // namespace datora
