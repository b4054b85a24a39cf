#pragma once

#include <QObject>
#include <functional>

namespace datora {

// SIGTERM, SIGHUP (the end of a logon, or of the system) and SIGINT end the program, each
// unless the program was started with it ignored (nohup, a background job): that one stays
// ignored.
//
// While an event loop runs (a TerminationSignalsLoop exists), onSignal is called from the
// loop, never from inside the signal handler: the handler only writes to a socket pair the
// loop reads, and the program ends cleanly. When no loop is running to read it (during
// start-up, however long it is held up, or during shutdown), or a second signal arrives before
// the loop has handled the first (the loop is stuck), the process ends at once, by the signal,
// as it would without a handler.
//
// A later call replaces the earlier callback; so does the end of context (the application
// object when null): onSignal is never called after it. Returns false when the socket pair
// cannot be made (no descriptor left) or the kernel refuses a handler; the signals then keep
// the action they had (at start-up their default one, which ends the process at once).
bool WatchTerminationSignals(std::function<void()> onSignal, QObject* context = nullptr);

// Marks the time an event loop runs that reads the signals; they may nest.
class TerminationSignalsLoop {
public:
    TerminationSignalsLoop();
    ~TerminationSignalsLoop();
    TerminationSignalsLoop(const TerminationSignalsLoop&) = delete;
    TerminationSignalsLoop& operator=(const TerminationSignalsLoop&) = delete;
};

} // namespace datora
