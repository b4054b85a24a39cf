#pragma once

#include <optional>

namespace datora {

// Answers --help and --version on standard output, before any display is opened. Returns the
// exit status when the command line asked for such an answer, nothing when the windows are to
// open; every other argument is left for Qt, which takes its own options (-platform NAME …).
std::optional<int> AnswerCommandLine(int argc, char** argv);

} // namespace datora
