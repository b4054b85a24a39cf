#pragma once

#include "platform/application/DisplayProbe.h"

#include <functional>
#include <optional>
#include <string>

namespace datora {

// What the display check found before QApplication exists, so that a display that does not
// answer gives one clear line instead of a platform-plugin abort.
struct DisplayChoice {
    // Empty when a display answers; otherwise one line saying why none does.
    std::string problem;
    // The Qt platform to use when Qt would try a Wayland compositor first that does not
    // answer while the X display does; empty to leave the choice to Qt.
    std::string platform;
};

// What decides which display Qt connects to: Qt's -platform and -display arguments and the
// environment. An unset variable and one set to the empty string differ where Qt or
// libwayland tell them apart.
struct DisplayEnvironment {
    std::string platformArgument;           // -platform
    std::string displayArgument;            // -display
    std::string qpaPlatform;                // QT_QPA_PLATFORM
    std::string display;                    // DISPLAY
    std::optional<std::string> waylandName; // WAYLAND_DISPLAY
    bool waylandSocket = false;             // WAYLAND_SOCKET: a connection handed over
    std::string runtimeDir;                 // XDG_RUNTIME_DIR
    std::string sessionType;                // XDG_SESSION_TYPE

    static DisplayEnvironment OfProcess(int argc, char** argv);
};

// How a display is asked; the real ones connect, tests give their own answers.
struct DisplayProbes {
    std::function<DisplayAnswer(const std::string& xName)> askX;
    std::function<DisplayAnswer(const std::string& socketPath)> askWayland;
};

// Asks the displays Qt would try, in Qt's order, and decides. That order is a copy of what Qt
// does; the e2e_display_qt test holds it against the installed Qt.
DisplayChoice ChooseDisplay(const DisplayEnvironment& environment, const DisplayProbes& probes,
                            const char* programName);

// ChooseDisplay for this process, connecting to each display and closing again.
DisplayChoice CheckDisplay(int argc, char** argv, const char* programName);

} // namespace datora
