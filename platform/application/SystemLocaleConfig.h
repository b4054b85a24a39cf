#pragma once

#include <QString>
#include <QStringList>

namespace datora {

// The system's locale configuration: KEY=value lines as a shell would assign them, read
// without running anything. The first of the given files that is present is the
// configuration; a folder or a loop of links in a file's place counts as no file. Only a
// regular file of at most 64 KiB is one, and a file of any other kind, or one that cannot be
// read, stands for no configuration. Reading never waits: a named pipe
// or a device in the file's place is not even opened.
//
// Returns the configured locale name as written (LC_TIME, else LANG); empty when there is
// none.
QString ReadConfiguredLocaleName(const QStringList& configFiles);

} // namespace datora
