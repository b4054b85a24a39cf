#include "platform/application/DisplayCheck.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace datora {

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// ":N" or ":N.S" names a local server whose socket lives in /tmp/.X11-unix.
bool LocalXServerMissing(const std::string& display) {
    if (display.empty() || display.front() != ':') {
        return false; // a remote or unusual display: let Qt try it
    }
    std::string_view number(display);
    number.remove_prefix(1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    std::error_code ec;
    return !std::filesystem::exists("/tmp/.X11-unix/X" + std::string(number), ec);
}

} // namespace

std::string DisplayProblem(const char* programName) {
    const std::string hint =
        std::string("; to run without a screen, use: xvfb-run -a ") + programName;
    if (!Env("QT_QPA_PLATFORM").empty() || !Env("WAYLAND_DISPLAY").empty()) {
        return {};
    }
    const std::string display = Env("DISPLAY");
    if (display.empty()) {
        return "no display found (DISPLAY is not set)" + hint;
    }
    if (LocalXServerMissing(display)) {
        return "no X server answers on display " + display + hint;
    }
    return {};
}

} // namespace datora
