#include "platform/application/DescriptorLimit.h"

#include <fcntl.h>
#include <sys/resource.h>

namespace datora {

namespace {

// Free descriptors the program asks for. It holds ten while it runs under a bare X server
// (the three standard ones, the X connection, three event-loop wake-ups, the locale watcher
// and the signal socket pair) and stops working below eleven, with font and plug-in files
// open for a moment while they load; a desktop adds a few for its session bus, accessibility
// bus and input method. Twenty free is that with room to spare.
constexpr rlim_t kNeeded = 20;

// A limit this high leaves room for everything; its descriptors are not even counted.
constexpr rlim_t kPlenty = 1024;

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
    const rlim_t wanted = open + kNeeded;
    if (limit.rlim_cur >= wanted) {
        return {};
    }
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= wanted) {
        struct rlimit raised = limit;
        raised.rlim_cur = wanted;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) {
            return {};
        }
    }
    return "too few file descriptors: the limit is " + std::to_string(limit.rlim_cur) + " with " +
           std::to_string(open) + " open, and " + std::to_string(kNeeded) +
           " free ones are needed (raise it with ulimit -n " + std::to_string(wanted) + ")";
}

} // namespace datora
