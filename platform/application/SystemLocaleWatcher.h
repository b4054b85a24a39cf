#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace datora {

// Linux has no settings-change broadcast; a change of the system's locale configuration
// stands for it. Watches the configuration files and their folders (editors replace a file
// rather than write it, and a file may be created later) and calls onChange whenever the
// configured locale name changes.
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
