#include "platform/application/Translations.h"

#include "platform/application/TranslationCheck.h"
#include "platform/application/TranslationResource.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace datora {

namespace {

// Qt's largest translation is about 250 kB; anything far larger is not one.
constexpr off_t kLargestQtTranslation = 16 * 1024 * 1024;

bool IsEnglish(const QString& language) {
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

// A translator over bytes of its own: QTranslator reads them where they are, so they live as
// long as it does.
class CheckedTranslator : public QTranslator {
    Q_OBJECT
public:
    CheckedTranslator(QByteArray bytes, QObject* parent)
        : QTranslator(parent), bytes_(std::move(bytes)) {}

    bool Load() {
        return load(reinterpret_cast<const uchar*>(bytes_.constData()), int(bytes_.size()));
    }

private:
    QByteArray bytes_;
};

enum class Read { Absent, Read, Unreadable };

// The whole of a regular file; a FIFO or a device is not waited on, nor read.
Read ReadRegularFile(const QString& path, QByteArray& bytes, QString& why) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return Read::Absent;
        }
        why = QString::fromLocal8Bit(std::strerror(errno));
        return Read::Unreadable;
    }
    struct stat info {};
    Read result = Read::Read;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = QStringLiteral("it is not a regular file");
        result = Read::Unreadable;
    } else if (info.st_size > kLargestQtTranslation) {
        why = QStringLiteral("it is far too large for a translation");
        result = Read::Unreadable;
    } else {
        bytes.resize(qsizetype(info.st_size));
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, std::size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            done += n;
        }
        if (done != bytes.size()) {
            why = QStringLiteral("it could not be read whole");
            result = Read::Unreadable;
        }
    }
    ::close(fd);
    return result;
}

void Warn(const QString& programName, const QString& path, const QString& why) {
    std::fprintf(stderr, "%s: %s is damaged (%s); Qt's own texts stay in English\n",
                 qPrintable(programName), qPrintable(path), qPrintable(why));
}

// Qt's own texts in the language (or its fallbacks), from a checked copy of Qt's file.
void InstallQtTranslation(const QString& programName, const QString& folder,
                          const QString& language) {
    for (const QString& name : Fallbacks(language)) {
        const QString path = folder + QLatin1String("/qtbase_") + name + QLatin1String(".qm");
        QByteArray bytes;
        QString why;
        const Read read = ReadRegularFile(path, bytes, why);
        if (read == Read::Absent) {
            continue;
        }
        if (read == Read::Read) {
            why = QString::fromStdString(
                TranslationProblem(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   std::size_t(bytes.size())));
        }
        if (!why.isEmpty()) {
            Warn(programName, path, why);
            return;
        }
        auto* qt = new CheckedTranslator(std::move(bytes), QCoreApplication::instance());
        if (!qt->Load()) {
            delete qt;
            Warn(programName, path, QStringLiteral("Qt does not take it"));
            return;
        }
        QCoreApplication::installTranslator(qt);
        return;
    }
}

} // namespace

QString InstallTranslations(const QString& programName, const QStringList& uiLanguages,
                            const QString& qtFolder) {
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
            if (own == nullptr) {
                continue;
            }
            // Compiled in: the bytes stay where they are for the whole run.
            auto* translator = new QTranslator(QCoreApplication::instance());
            if (!translator->load(own->Data(), int(own->Size())) || translator->isEmpty()) {
                delete translator;
                continue;
            }
            QCoreApplication::installTranslator(translator);
            InstallQtTranslation(programName, qtFolder, language);
            return name;
        }
    }
    return {};
}

QString InstallUserTranslations(const QString& programName) {
    return InstallTranslations(programName, QLocale::system().uiLanguages(),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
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

#include "Translations.moc"
