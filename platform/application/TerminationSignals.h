#pragma once

#include <functional>

namespace datora {

// SIGTERM and SIGHUP (the end of a logon, or of the system) call onSignal from the event
// loop, never from inside the signal handler: the handler only writes to a pipe. A later call
// replaces the earlier callback.
void WatchTerminationSignals(std::function<void()> onSignal);

} // namespace datora
