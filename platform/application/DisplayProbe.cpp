#include "platform/application/DisplayProbe.h"

#include "platform/core/SharedLibrary.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>

namespace datora {

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Waits for the events on fd until the deadline; 0 when it passed first.
short WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd wanted{fd, events, 0};
        const int n = ::poll(&wanted, 1, MillisecondsLeft(deadline));
        if (n > 0) {
            return wanted.revents;
        }
        if (n == 0 || errno != EINTR) {
            return 0;
        }
    }
}

class Socket {
public:
    Socket() = default;
    ~Socket() { Close(); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int Fd() const { return fd_; }
    void Take(int fd) {
        Close();
        fd_ = fd;
    }
    int Release() { return std::exchange(fd_, -1); }
    void Close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_ = -1;
};

// Whether anything could be reached at an address before the deadline.
enum class Reach {
    Nothing,   // no one listens there
    Silent,    // someone listens but does not take the connection
    Connected, // connected
};

Reach Stronger(Reach a, Reach b) {
    return int(a) > int(b) ? a : b;
}

// A stream socket connected to the address before the deadline, kept in connection. A
// listener whose queue of connections is full (a stopped server's) refuses with EAGAIN
// until the deadline, which counts as silence.
Reach ConnectBefore(int family, const sockaddr* address, socklen_t length,
                    Clock::time_point deadline, Socket& connection) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return Reach::Nothing;
    }
    Socket socket;
    socket.Take(fd);
    for (;;) {
        if (::connect(fd, address, length) == 0) {
            break;
        }
        if (errno == EINPROGRESS || errno == EINTR) {
            if ((WaitFor(fd, POLLOUT, deadline) & (POLLOUT | POLLERR | POLLHUP)) == 0) {
                return Reach::Silent;
            }
            int error = 0;
            socklen_t size = sizeof error;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
                return Reach::Nothing;
            }
            break;
        }
        if (errno != EAGAIN) {
            return Reach::Nothing;
        }
        if (MillisecondsLeft(deadline) == 0) {
            return Reach::Silent;
        }
        ::poll(nullptr, 0, std::min(20, MillisecondsLeft(deadline)));
    }
    connection.Take(socket.Release());
    return Reach::Connected;
}

// A Unix socket by path; with abstract set, the same name in the abstract namespace.
Reach ConnectUnix(const std::string& path, bool abstract, Clock::time_point deadline,
                  Socket& connection) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.empty() || path.size() + offset >= sizeof(address.sun_path)) {
        return Reach::Nothing;
    }
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                               path.size() + (abstract ? 0 : 1));
    return ConnectBefore(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length, deadline,
                         connection);
}

Reach ConnectTcp(const std::string& host, int port, Clock::time_point deadline,
                 Socket& connection) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return Reach::Nothing;
    }
    Reach reach = Reach::Nothing;
    for (const addrinfo* a = found; a != nullptr && reach != Reach::Connected; a = a->ai_next) {
        reach = Stronger(
            reach, ConnectBefore(a->ai_family, a->ai_addr, a->ai_addrlen, deadline, connection));
    }
    ::freeaddrinfo(found);
    return reach;
}

// The X server where the display name points, reached as libxcb reaches it.
Reach ConnectX(const std::string& host, int number, Clock::time_point deadline,
               Socket& connection) {
    if (host.empty() || host == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        const Reach abstract = ConnectUnix(path, true, deadline, connection);
        if (abstract == Reach::Connected) {
            return abstract;
        }
        return Stronger(abstract, ConnectUnix(path, false, deadline, connection));
    }
    return ConnectTcp(host, 6000 + number, deadline, connection);
}

// What came back for a first request.
enum class Greeting {
    Answered, // some bytes
    Closed,   // the other end closed without a word
    Silent,   // nothing before the deadline
};

Greeting Greet(int fd, const void* request, std::size_t size, Clock::time_point deadline) {
    if (::send(fd, request, size, MSG_NOSIGNAL) != static_cast<ssize_t>(size)) {
        return errno == EAGAIN ? Greeting::Silent : Greeting::Closed;
    }
    for (;;) {
        if (WaitFor(fd, POLLIN, deadline) == 0) {
            return Greeting::Silent;
        }
        char reply[64];
        const ssize_t n = ::recv(fd, reply, sizeof reply, 0);
        if (n > 0) {
            return Greeting::Answered;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            return Greeting::Closed;
        }
    }
}

// The X connection set-up of a protocol version no server takes: a server that answers at
// all turns it down at once, before authorization, without making it a client (so it takes no
// client's place and a server that resets when its last client leaves does not reset).
constexpr unsigned char kXVersionProbe[12] = {'l', 0, 11, 0, 99, 0, 0, 0, 0, 0, 0, 0};

// A Wayland round trip: wl_display (object 1) sync (request 0, 12 bytes) into a new callback
// (object 2), in the machine's byte order.
constexpr std::uint32_t kWaylandSync[3] = {1, (12u << 16) | 0u, 2};

std::string SilentText(const std::string& what) {
    return what + " does not answer (it takes connections but has said nothing in " +
           std::to_string(kAnswerSeconds) + " seconds)";
}

bool Mentions(const std::string& text, std::string_view part) {
    const auto lower = [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); };
    std::string folded(text.size(), ' ');
    std::transform(text.begin(), text.end(), folded.begin(), lower);
    return folded.find(part) != std::string::npos;
}

// The X server's reason for turning libxcb away, as the end of our line: the hint about the
// cookie only where the server speaks of authorization.
DisplayAnswer RefusalOf(const std::string& name, const std::string& reason) {
    const std::string server = "the X server on display " + name;
    if (Mentions(reason, "authoriz") || Mentions(reason, "cookie") ||
        Mentions(reason, "protocol specified")) {
        return {DisplayAnswer::Refused,
                server + " refused the connection (" + reason + "; see XAUTHORITY)"};
    }
    if (Mentions(reason, "maximum number of clients")) {
        return {DisplayAnswer::Refused,
                server + " has no room for another client (" + reason + ")"};
    }
    return {DisplayAnswer::Refused, server + " refused the connection (" + reason + ")"};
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

    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(kAnswerSeconds);
    const std::string server = "the X server on display " + name;
    Reach reach = Reach::Nothing;
    {
        // libxcb waits for the server's answer for ever: it asks only one that has answered
        // our own greeting.
        Socket greeting;
        reach = ConnectX(hostName, number, deadline, greeting);
        if (reach == Reach::Silent) {
            return {DisplayAnswer::Silent, SilentText(server)};
        }
        if (reach == Reach::Connected) {
            switch (Greet(greeting.Fd(), kXVersionProbe, sizeof kXVersionProbe, deadline)) {
            case Greeting::Silent:
                return {DisplayAnswer::Silent, SilentText(server)};
            case Greeting::Closed:
                return {DisplayAnswer::Refused, server + " closed the connection at once"};
            case Greeting::Answered:
                break;
            }
        }
    }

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
        return {DisplayAnswer::NoScreen, server + " has no screen " + std::to_string(screen)};
    case XCB_CONN_CLOSED_PARSE_ERR:
        return {DisplayAnswer::BadName, "DISPLAY=" + name + " is not a display name"};
    default:
        break;
    }
    if (!reason.empty()) {
        return RefusalOf(name, reason);
    }
    if (reach == Reach::Connected) {
        return {DisplayAnswer::Refused, server + " closed the connection without a reason"};
    }
    return {DisplayAnswer::Missing, "no X server answers on display " + name};
}

DisplayAnswer AskWaylandSocket(const std::string& path) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(kAnswerSeconds);
    const std::string compositor = "the Wayland compositor on " + path;
    Socket socket;
    switch (ConnectUnix(path, false, deadline, socket)) {
    case Reach::Nothing:
        return {DisplayAnswer::Missing, "no Wayland compositor answers on " + path};
    case Reach::Silent:
        return {DisplayAnswer::Silent, SilentText(compositor)};
    case Reach::Connected:
        break;
    }
    switch (Greet(socket.Fd(), kWaylandSync, sizeof kWaylandSync, deadline)) {
    case Greeting::Silent:
        return {DisplayAnswer::Silent, SilentText(compositor)};
    case Greeting::Closed:
        return {DisplayAnswer::Refused, compositor + " closed the connection at once"};
    case Greeting::Answered:
        break;
    }
    return {};
}

} // namespace datora
