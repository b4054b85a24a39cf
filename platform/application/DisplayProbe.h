#pragma once

#include <string>

namespace datora {

// What a display said when asked the way Qt's platform plugins will ask it.
struct DisplayAnswer {
    enum Kind {
        Answers,  // it accepted a connection
        Missing,  // nothing answers there (or nothing is named)
        Refused,  // a server answers but turned the connection away
        NoScreen, // the X server has no screen of that number
        BadName,  // the name is not a display name at all
    };
    Kind kind = Answers;
    // Empty when the display answers; otherwise why not, as the end of a sentence.
    std::string text;
};

// Connects to the X display of that name (the DISPLAY form: ":0", "host:1.0") with libxcb,
// as Qt's xcb plugin will, and closes again.
DisplayAnswer AskXDisplay(const std::string& name);

// Connects to the Wayland compositor's socket at that path and closes again.
DisplayAnswer AskWaylandSocket(const std::string& path);

} // namespace datora
