#include "platform/application/SystemLocaleWatcher.h"

#include "platform/application/SystemLocaleSource.h"
#include "platform/core/ExceptionGuard.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

namespace datora {

namespace {

// As many links as the kernel follows in one path; a loop of links ends there.
constexpr int kMaxLinks = 40;

// Where a change of the configuration can show: the folder of every name on the way from a
// configured path to the file it finally names (a link pointed elsewhere, or replaced, changes
// its folder), and that file itself (an edit in place changes only the file).
QStringList PathsToWatch(const QStringList& configFiles) {
    QStringList paths;
    const auto add = [&paths](const QString& path) {
        if (!paths.contains(path)) {
            paths << path;
        }
    };
    for (const QString& file : configFiles) {
        QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
        for (int links = 0;; ++links) {
            add(QFileInfo(path).absolutePath());
            // One level at a time, so that each link's folder is watched; empty when no link.
            const QString target = links < kMaxLinks ? QFileInfo(path).symLinkTarget() : QString();
            if (target.isEmpty()) {
                add(path);
                break;
            }
            path = target;
        }
    }
    return paths;
}

} // namespace

SystemLocaleWatcher::SystemLocaleWatcher(QStringList configFiles, QString loadedName,
                                         std::function<void(const QString& name)> onChange,
                                         QObject* parent)
    : QObject(parent), configFiles_(std::move(configFiles)), onChange_(std::move(onChange)),
      lastName_(std::move(loadedName)) {
    Rewatch();
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { Check(); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { Check(); });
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
    QStringList present;
    for (const QString& path : PathsToWatch(configFiles_)) {
        if (QFileInfo::exists(path)) {
            present << path;
        }
    }
    if (!present.isEmpty()) {
        watcher_.addPaths(present);
    }
}

void SystemLocaleWatcher::Check() {
    Rewatch();
    const QString name = SystemLocaleSource::ConfiguredName(configFiles_);
    if (name == lastName_) {
        return; // another file of the folder, or a write that changed nothing we read
    }
    lastName_ = name;
    if (onChange_) {
        Guarded([this, &name] { onChange_(name); });
    }
}

} // namespace datora
