#include "app/CommandLine.h"

#include "platform/application/Translations.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace datora {

namespace {

//: The answer to datora --help, printed in a terminal: keep every line under 80 columns and
//: the option names (-h, --help, -v, --version, -platform NAME, -display DISPLAY) and
//: "datora(1)" as they are.
constexpr const char* kHelpText = QT_TRANSLATE_NOOP(
    "CommandLine",
    "Usage: datora [QT-OPTION...]\n"
    "       datora --help | --version\n"
    "\n"
    "A small month calendar for the desktop: one window shows a month at a time,\n"
    "buttons step it by month and by year, and the window caption shows the selected\n"
    "date in the long date format of the system's locale.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this text and exit\n"
    "  -v, --version  print the version and exit\n"
    "\n"
    "Every other argument goes to Qt, which takes its standard options, such as\n"
    "-platform NAME and -display DISPLAY. The keys are listed in datora(1).\n");

int Print(const char* text) {
    // A failed write (a full disk, a closed pipe) is an error, not an answer.
    const bool written = std::fputs(text, stdout) >= 0;
    return (std::fflush(stdout) == 0 && written) ? 0 : 1;
}

} // namespace

std::optional<int> AnswerCommandLine(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-platform, -reverse): read as letters, -reverse
    // would hold a "v".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version(QStringList{"v", "version"});
    parser.addOption(help);
    parser.addOption(version);
    // Unknown options are Qt's to take or ignore, so a parse "error" is no error here.
    parser.parse(arguments);
    if (parser.isSet(help)) {
        // The user's language, as the windows have it; no display is needed for that.
        int count = argc;
        const QCoreApplication app(count, argv);
        InstallUserTranslations(QStringLiteral("datora"));
        return Print(
            QCoreApplication::translate("CommandLine", kHelpText).toLocal8Bit().constData());
    }
    if (parser.isSet(version)) {
        return Print("datora " DATORA_VERSION "\n");
    }
    return std::nullopt;
}

} // namespace datora
