#include "platform/application/SystemLocaleWatcher.h"

#include "platform/application/SystemLocaleSource.h"
#include "platform/core/ExceptionGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace datora {

namespace {

Q_LOGGING_CATEGORY(lcLocale, "datora.locale")

// As many links as the kernel follows in one path; a loop of links ends there.
constexpr int kMaxLinks = 40;

enum class Role {
    Folder, // holds a name on the way: its entries come, go and get renamed
    Link,   // a link on the way
    End,    // where the way ends: the file read, or what stands in its place
};

struct Name {
    QString path;
    Role role;
};

// Every name on the way from each configured path to the file it finally names, with the
// folder of each: a link pointed elsewhere, or replaced, changes its folder, and an edit in
// place changes only the file.
std::vector<Name> NamesOnTheWay(const QStringList& configFiles) {
    std::vector<Name> names;
    const auto add = [&names](const QString& path, Role role) {
        for (const Name& name : names) {
            if (name.path == path) {
                return;
            }
        }
        names.push_back({path, role});
    };
    for (const QString& file : configFiles) {
        QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
        for (int links = 0;; ++links) {
            add(QFileInfo(path).absolutePath(), Role::Folder);
            // One level at a time, so that each link's folder is watched; empty when no link.
            const QString target = links < kMaxLinks ? QFileInfo(path).symLinkTarget() : QString();
            if (target.isEmpty()) {
                add(path, Role::End);
                break;
            }
            add(path, Role::Link);
            path = target;
        }
    }
    return names;
}

// A folder is taken where it leads (a folder may be a link to one); a link or an end as it is.
SystemLocaleWatcher::Identity IdentityOf(const Name& name) {
    const QByteArray path = QFile::encodeName(name.path);
    struct stat info {};
    const int found = name.role == Role::Folder ? ::stat(path.constData(), &info)
                                                : ::lstat(path.constData(), &info);
    SystemLocaleWatcher::Identity identity;
    if (found != 0) {
        return identity;
    }
    identity.exists = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.mode = info.st_mode;
    identity.owner = info.st_uid;
    identity.group = info.st_gid;
    if (name.role == Role::End && !S_ISDIR(info.st_mode)) {
        identity.size = info.st_size;
        // Apart: a time in nanoseconds overflows 64 bits after the year 2262.
        identity.modified = info.st_mtim.tv_sec;
        identity.modifiedNanoseconds = info.st_mtim.tv_nsec;
        identity.changed = info.st_ctim.tv_sec;
        identity.changedNanoseconds = info.st_ctim.tv_nsec;
    }
    return identity;
}

// Whether a watch there tells of a change of the configuration: a folder, and a regular file
// where a way ends. A device, a pipe or a socket changes with every write to it and is no
// configuration anyway; its folder tells when it is replaced.
bool Watchable(const Name& name, const SystemLocaleWatcher::Identity& identity) {
    if (!identity.exists) {
        return false;
    }
    switch (name.role) {
    case Role::Folder:
        return S_ISDIR(identity.mode);
    case Role::End:
        return S_ISREG(identity.mode);
    case Role::Link:
        return false;
    }
    return false;
}

// A watch that failed is not tried again while the path stays the same file with the same
// owner and permissions, which decide whether it can be watched.
bool SameFile(const SystemLocaleWatcher::Identity& a, const SystemLocaleWatcher::Identity& b) {
    return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.mode == b.mode &&
           a.owner == b.owner && a.group == b.group;
}

} // namespace

SystemLocaleWatcher::SystemLocaleWatcher(QStringList configFiles, QString loadedName,
                                         std::function<void(const QString& name)> onChange,
                                         QObject* parent)
    : QObject(parent), configFiles_(std::move(configFiles)), onChange_(std::move(onChange)),
      lastName_(std::move(loadedName)) {
    Rewatch();
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { Changed(true); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { Changed(false); });
}

void SystemLocaleWatcher::Changed(bool fileItself) {
    std::map<QString, Identity> now;
    for (const Name& name : NamesOnTheWay(configFiles_)) {
        now[name.path] = IdentityOf(name);
    }
    if (now != names_) {
        Rewatch();
    } else if (!fileItself) {
        return; // another entry of the folder
    }
    // The watched file itself changed (written, its permissions set) or something on the way
    // did: the configuration is read again.
    Reread();
}

void SystemLocaleWatcher::Rewatch() {
    // A watch follows the file it was set on, not the name: after a rename over the file, a
    // link pointed elsewhere or replaced, the old file can live on (under a hard link, or as
    // the old target) and keep the watch while the name means another file. So every watch
    // is dropped and what the names lead to now is watched afresh; the files are read after
    // this, so a change in between is not missed.
    if (const QStringList watched = watcher_.files() + watcher_.directories(); !watched.isEmpty()) {
        watcher_.removePaths(watched);
    }
    names_.clear();
    std::map<QString, Identity> unwatchable;
    QStringList paths;
    for (const Name& name : NamesOnTheWay(configFiles_)) {
        const Identity identity = IdentityOf(name);
        names_[name.path] = identity;
        if (!Watchable(name, identity)) {
            continue;
        }
        const auto failed = unwatchable_.find(name.path);
        if (failed != unwatchable_.end() && SameFile(failed->second, identity)) {
            unwatchable[name.path] = identity; // reported when it first failed
            continue;
        }
        // A watch needs read access. Asked here, with the rights the program has now, so that
        // an unreadable file is reported once in the program's own words; Qt's watcher is never
        // asked to try.
        if (::faccessat(AT_FDCWD, QFile::encodeName(name.path).constData(), R_OK, AT_EACCESS) !=
            0) {
            qCWarning(lcLocale, "cannot watch %s: %s", qUtf8Printable(name.path),
                      std::strerror(errno));
            unwatchable[name.path] = identity;
            continue;
        }
        paths << name.path;
    }
    if (!paths.isEmpty()) {
        for (const QString& path : watcher_.addPaths(paths)) {
            unwatchable[path] = names_[path];
        }
    }
    unwatchable_ = std::move(unwatchable);
}

void SystemLocaleWatcher::Reread() {
    const QString name = SystemLocaleSource::ConfiguredName(configFiles_);
    if (name == lastName_) {
        return; // a write that changed nothing we read
    }
    lastName_ = name;
    if (onChange_) {
        Guarded([this, &name] { onChange_(name); });
    }
}

} // namespace datora
