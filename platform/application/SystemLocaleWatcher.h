#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

namespace datora {

// Linux has no settings-change broadcast; a change of the system's locale configuration
// stands for it. Watches the configuration files and their folders (editors replace a file
// rather than write it, and a file may be created later), following symbolic links to the
// file they finally name and watching the folder of every link on the way (systems that
// generate /etc point links at new targets), and calls onChange with the new name whenever
// the configured locale name changes. The change is measured against the name the program
// loaded.
//
// Idle means idle: a change in a watched folder counts only when it concerns a name on the
// way to a configuration file, only a regular file is watched itself (never a device or a
// pipe a link may name), the files are read again only after such a change, and a file that
// cannot be watched is reported once (in the datora.locale logging category, before Qt's
// watcher is asked, for a file the program may not read), not again while it stays as it is.
class SystemLocaleWatcher : public QObject {
    Q_OBJECT

public:
    SystemLocaleWatcher(QStringList configFiles, QString loadedName,
                        std::function<void(const QString& name)> onChange,
                        QObject* parent = nullptr);

    // What a name on the way to a configuration file was when last looked at.
    struct Identity {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        quint32 mode = 0;
        quint32 owner = 0;
        quint32 group = 0;
        // Of the file a path ends at only: a folder's own times change with every entry.
        qint64 size = 0;
        qint64 modified = 0; // seconds, then nanoseconds within the second
        qint64 modifiedNanoseconds = 0;
        qint64 changed = 0;
        qint64 changedNanoseconds = 0;

        bool operator==(const Identity&) const = default;
    };

private:
    void Changed(bool fileItself);
    void Rewatch();
    void Reread();

    QStringList configFiles_;
    std::function<void(const QString&)> onChange_;
    QFileSystemWatcher watcher_;
    QString lastName_;
    std::map<QString, Identity> names_;       // every name on the way, as last looked at
    std::map<QString, Identity> unwatchable_; // paths a watch failed on, as they were then
};

} // namespace datora
