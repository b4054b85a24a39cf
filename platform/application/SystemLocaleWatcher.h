#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace datora {

// Linux has no settings-change broadcast; a change of the system's locale configuration
// stands for it. Watches the configuration files and their folders (editors replace a file
// rather than write it, and a file may be created later), following symbolic links to the
// file they finally name and watching the folder of every link on the way (systems that
// generate /etc point links at new targets), and calls onChange whenever the configured
// locale name changes. The change is measured against what the program loaded
// last, and announced to the sources of the same files first, so that the reload onChange
// makes takes the watcher's reading rather than reading the files once more.
class SystemLocaleWatcher : public QObject {
    Q_OBJECT

public:
    SystemLocaleWatcher(QStringList configFiles, std::function<void()> onChange,
                        QObject* parent = nullptr);

private:
    void Rewatch();
    void Check();

    QStringList configFiles_;
    std::function<void()> onChange_;
    QFileSystemWatcher watcher_;
    QString lastName_;
};

} // namespace datora
