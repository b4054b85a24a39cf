#pragma once

#include <QByteArray>
#include <QStringList>
#include <functional>

namespace datora {

// Reads one environment variable; an empty result stands for "not set".
using EnvironmentReader = std::function<QByteArray(const char* name)>;

// The user's languages for the program's texts, in the order gettext tries them: the
// entries of LANGUAGE (a colon-separated list), then the messages locale itself (LC_ALL,
// else LC_MESSAGES, else LANG), each without its codeset and modifier ("de_DE"). When the
// messages locale is C or POSIX (or none is set), LANGUAGE is ignored and the list is {"C"}:
// that is how a user or a script asks for the untranslated texts.
QStringList UserLanguages(const EnvironmentReader& environment);

// The same, read from the process's environment.
QStringList UserLanguages();

} // namespace datora
