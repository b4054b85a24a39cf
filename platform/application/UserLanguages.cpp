/*
 * Builds the language list from an environment reader passed in, so the same rules work on any
 * source of variables; the overload without arguments supplies the process's own. The messages
 * locale is settled first, because it decides whether LANGUAGE is read at all.
 */
#include "platform/application/UserLanguages.h"

#include <QRegularExpression>
#include <QString>
#include <QtGlobal>

namespace datora {

namespace {

// "de_DE.UTF-8@euro" -> "de_DE": the translations are named by language and country alone.
QString LocaleName(const QByteArray& value) {
    QString name = QString::fromLocal8Bit(value);
    const qsizetype cut = name.indexOf(QRegularExpression(QStringLiteral("[.@]")));
    return cut < 0 ? name : name.left(cut);
}

bool IsUntranslated(const QString& locale) {
    // "C.UTF-8" is the C locale in another codeset: still the program's own texts.
    return locale.isEmpty() || locale == QLatin1String("C") || locale == QLatin1String("POSIX");
}

} // namespace

QStringList UserLanguages(const EnvironmentReader& environment) {
    QByteArray messages;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messages = environment(name);
        // A variable set to an empty text counts as unset, and the next one is asked.
        if (!messages.isEmpty()) {
            break;
        }
    }
    const QString locale = LocaleName(messages);
    if (IsUntranslated(locale)) {
        return {QStringLiteral("C")};
    }
    QStringList languages;
    for (const QString& entry : QString::fromLocal8Bit(environment("LANGUAGE"))
                                    .split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString language = LocaleName(entry.toLocal8Bit());
        // Compared after the cut: LANGUAGE "de_AT.UTF-8:de_AT:fr" with LANG "de_DE.UTF-8" gives
        // de_AT, fr, de_DE.
        if (!language.isEmpty() && !languages.contains(language)) {
            languages.append(language);
        }
    }
    // A locale already listed keeps its earlier place.
    if (!languages.contains(locale)) {
        languages.append(locale);
    }
    return languages;
}

QStringList UserLanguages() {
    return UserLanguages([](const char* name) { return qgetenv(name); });
}

} // namespace datora
