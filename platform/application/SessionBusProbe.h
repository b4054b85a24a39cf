#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace datora {

// The socket of the session bus named for this process, without starting one: the first
// address of a unix:path= or unix:abstract= bus address (an abstract name with a leading NUL),
// or, with no address, the user's bus socket in the runtime folder (libdbus's default there).
// None for libdbus's autolaunch (which would start a bus daemon), for other transports, and
// where nothing is named.
std::optional<std::string> SessionBusSocket(const char* address, const char* runtimeDir);

// Whether a D-Bus daemon answers on the socket within the wait: it is sent the first line of
// the authentication and must reply. A socket that takes the connection and then says
// nothing (a daemon that hangs) would otherwise keep every first call to it waiting for its
// own long timeout.
bool SessionBusAnswers(const std::string& socket, std::chrono::milliseconds wait);

} // namespace datora
