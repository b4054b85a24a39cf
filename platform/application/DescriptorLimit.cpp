#include "platform/application/DescriptorLimit.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>

namespace datora {

namespace {

// Free descriptors the program needs beyond those open when it starts, as measured: under a
// bare X server it holds seven (the X connection, two event-loop wake-ups, the locale
// watcher, the signal socket pair and Qt's own) and opens one more for a moment while fonts
// and plug-ins load; below that its keys stop working. One more is kept for whatever a later
// window loads.
constexpr rlim_t kNeededAlone = 9;

// A limit this high leaves room for everything; its descriptors are not even counted.
constexpr rlim_t kPlenty = 1024;

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// What the desktop's services take besides: a session bus brings the accessibility bus
// with it, and an input method has a connection of its own.
rlim_t Needed() {
    return kNeededAlone + (Named("DBUS_SESSION_BUS_ADDRESS") ? 2 : 0) +
           (Named("QT_IM_MODULE") ? 1 : 0);
}

std::string Count(rlim_t n) {
    return std::to_string(static_cast<unsigned long long>(n));
}

} // namespace

std::string DescriptorProblem() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= kPlenty) {
        return {};
    }
    // A new descriptor takes the lowest free number below the limit, so the ones open below
    // it are what is used up; fcntl counts them without needing a descriptor of its own.
    rlim_t open = 0;
    for (rlim_t fd = 0; fd < limit.rlim_cur; ++fd) {
        if (::fcntl(static_cast<int>(fd), F_GETFD) != -1) {
            ++open;
        }
    }
    const rlim_t needed = Needed();
    const rlim_t wanted = open + needed;
    if (limit.rlim_cur >= wanted) {
        return {};
    }
    const std::string need =
        " with " + Count(open) + " open, and " + Count(needed) + " free ones are needed";
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted) {
        // Only the administrator can raise a hard limit.
        return "too few file descriptors: the hard limit (ulimit -Hn) is " + Count(limit.rlim_max) +
               need + "; only root can raise it, to at least " + Count(wanted) +
               " (for example in /etc/security/limits.conf)";
    }
    struct rlimit raised = limit;
    raised.rlim_cur = wanted;
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) {
        return {};
    }
    return "too few file descriptors: the soft limit (ulimit -Sn) is " + Count(limit.rlim_cur) +
           need + "; raise it with ulimit -Sn " + Count(wanted);
}

} // namespace datora
