#pragma once

#include <string>

namespace datora {

// Empty when Qt can be expected to reach a display; otherwise one line saying why not and
// how to run the program under Xvfb. Checked before QApplication exists, so that a missing
// display gives a clear message instead of a platform-plugin abort.
std::string DisplayProblem(const char* programName);

} // namespace datora
