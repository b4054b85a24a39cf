// Two answers for one environment, for e2e_display_qt.sh: "check" prints what the program's
// display check decides (fails, xcb, or default for Qt's own choice); "qt" starts Qt with no
// check before it and prints the platform it ends on, or dies in Qt's own abort when no
// platform can be initialised. Qt's options (-platform, -display) follow the mode.

#include "platform/application/DisplayCheck.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: display_verdict check|qt [Qt options]\n", stderr);
        return 2;
    }
    const bool qt = std::strcmp(argv[1], "qt") == 0;
    // The mode leaves the arguments; the program's name takes its place.
    argv[1] = argv[0];
    ++argv;
    --argc;
    if (!qt) {
        const datora::DisplayChoice choice = datora::CheckDisplay(argc, argv, "datora");
        const std::string verdict = !choice.problem.empty()   ? "fails"
                                    : choice.platform.empty() ? "default"
                                                              : choice.platform;
        std::printf("%s\n", verdict.c_str());
        return 0;
    }
    QGuiApplication app(argc, argv);
    std::printf("%s\n", qPrintable(QGuiApplication::platformName()));
    std::fflush(stdout);
    // Not through Qt's shutdown: Qt 6.4's Wayland plugin can hang on its way out.
    ::_exit(0);
}
