#pragma once

#include <QtGlobal>
#include <string>
#include <vector>

namespace datora {

// Qt's scale variables (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, QT_FONT_DPI) are read by Qt
// without a bound: 0, nan, inf or 1e9 leave it with no window and a process that runs for
// ever. Each one set to a value outside what a screen can use is removed from the
// environment before Qt reads it, so that Qt's default (no extra scaling) applies; returns
// one line for each, naming the variable and its value. Call before QApplication exists.
std::vector<std::string> DropUnusableScaleVariables();

// While one lives, a platform Qt cannot start (QT_QPA_PLATFORM=garbage, -platform eglfs on a
// machine without one) ends the process with one line that names where the platform was
// chosen and what Qt has, and exit code 1, instead of Qt's lines and an abort. Qt's other
// messages meanwhile are held back and passed on when it goes. Lives while the QApplication
// is constructed, on the only thread.
class PlatformStartGuard {
public:
    PlatformStartGuard(int argc, char** argv, const char* programName);
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

private:
    QtMessageHandler previous_;
};

// A value from the environment as one line can show it: control characters as '?', long ones
// cut short.
std::string ShownValue(const std::string& value);

} // namespace datora
