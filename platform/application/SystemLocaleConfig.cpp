#include "platform/application/SystemLocaleConfig.h"

#include <QByteArray>
#include <QFile>
#include <QScopeGuard>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace datora {

namespace {

// A configuration file is a few lines; anything larger is not one.
constexpr qsizetype kMaxConfigSize = qsizetype{64} * 1024;

enum class ConfigFile {
    Absent,   // no such file (a folder, a loop of links): the next one of the list is asked
    Unusable, // present but not a configuration: there is none
    Read,
};

// Reads a configuration file without ever waiting. Only a regular file of at most
// kMaxConfigSize bytes is read: a named pipe or a device may block an open or a read for
// good, and opening a device or a pipe can have effects of its own (a pipe's writer gets
// released), so those are not even opened. The open does not wait either, and fstat confirms
// that what was opened is still a regular file.
ConfigFile ReadConfigFile(const QString& path, QByteArray& text) {
    const QByteArray name = QFile::encodeName(path);
    // Nothing there, or a loop of links, is no file of that name; nor is a folder (kind), as
    // for the system's own tools that read these files.
    const auto absence = [] {
        return errno == ENOENT || errno == ENOTDIR || errno == ELOOP ? ConfigFile::Absent
                                                                     : ConfigFile::Unusable;
    };
    // What the file's kind makes of it, asked of the name and again of what was opened; Read
    // for one to read.
    const auto kind = [](const struct stat& info) {
        if (S_ISDIR(info.st_mode)) {
            return ConfigFile::Absent;
        }
        return S_ISREG(info.st_mode) && info.st_size <= kMaxConfigSize ? ConfigFile::Read
                                                                       : ConfigFile::Unusable;
    };
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        return absence();
    }
    if (const ConfigFile found = kind(info); found != ConfigFile::Read) {
        return found;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return absence();
    }
    const auto closer = qScopeGuard([fd] { ::close(fd); });
    if (::fstat(fd, &info) != 0) {
        return ConfigFile::Unusable;
    }
    if (const ConfigFile opened = kind(info); opened != ConfigFile::Read) {
        return opened;
    }
    // One byte more than allowed tells a file that has grown since fstat.
    text.resize(kMaxConfigSize + 1);
    qsizetype size = 0;
    while (size < text.size()) {
        const ssize_t got = ::read(fd, text.data() + size, static_cast<size_t>(text.size() - size));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return ConfigFile::Unusable;
        }
        if (got == 0) {
            break;
        }
        size += got;
    }
    if (size > kMaxConfigSize) {
        return ConfigFile::Unusable;
    }
    text.truncate(size);
    return ConfigFile::Read;
}

// Reads KEY=value lines as a shell would assign them, without running anything: blanks
// around the line, comments, an optional "export", and a value in single or double quotes
// are understood; any other line is ignored. A later assignment wins.
struct LocaleConfig {
    QString lang;
    QString lcTime;
};

QString UnquotedValue(QString value) {
    value = value.trimmed();
    if (value.isEmpty()) {
        return value;
    }
    const QChar first = value.front();
    if (first == u'"' || first == u'\'') {
        const qsizetype close = value.indexOf(first, 1);
        if (close < 0) {
            return {}; // an unterminated quote is no assignment
        }
        return value.mid(1, close - 1);
    }
    const qsizetype comment = value.indexOf(u'#');
    if (comment >= 0) {
        value.truncate(comment);
    }
    return value.trimmed();
}

LocaleConfig ParseConfig(const QString& text) {
    LocaleConfig config;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        if (line.startsWith(u"export ")) {
            line = line.mid(7).trimmed();
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) {
            continue;
        }
        const QString key = line.left(eq).trimmed();
        if (key == u"LANG") {
            config.lang = UnquotedValue(line.mid(eq + 1));
        } else if (key == u"LC_TIME") {
            config.lcTime = UnquotedValue(line.mid(eq + 1));
        }
    }
    return config;
}

} // namespace

QString ReadConfiguredLocaleName(const QStringList& configFiles) {
    QByteArray text;
    for (const QString& path : configFiles) {
        switch (ReadConfigFile(path, text)) {
        case ConfigFile::Absent:
            continue;
        case ConfigFile::Unusable:
            return {};
        case ConfigFile::Read: {
            // The first file present decides, even when it names no locale.
            const LocaleConfig config = ParseConfig(QString::fromUtf8(text));
            // An empty LC_TIME is unset, as in the environment.
            return config.lcTime.isEmpty() ? config.lang : config.lcTime;
        }
        }
    }
    return {};
}

} // namespace datora
