#include "platform/application/DisplayCheck.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace datora {

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The value of one of Qt's own options ("-platform xcb", also with two dashes), or empty.
std::string QtOption(int argc, char** argv, std::string_view option) {
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view arg(argv[i]);
        if (arg.starts_with("--")) {
            arg.remove_prefix(1);
        }
        if (arg == option) {
            return argv[i + 1];
        }
    }
    return {};
}

std::vector<std::string> Split(const std::string& list, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(separator, start), list.size());
        parts.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

class Asker {
public:
    Asker(const DisplayEnvironment& environment, const DisplayProbes& probes)
        : env_(environment), probes_(probes) {}

    DisplayAnswer X() const {
        return probes_.askX(env_.displayArgument.empty() ? env_.display : env_.displayArgument);
    }

    // libwayland's rule: the handed-over connection first, then WAYLAND_DISPLAY (wayland-0
    // when unset) as an absolute path or a name in XDG_RUNTIME_DIR.
    DisplayAnswer Wayland() const {
        if (env_.waylandSocket) {
            return {};
        }
        const std::string name = env_.waylandName.value_or("wayland-0");
        if (name.empty()) {
            return {DisplayAnswer::Missing, "WAYLAND_DISPLAY is empty"};
        }
        if (name.front() == '/') {
            return probes_.askWayland(name);
        }
        if (env_.runtimeDir.empty()) {
            return {DisplayAnswer::Missing, "no Wayland compositor can be reached at " + name +
                                                " (XDG_RUNTIME_DIR is empty or not set)"};
        }
        return probes_.askWayland(env_.runtimeDir + "/" + name);
    }

private:
    const DisplayEnvironment& env_;
    const DisplayProbes& probes_;
};

// One line for displays none of which answers; when nothing answers at all, with the way to
// run the program without a screen.
std::string ProblemLine(const std::vector<DisplayAnswer>& answers, const char* programName) {
    std::string line;
    bool allMissing = true;
    std::vector<std::string> said;
    for (const DisplayAnswer& answer : answers) {
        allMissing = allMissing && answer.kind == DisplayAnswer::Missing;
        if (std::find(said.begin(), said.end(), answer.text) != said.end()) {
            continue;
        }
        said.push_back(answer.text);
        line += (line.empty() ? "" : ", and ") + answer.text;
    }
    if (allMissing) {
        line += std::string("; to run without a screen, use: xvfb-run -a ") + programName;
    }
    return line;
}

} // namespace

DisplayEnvironment DisplayEnvironment::OfProcess(int argc, char** argv) {
    DisplayEnvironment env;
    env.platformArgument = QtOption(argc, argv, "-platform");
    env.displayArgument = QtOption(argc, argv, "-display");
    env.qpaPlatform = Env("QT_QPA_PLATFORM");
    env.display = Env("DISPLAY");
    if (const char* wayland = std::getenv("WAYLAND_DISPLAY")) {
        env.waylandName = wayland;
    }
    env.waylandSocket = std::getenv("WAYLAND_SOCKET") != nullptr;
    env.runtimeDir = Env("XDG_RUNTIME_DIR");
    env.sessionType = Env("XDG_SESSION_TYPE");
    return env;
}

DisplayChoice ChooseDisplay(const DisplayEnvironment& environment, const DisplayProbes& probes,
                            const char* programName) {
    const Asker ask(environment, probes);
    const std::string& platforms = !environment.platformArgument.empty()
                                       ? environment.platformArgument
                                       : environment.qpaPlatform;
    if (!platforms.empty()) {
        // Qt was told which platforms to try, in order: one of them must answer.
        std::vector<DisplayAnswer> answers;
        for (const std::string& entry : Split(platforms, ';')) {
            const std::string name = entry.substr(0, entry.find(':'));
            DisplayAnswer answer;
            if (name == "xcb") {
                answer = ask.X();
            } else if (name.starts_with("wayland")) {
                answer = ask.Wayland();
            } else {
                return {}; // another kind of platform (offscreen, vnc …) is Qt's to judge
            }
            if (answer.kind == DisplayAnswer::Answers) {
                return {};
            }
            answers.push_back(answer);
        }
        return {ProblemLine(answers, programName), {}};
    }

    // Without a choice made, Qt tries a Wayland compositor first when WAYLAND_DISPLAY is set
    // (even to nothing) or the session says it is a Wayland one, and then the X display.
    const bool waylandFirst =
        environment.waylandName.has_value() || environment.sessionType == "wayland";
    std::vector<DisplayAnswer> answers;
    if (waylandFirst) {
        const DisplayAnswer wayland = ask.Wayland();
        if (wayland.kind == DisplayAnswer::Answers) {
            return {};
        }
        answers.push_back(wayland);
    }
    const DisplayAnswer x = ask.X();
    if (x.kind == DisplayAnswer::Answers) {
        // Qt would first print how its Wayland connection failed.
        return {{}, waylandFirst ? "xcb" : ""};
    }
    if (!waylandFirst && environment.display.empty() && environment.displayArgument.empty()) {
        return {ProblemLine({{DisplayAnswer::Missing, "no display found (DISPLAY is not set)"}},
                            programName),
                {}};
    }
    answers.push_back(x);
    return {ProblemLine(answers, programName), {}};
}

DisplayChoice CheckDisplay(int argc, char** argv, const char* programName) {
    return ChooseDisplay(DisplayEnvironment::OfProcess(argc, argv), {AskXDisplay, AskWaylandSocket},
                         programName);
}

} // namespace datora
