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
// generate /etc point links at new targets), and calls onChange with the new name whenever
// the configured locale name changes. The change is measured against the name the program
// loaded; the reload onChange makes takes the name the watcher read rather than reading the
// files once more.
class SystemLocaleWatcher : public QObject {
    Q_OBJECT

public:
    SystemLocaleWatcher(QStringList configFiles, QString loadedName,
                        std::function<void(const QString& name)> onChange,
                        QObject* parent = nullptr);

private:
    void Rewatch();
    void Check();

    QStringList configFiles_;
    std::function<void(const QString&)> onChange_;
    QFileSystemWatcher watcher_;
    QString lastName_;
};

} // namespace datora
