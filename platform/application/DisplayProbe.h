#pragma once

#include <string>

namespace datora {

// What a display said when asked the way Qt's platform plugins will ask it.
struct DisplayAnswer {
    enum Kind {
        Answers,  // it accepted a connection
        Missing,  // nothing answers there (or nothing is named)
        Refused,  // a server answers but turned the connection away
        Silent,   // something accepts connections there but does not answer them
        NoScreen, // the X server has no screen of that number
        BadName,  // the name is not a display name at all
    };
    Kind kind = Answers;
    // Empty when the display answers; otherwise why not, as the end of a sentence.
    std::string text;
};

// How long a display may take to answer before it counts as one that does not: Qt itself
// would wait for ever.
inline constexpr int kAnswerSeconds = 4;

// Connects to the X display of that name (the DISPLAY form: ":0", "host:1.0") with libxcb,
// as Qt's xcb plugin will, and closes again. A server is first greeted on a connection of
// our own, so that one that accepts and never answers (a stopped server, a socket held by
// something else) is given up after kAnswerSeconds.
DisplayAnswer AskXDisplay(const std::string& name);

// Connects to the Wayland compositor's socket at that path, asks it for one round trip and
// closes again; one that does not answer within kAnswerSeconds is given up.
DisplayAnswer AskWaylandSocket(const std::string& path);

} // namespace datora
