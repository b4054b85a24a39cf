// The platform's start-up around a program block, as main() uses it: exit code 0 after a
// normal run, and 1 with the error shown when creating a window fails. Each case runs in a
// child process, since each makes its own Qt application.
#include "app/FormLayouts.h"
#include "app/RegisterCalendarClass.h"
#include "runtime/Exceptions.h"
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

using namespace datora;
using namespace datora::test;

namespace {

class BrokenForm : public TForm {
public:
    BrokenForm() { throw Exception("Window could not be made"); }
};
BrokenForm* Broken = nullptr;

int Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "FAIL: %s\n", what);
    }
    return ok ? 0 : 1;
}

// Runs a program block in a child; returns the child's exit code.
template <class Block> int InChild(Block block) {
    const pid_t pid = fork();
    if (pid == 0) {
        char name[] = "datora";
        char* argv[] = {name, nullptr};
        std::_Exit(block(1, argv));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

int main() {
    int failures = 0;

    // A normal run that the user ends: exit code 0.
    const int normal = InChild([](int argc, char** argv) {
        return RunProgram(argc, argv, "datora", [] {
            RegisterCalendarClass();
            Application->SetTitle("Orlen's Datora");
            Application->CreateForm(MainScreen);
            Application->CreateForm(Aboutfm);
            QTimer::singleShot(50, [] { MainScreen->Close(); });
            Application->Run();
        });
    });
    failures += Check(normal == 0, "a normal run ends with exit code 0");

    // A window that cannot be made: the error in the box, exit code 1.
    const int broken = InChild([](int argc, char** argv) {
        static SeenBox seen;
        const int code = RunProgram(argc, argv, "datora", [] {
            Application->SetTitle("Orlen's Datora");
            DismissNextBox(seen);
            Application->CreateForm(Broken);
        });
        if (!seen.Seen || seen.Text != "Window could not be made." ||
            seen.Caption != "Orlen's Datora" || Broken != nullptr) {
            return 3;
        }
        return code;
    });
    failures += Check(broken == 1, "a failed window creation shows the error and exits with 1");

    std::printf(failures == 0 ? "PASS: tst_runprogram\n" : "FAIL: tst_runprogram\n");
    return failures == 0 ? 0 : 1;
}
