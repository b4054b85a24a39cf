#include "platform/application/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace datora {

namespace {

int g_signalFds[2] = {-1, -1};
QSocketNotifier* g_notifier = nullptr;

void OnSignal(int /*signal*/) {
    const int saved = errno;
    const char byte = 1;
    // Async-signal-safe; a full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t written = ::write(g_signalFds[1], &byte, 1);
    errno = saved;
}

} // namespace

void WatchTerminationSignals(std::function<void()> onSignal) {
    if (g_signalFds[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalFds) !=
            0) {
            return;
        }
    }
    // One watcher at a time: a later call replaces what an earlier one asked for.
    delete g_notifier;
    auto* notifier =
        new QSocketNotifier(g_signalFds[0], QSocketNotifier::Read, QCoreApplication::instance());
    g_notifier = notifier;
    QObject::connect(notifier, &QObject::destroyed, [notifier] {
        if (g_notifier == notifier) {
            g_notifier = nullptr;
        }
    });
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [onSignal = std::move(onSignal)] {
                         std::array<char, 64> drain{};
                         while (::read(g_signalFds[0], drain.data(), drain.size()) > 0) {
                         }
                         if (onSignal) {
                             onSignal();
                         }
                     });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

} // namespace datora
