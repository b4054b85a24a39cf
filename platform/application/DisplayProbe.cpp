#include "platform/application/DisplayProbe.h"

#include "platform/core/SharedLibrary.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace datora {

namespace {

// A stream socket connected to the address, closed again; true when something listens.
bool Connects(int family, const sockaddr* address, socklen_t length) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const bool connected = ::connect(fd, address, length) == 0;
    ::close(fd);
    return connected;
}

// A Unix socket by path; with abstract set, the same name in the abstract namespace.
bool UnixSocketConnects(const std::string& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.empty() || path.size() + offset >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                               path.size() + (abstract ? 0 : 1));
    return Connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length);
}

bool TcpConnects(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return false;
    }
    bool connected = false;
    for (const addrinfo* a = found; a != nullptr && !connected; a = a->ai_next) {
        connected = Connects(a->ai_family, a->ai_addr, a->ai_addrlen);
    }
    ::freeaddrinfo(found);
    return connected;
}

// Whether an X server listens where the display name points, whatever it then says to us:
// libxcb reports a server that is not there and one that turned us away alike.
bool XServerListens(const std::string& host, int number) {
    if (host.empty() || host == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        return UnixSocketConnects(path, true) || UnixSocketConnects(path, false);
    }
    return TcpConnects(host, 6000 + number);
}

// libxcb writes the reason a server gives for turning a client away to standard error. While
// one of these lives, standard error goes to a pipe instead, so that the reason becomes part
// of our own line. Only used before any other thread exists.
class StderrCapture {
public:
    StderrCapture() {
        if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
            pipe_[0] = pipe_[1] = -1;
            return;
        }
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        if (saved_ < 0 || ::dup2(pipe_[1], STDERR_FILENO) < 0) {
            Restore();
        }
    }
    ~StderrCapture() {
        Restore();
        for (int& fd : pipe_) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // What was written since, on one line; standard error is its own again.
    std::string Finish() {
        Restore();
        std::string text;
        if (pipe_[0] < 0) {
            return text;
        }
        char buffer[512];
        ssize_t n = 0;
        while ((n = ::read(pipe_[0], buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        for (char& c : text) {
            if (c == '\n' || c == '\r' || c == '\t') {
                c = ' ';
            }
        }
        const std::size_t end = text.find_last_not_of(' ');
        text.erase(end == std::string::npos ? 0 : end + 1);
        return text;
    }

private:
    void Restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }

    int pipe_[2] = {-1, -1};
    int saved_ = -1;
};

// The libxcb functions the question needs, from the library Qt's xcb plugin loads too.
struct Xcb {
    decltype(xcb_parse_display)* parseDisplay;
    decltype(xcb_connect)* connect;
    decltype(xcb_connection_has_error)* connectionHasError;
    decltype(xcb_disconnect)* disconnect;

    bool Loaded() const {
        return parseDisplay != nullptr && connect != nullptr && connectionHasError != nullptr &&
               disconnect != nullptr;
    }
};

Xcb LoadXcb() {
    constexpr const char* kLibrary = "libxcb.so.1";
    return {
        SharedFunction<decltype(xcb_parse_display)>(kLibrary, "xcb_parse_display"),
        SharedFunction<decltype(xcb_connect)>(kLibrary, "xcb_connect"),
        SharedFunction<decltype(xcb_connection_has_error)>(kLibrary, "xcb_connection_has_error"),
        SharedFunction<decltype(xcb_disconnect)>(kLibrary, "xcb_disconnect")};
}

} // namespace

DisplayAnswer AskXDisplay(const std::string& name) {
    if (name.empty()) {
        return {DisplayAnswer::Missing, "DISPLAY is not set"};
    }
    const Xcb xcb = LoadXcb();
    if (!xcb.Loaded()) {
        // Without libxcb Qt's xcb plugin does not load either, and says so itself.
        return {};
    }
    char* host = nullptr;
    int number = 0;
    int screen = 0;
    if (xcb.parseDisplay(name.c_str(), &host, &number, &screen) == 0) {
        return {DisplayAnswer::BadName, "DISPLAY=" + name + " is not a display name"};
    }
    const std::string hostName = host ? host : "";
    std::free(host);

    StderrCapture capture;
    // With somewhere to put the screen number, libxcb also checks that the screen exists.
    int connectedScreen = 0;
    xcb_connection_t* connection = xcb.connect(name.c_str(), &connectedScreen);
    const int error = xcb.connectionHasError(connection);
    xcb.disconnect(connection);
    const std::string reason = capture.Finish();
    switch (error) {
    case 0:
        return {};
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return {DisplayAnswer::NoScreen,
                "the X server on display " + name + " has no screen " + std::to_string(screen)};
    case XCB_CONN_CLOSED_PARSE_ERR:
        return {DisplayAnswer::BadName, "DISPLAY=" + name + " is not a display name"};
    default:
        break;
    }
    if (!reason.empty() || XServerListens(hostName, number)) {
        return {DisplayAnswer::Refused,
                "the X server on display " + name + " refused the connection (" +
                    (reason.empty() ? "no valid authorization" : reason) + "; see XAUTHORITY)"};
    }
    return {DisplayAnswer::Missing, "no X server answers on display " + name};
}

DisplayAnswer AskWaylandSocket(const std::string& path) {
    if (!UnixSocketConnects(path, false)) {
        return {DisplayAnswer::Missing, "no Wayland compositor answers on " + path};
    }
    return {};
}

} // namespace datora
