/*
 * Works out which Unix socket a session bus address leads to, and finds out with a short exchange
 * whether anything replies there. The string that the first function returns is the form the
 * second takes: a file path, or a NUL followed by an abstract name. Nothing is kept between calls,
 * and failures come back as nullopt or false. The probe's connection is closed before the result
 * is returned.
 */
#include "platform/application/SessionBusProbe.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace datora {

namespace {

// The value of key=value in an address's parameters ("path=/run/user/1000/bus,guid=…").
std::optional<std::string> Parameter(const std::string& parameters, const std::string& key) {
    std::size_t start = 0;
    while (start <= parameters.size()) {
        // The last item has no comma after it: find gives npos, which min turns into the text's
        // length, and the next start then lies past the end and stops the loop.
        const std::size_t end = std::min(parameters.find(',', start), parameters.size());
        const std::string item = parameters.substr(start, end - start);
        if (item.compare(0, key.size() + 1, key + "=") == 0) {
            return item.substr(key.size() + 1);
        }
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> SessionBusSocket(const char* address, const char* runtimeDir) {
    if (address != nullptr && *address != '\0') {
        const std::string all(address);
        const std::string first = all.substr(0, all.find(';'));
        // An address that is set decides alone: with "tcp:host=x" the result is none, and the
        // runtime folder is not tried.
        if (first.compare(0, 5, "unix:") != 0) {
            return std::nullopt;
        }
        const std::string parameters = first.substr(5);
        if (const auto path = Parameter(parameters, "path"); path && !path->empty()) {
            return path;
        }
        if (const auto name = Parameter(parameters, "abstract"); name && !name->empty()) {
            return std::string(1, '\0') + *name;
        }
        return std::nullopt;
    }
    if (runtimeDir == nullptr || *runtimeDir == '\0') {
        return std::nullopt;
    }
    struct stat info {};
    const std::string socket = std::string(runtimeDir) + "/bus";
    if (::stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) ||
        info.st_uid != ::getuid()) {
        return std::nullopt;
    }
    return socket;
}

bool SessionBusAnswers(const std::string& socket, std::chrono::milliseconds wait) {
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    // A name that fills sun_path is refused too, which leaves room for the NUL that ends a file
    // path.
    if (socket.empty() || socket.size() >= sizeof(where.sun_path)) {
        return false;
    }
    std::memcpy(where.sun_path, socket.data(), socket.size());
    // An abstract name has no terminating NUL; its length says where it ends.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + socket.size() +
                                               (socket[0] == '\0' ? 0 : 1));
    // Non-blocking, so that a full backlog makes connect fail at once instead of waiting; poll is
    // the one step that waits.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return false;
    }
    bool answered = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&where), length) == 0) {
        // The credentials byte, then the first line of the EXTERNAL mechanism; any daemon
        // replies with OK or REJECTED at once.
        std::string hexUid;
        // The uid's decimal digits are sent as hex of their ASCII codes: 1000 becomes "31303030".
        for (const char c : std::to_string(::getuid())) {
            char hex[3];
            std::snprintf(hex, sizeof(hex), "%02x", static_cast<unsigned char>(c));
            hexUid += hex;
        }
        const std::string request = std::string(1, '\0') + "AUTH EXTERNAL " + hexUid + "\r\n";
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
            pollfd readable{fd, POLLIN, 0};
            if (::poll(&readable, 1, static_cast<int>(wait.count())) == 1 &&
                (readable.revents & POLLIN) != 0) {
                char reply[16];
                // Zero bytes mean that the peer closed the connection, which is no answer; the
                // content of a reply is not examined.
                answered = ::recv(fd, reply, sizeof(reply), 0) > 0;
            }
        }
    }
    ::close(fd);
    return answered;
}

} // namespace datora
