#pragma once

#include <string>

namespace datora {

// Empty when enough file descriptors are free for start-up and the program's services (the
// display connection, the event loop's wake-ups, the locale watcher, the signal socket pair,
// fonts and plug-ins while they load); a soft limit below that is raised first where the hard
// limit allows. Otherwise one line saying which limit (soft or hard) stops it, how many are
// open and needed, and what to do: with
// too few, Qt and the services fail one by one and leave a half-working program, so it is
// better not to start. Checked before QApplication exists.
std::string DescriptorProblem();

} // namespace datora
