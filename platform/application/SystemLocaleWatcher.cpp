#include "platform/application/SystemLocaleWatcher.h"

#include "platform/application/SystemLocaleSource.h"
#include "platform/core/ExceptionGuard.h"

#include <QFileInfo>
#include <utility>

namespace datora {

SystemLocaleWatcher::SystemLocaleWatcher(QStringList configFiles, std::function<void()> onChange,
                                         QObject* parent)
    : QObject(parent), configFiles_(std::move(configFiles)), onChange_(std::move(onChange)),
      // What the program loaded last is what a change is measured against.
      lastName_(SystemLocaleSource::LastConfiguredName(configFiles_)) {
    Rewatch();
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { Check(); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { Check(); });
}

void SystemLocaleWatcher::Rewatch() {
    // A replaced or deleted file drops out of the watch; adding a watched path again is
    // harmless, so everything present is simply added each time.
    const QStringList watched = watcher_.files() + watcher_.directories();
    for (const QString& file : configFiles_) {
        const QFileInfo info(file);
        for (const QString& path : {info.absolutePath(), info.absoluteFilePath()}) {
            if (!watched.contains(path) && QFileInfo::exists(path)) {
                watcher_.addPath(path);
            }
        }
    }
}

void SystemLocaleWatcher::Check() {
    Rewatch();
    const QString name = SystemLocaleSource::ConfiguredName(configFiles_);
    if (name == lastName_) {
        return; // another file of the folder, or a write that changed nothing we read
    }
    lastName_ = name;
    SystemLocaleSource::AnnounceChange(configFiles_, name);
    if (onChange_) {
        Guarded(onChange_);
    }
}

} // namespace datora
