#include "platform/application/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace datora {

namespace {

constexpr std::array kSignals = {SIGTERM, SIGHUP, SIGINT};

// Read inside the signal handler, so lock-free.
std::atomic<int> g_loops{0};        // event loops running that read the socket pair
std::atomic<bool> g_pending{false}; // a signal written that the loop has not handled yet
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

int g_signalFds[2] = {-1, -1};
QSocketNotifier* g_notifier = nullptr;

// Ends the process as the signal would without a handler: the default action, so that a
// parent sees the process ended by that signal. Async-signal-safe.
[[noreturn]] void EndBySignal(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    // The signal is blocked while its handler runs; unblocked, the raise acts at once.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    ::_exit(128 + signal); // only if the default action did not end the process
}

void OnSignal(int signal) {
    if (g_loops.load() == 0 || g_pending.exchange(true)) {
        EndBySignal(signal);
    }
    const int saved = errno;
    const char byte = 1;
    // Async-signal-safe; a full socket already holds a wake-up.
    [[maybe_unused]] const ssize_t written = ::write(g_signalFds[1], &byte, 1);
    errno = saved;
}

} // namespace

bool WatchTerminationSignals(std::function<void()> onSignal, QObject* context) {
    if (g_signalFds[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalFds) !=
            0) {
            g_signalFds[0] = g_signalFds[1] = -1;
            return false;
        }
    }
    // One watcher at a time: a later call replaces what an earlier one asked for.
    delete g_notifier;
    auto* notifier =
        new QSocketNotifier(g_signalFds[0], QSocketNotifier::Read,
                            context != nullptr ? context : QCoreApplication::instance());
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
                         // From here a signal is a new one, not a second before the first.
                         g_pending = false;
                         if (onSignal) {
                             onSignal();
                         }
                     });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // The handler of one signal is not interrupted by another of them: the first sets
    // g_pending, the second sees it.
    for (const int signal : kSignals) {
        sigaddset(&action.sa_mask, signal);
    }
    action.sa_flags = SA_RESTART;
    // A signal the program was started with ignored stays ignored: that is how a parent
    // says it must not end the program (nohup for SIGHUP, a shell's background job for
    // SIGINT). Asked once, at the first call, before any handler of ours is in place.
    static const std::array<bool, kSignals.size()> ignoredAtStart = [] {
        std::array<bool, kSignals.size()> ignored{};
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            struct sigaction current {};
            ignored[i] =
                ::sigaction(kSignals[i], nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
        }
        return ignored;
    }();
    // All or none: a signal the kernel refuses a handler for puts back those set before it, so
    // that each one keeps a single, known behaviour.
    std::array<struct sigaction, kSignals.size()> previous{};
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (ignoredAtStart[i]) {
            continue;
        }
        if (::sigaction(kSignals[i], &action, &previous[i]) != 0) {
            while (i-- > 0) {
                if (!ignoredAtStart[i]) {
                    ::sigaction(kSignals[i], &previous[i], nullptr);
                }
            }
            return false;
        }
    }
    return true;
}

TerminationSignalsLoop::TerminationSignalsLoop() {
    ++g_loops;
}

TerminationSignalsLoop::~TerminationSignalsLoop() {
    --g_loops;
}

} // namespace datora
