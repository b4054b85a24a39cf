// Starts one program on the X display named by DISPLAY, watches its first top-level window
// from X events, and reports on one line (columns numbered as bench/startup.sh reads them):
//
//    1 ms to map                2 ms to first drawing       3 RSS KiB        4 PSS KiB
//    5 CPU ms to map            6 CPU ms to first drawing
//    7 ms to complete paint     8 CPU ms once it is quiet   9 drawings until then
//   10 idle CPU ticks          11 idle context switches    12 idle drawings  13 idle CPU ms
//   14 keys CPU ms             15 keys CPU ticks           16 keys drawings  17 captions seen
//   18 keys context switches   19 keys ms (first key sent to quiet)
//
// Phases, each event-driven (nothing is polled but the clock between events):
//  - start-up: from just before the program is started to the MapNotify of its first
//    top-level window (one whose _NET_WM_PID is the program's), to the first damage of that
//    window, and to the last damage before it stays undamaged for --quiet ms (the first
//    complete paint). CPU ms are what all threads had run by then (/proc/PID/task/*/schedstat).
//  - memory: RSS and PSS of /proc/PID/smaps_rollup once the paint is complete and at least
//    --settle ms after the map.
//  - focus: the window gets the X input focus (as a window manager would give it), and the
//    probe waits until it is quiet again.
//  - idle: --idle ms with nothing sent. CPU ticks are utime+stime of /proc/PID/stat (clock
//    ticks), context switches the voluntary and involuntary ones of every thread
//    (/proc/PID/task/*/status), drawings the damage reports on the window.
//  - keys: --keys presses and releases of --key, sent at once with XTEST, then until the
//    window has had no damage and no caption change for --quiet ms and the program no longer
//    runs. Captions are changes of the window's _NET_WM_NAME; a program that shows the date
//    in its caption changes it once per step.
//
// A "drawing" is one damage report of the window, that is one drawing request of the program
// (XDamage raw rectangles; the boxes of one request count once). The program is then ended
// with SIGTERM (SIGKILL when it does not end within 2 s). A program that ends before it maps a
// window fails the run at once.
//
//   startup_probe [--settle MS] [--quiet MS] [--idle MS] [--keys N] [--key KEYSYM]
//                 [--timeout MS] [--paced 1] program [arguments...]
//
// --paced 1 sends each key only once the window is quiet after the one before, so that every
// step is drawn on its own. --keys 0 leaves the key phase out (its columns are 0), --idle 0 the
// idle phase. XTEST comes from the run-time library libXtst.so.6, opened when keys are to be sent,
// so that building the probe needs no XTEST headers.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The X server reports windows of other clients that vanish while we look at them; that is
// no error here.
int IgnoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

std::optional<long> WindowPid(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) != Success) {
        return std::nullopt;
    }
    std::optional<long> pid;
    if (data != nullptr && type == XA_CARDINAL && format == 32 && count == 1) {
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

// "Rss:" and "Pss:" of /proc/PID/smaps_rollup, in KiB; -1 when unreadable.
std::pair<long, long> Memory(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    long rss = -1;
    long pss = -1;
    std::string line;
    while (std::getline(in, line)) {
        long value = 0;
        if (std::sscanf(line.c_str(), "Rss: %ld kB", &value) == 1) {
            rss = value;
        } else if (std::sscanf(line.c_str(), "Pss: %ld kB", &value) == 1) {
            pss = value;
        }
    }
    return {rss, pss};
}

// Calls f(path of /proc/PID/task/TID) for every thread of the process.
template <typename F> void ForEachTask(pid_t pid, F f) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.') {
            f(tasks + "/" + entry->d_name);
        }
    }
    closedir(dir);
}

// The CPU time all threads of a process have run, in ms (scheduler nanoseconds).
double CpuMs(pid_t pid) {
    unsigned long long ns = 0;
    ForEachTask(pid, [&](const std::string& task) {
        std::ifstream in(task + "/schedstat");
        unsigned long long run = 0;
        if (in >> run) {
            ns += run;
        }
    });
    return static_cast<double>(ns) / 1e6;
}

// utime + stime of the whole process, in clock ticks (/proc/PID/stat fields 14 and 15).
long long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0;
    long long stime = 0;
    // Field 3 (state) is the first after the command; utime is field 14.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14) {
            utime = std::atoll(field.c_str());
        } else if (number == 15) {
            stime = std::atoll(field.c_str());
        }
    }
    return utime + stime;
}

// Voluntary and involuntary context switches of all threads.
long long ContextSwitches(pid_t pid) {
    long long total = 0;
    ForEachTask(pid, [&](const std::string& task) {
        std::ifstream in(task + "/status");
        std::string line;
        while (std::getline(in, line)) {
            long long value = 0;
            if (std::sscanf(line.c_str(), "voluntary_ctxt_switches: %lld", &value) == 1 ||
                std::sscanf(line.c_str(), "nonvoluntary_ctxt_switches: %lld", &value) == 1) {
                total += value;
            }
        }
    });
    return total;
}

// A descriptor that becomes readable when the process ends; -1 where the kernel has none.
int ExitDescriptor(pid_t pid) {
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

enum class Wait { Event, Deadline, ChildEnded };

// Waits for the next X event, at most until deadline, and no longer than the child lives.
Wait NextEvent(Display* display, int childExit, XEvent& event, Clock::time_point deadline) {
    while (XPending(display) == 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return Wait::Deadline;
        }
        pollfd fds[] = {{ConnectionNumber(display), POLLIN, 0}, {childExit, POLLIN, 0}};
        if (poll(fds, childExit >= 0 ? 2 : 1, static_cast<int>(left.count()) + 1) < 0 &&
            errno != EINTR) {
            return Wait::Deadline;
        }
        if ((fds[1].revents & POLLIN) != 0 && XPending(display) == 0) {
            return Wait::ChildEnded;
        }
    }
    XNextEvent(display, &event);
    return Wait::Event;
}

void EndChild(pid_t pid, int childExit) {
    kill(pid, SIGTERM);
    if (childExit >= 0) {
        pollfd fd{childExit, POLLIN, 0};
        if (poll(&fd, 1, 2000) <= 0) {
            kill(pid, SIGKILL);
        }
    }
    waitpid(pid, nullptr, 0);
}

using FakeKeyEvent = int (*)(Display*, unsigned int, int, unsigned long);

struct Options {
    int settleMs = 500;
    int quietMs = 200;
    int idleMs = 5000;
    int keys = 200;
    std::string key = "h";
    int timeoutMs = 10'000;
    bool paced = false;
};

// What the probe follows of the program's window while it waits.
class Watch {
public:
    Watch(Display* display, pid_t child, int childExit)
        : display_(display), child_(child), childExit_(childExit) {
        XDamageQueryExtension(display, &damageEvent_, &damageError_);
        pidAtom_ = XInternAtom(display, "_NET_WM_PID", False);
        nameAtom_ = XInternAtom(display, "_NET_WM_NAME", False);
    }

    Window mapped = None;
    Clock::time_point mapAt;
    std::optional<Clock::time_point> firstDrawing;
    double cpuFirstDrawing = -1;
    Clock::time_point lastActivity; // the last drawing or caption change
    long drawings = 0;
    long captions = 0;
    bool ended = false;

    // Handles events until deadline; returns false when the deadline passed or the program
    // ended.
    bool Step(Clock::time_point deadline) {
        XEvent event;
        const Wait wait = NextEvent(display_, childExit_, event, deadline);
        ended = ended || wait == Wait::ChildEnded;
        if (wait != Wait::Event) {
            return false;
        }
        const Window root = DefaultRootWindow(display_);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            // Every new top-level window gets a damage watch when it is created, so that a
            // drawing right after the map cannot slip by before the watch exists.
            XDamageCreate(display_, event.xcreatewindow.window, XDamageReportRawRectangles);
            watched_.insert(event.xcreatewindow.window);
        } else if (event.type == MapNotify && mapped == None &&
                   watched_.count(event.xmap.window) != 0 &&
                   WindowPid(display_, event.xmap.window, pidAtom_) == static_cast<long>(child_)) {
            mapAt = Clock::now();
            mapped = event.xmap.window;
            XSelectInput(display_, mapped, PropertyChangeMask);
        } else if (event.type == damageEvent_ + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (mapped != None && damage.drawable == mapped && !damage.more) {
                ++drawings;
                lastActivity = Clock::now();
                if (!firstDrawing) {
                    firstDrawing = lastActivity;
                    cpuFirstDrawing = CpuMs(child_);
                }
            }
        } else if (event.type == PropertyNotify && event.xproperty.window == mapped &&
                   event.xproperty.atom == nameAtom_) {
            ++captions;
            lastActivity = Clock::now();
        }
        return true;
    }

    // Waits until the window has shown something and then had no drawing or caption change
    // for quiet ms while the program ran (almost) nothing; false at the deadline.
    bool UntilQuiet(int quietMs, Clock::time_point deadline, bool needDrawing) {
        const auto quiet = std::chrono::milliseconds(quietMs);
        double cpu = CpuMs(child_);
        Clock::time_point checked = Clock::now();
        while (!ended && Clock::now() < deadline) {
            if (needDrawing && !firstDrawing) {
                Step(deadline);
                continue;
            }
            const Clock::time_point since = std::max(lastActivity, checked);
            if (Clock::now() - since >= quiet) {
                const double now = CpuMs(child_);
                if (now - cpu < 0.5) {
                    return true;
                }
                cpu = now;
                checked = Clock::now();
                continue;
            }
            Step(std::min(deadline, since + quiet));
        }
        return false;
    }

    void Drain() {
        while (XPending(display_) != 0) {
            Step(Clock::now());
        }
    }

private:
    Display* display_;
    pid_t child_;
    int childExit_;
    int damageEvent_ = 0;
    int damageError_ = 0;
    Atom pidAtom_ = None;
    Atom nameAtom_ = None;
    std::set<Window> watched_;
};

} // namespace

int main(int argc, char* argv[]) {
    Options options;
    int first = 1;
    for (; first + 1 < argc && argv[first][0] == '-'; first += 2) {
        const std::string name = argv[first];
        const char* value = argv[first + 1];
        if (name == "--settle") {
            options.settleMs = std::atoi(value);
        } else if (name == "--quiet") {
            options.quietMs = std::atoi(value);
        } else if (name == "--idle") {
            options.idleMs = std::atoi(value);
        } else if (name == "--keys") {
            options.keys = std::atoi(value);
        } else if (name == "--key") {
            options.key = value;
        } else if (name == "--timeout") {
            options.timeoutMs = std::atoi(value);
        } else if (name == "--paced") {
            options.paced = std::atoi(value) != 0;
        } else {
            break;
        }
    }
    if (first >= argc) {
        std::fprintf(stderr,
                     "usage: %s [--settle MS] [--quiet MS] [--idle MS] [--keys N] [--key KEYSYM]"
                     " [--timeout MS] [--paced 1] program [args...]\n",
                     argv[0]);
        return 2;
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreXErrors);
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "startup_probe: the X server has no DAMAGE extension\n");
        return 1;
    }
    int damageMajor = 1;
    int damageMinor = 1;
    XDamageQueryVersion(display, &damageMajor, &damageMinor);
    FakeKeyEvent fakeKey = nullptr;
    unsigned int keycode = 0;
    if (options.keys > 0) {
        void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
        fakeKey = xtst == nullptr
                      ? nullptr
                      : reinterpret_cast<FakeKeyEvent>(dlsym(xtst, "XTestFakeKeyEvent"));
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        if (fakeKey == nullptr || !XQueryExtension(display, "XTEST", &major, &event, &error)) {
            std::fprintf(stderr,
                         "startup_probe: no XTEST (libxtst6, and the server's extension)\n");
            return 1;
        }
        const KeySym keysym = XStringToKeysym(options.key.c_str());
        keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
        if (keycode == 0) {
            std::fprintf(stderr, "startup_probe: no key %s on this keyboard\n",
                         options.key.c_str());
            return 1;
        }
        (void)minor;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    if (const int error =
            posix_spawnp(&child, argv[first], nullptr, nullptr, argv + first, environ);
        error != 0) {
        std::fprintf(stderr, "startup_probe: cannot start %s: %s\n", argv[first],
                     std::strerror(error));
        return 1;
    }
    const int childExit = ExitDescriptor(child);
    Watch watch(display, child, childExit);
    const auto fail = [&](const char* what) {
        std::fprintf(stderr, "startup_probe: %s %s\n", argv[first],
                     watch.ended ? "ended before it had been measured" : what);
        EndChild(child, childExit);
        return 1;
    };
    const auto ms = [](int value) { return std::chrono::milliseconds(value); };

    // Start-up: the map, the first drawing, the complete paint.
    Clock::time_point deadline = start + ms(options.timeoutMs);
    while (watch.mapped == None && !watch.ended && watch.Step(deadline)) {
    }
    if (watch.mapped == None) {
        return fail("mapped no window in time");
    }
    const double mapMs = MsBetween(start, watch.mapAt);
    const double cpuMapMs = CpuMs(child);
    if (!watch.UntilQuiet(options.quietMs, deadline, true)) {
        return fail("did not finish its first paint in time");
    }
    const double paintMs = MsBetween(start, *watch.firstDrawing);
    const double cpuPaintMs = watch.cpuFirstDrawing;
    const double completeMs = MsBetween(start, watch.lastActivity);
    const double cpuCompleteMs = CpuMs(child);
    const long startupDrawings = watch.drawings;

    // Memory once shown.
    while (Clock::now() < watch.mapAt + ms(options.settleMs) && !watch.ended) {
        watch.Step(watch.mapAt + ms(options.settleMs));
    }
    const auto [rss, pss] = Memory(child);

    // Focus, as a window manager gives it to a new window.
    XSetInputFocus(display, watch.mapped, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    deadline = Clock::now() + ms(options.timeoutMs);
    watch.lastActivity = Clock::now();
    if (!watch.UntilQuiet(options.quietMs, deadline, false)) {
        return fail("did not settle after taking the focus");
    }

    // Idle.
    long long idleTicks = 0;
    long long idleSwitches = 0;
    long idleDrawings = 0;
    double idleCpuMs = 0;
    if (options.idleMs > 0) {
        watch.Drain();
        const long long ticks = CpuTicks(child);
        const long long switches = ContextSwitches(child);
        const double cpu = CpuMs(child);
        const long drawings = watch.drawings;
        const Clock::time_point end = Clock::now() + ms(options.idleMs);
        while (Clock::now() < end && !watch.ended) {
            watch.Step(end);
        }
        if (watch.ended) {
            return fail("");
        }
        idleTicks = CpuTicks(child) - ticks;
        idleSwitches = ContextSwitches(child) - switches;
        idleCpuMs = CpuMs(child) - cpu;
        idleDrawings = watch.drawings - drawings;
    }

    // Keys.
    double keysCpuMs = 0;
    long long keysTicks = 0;
    long keysDrawings = 0;
    long captions = 0;
    long long keysSwitches = 0;
    double keysMs = 0;
    if (options.keys > 0) {
        watch.Drain();
        const long long ticks = CpuTicks(child);
        const long long switches = ContextSwitches(child);
        const double cpu = CpuMs(child);
        const long drawings = watch.drawings;
        const long captionsBefore = watch.captions;
        const Clock::time_point sent = Clock::now();
        for (int i = 0; i < options.keys; ++i) {
            fakeKey(display, keycode, True, CurrentTime);
            fakeKey(display, keycode, False, CurrentTime);
            if (options.paced) {
                // Each step drawn before the next key: one repaint per step.
                XSync(display, False);
                watch.lastActivity = Clock::now();
                if (!watch.UntilQuiet(options.quietMs, Clock::now() + ms(options.timeoutMs),
                                      false)) {
                    return fail("did not settle after a key");
                }
            }
        }
        XSync(display, False);
        watch.lastActivity = Clock::now();
        if (!watch.UntilQuiet(options.quietMs, Clock::now() + ms(options.timeoutMs * 3), false)) {
            return fail("did not settle after the keys");
        }
        keysMs = MsBetween(sent, watch.lastActivity);
        keysCpuMs = CpuMs(child) - cpu;
        keysTicks = CpuTicks(child) - ticks;
        keysSwitches = ContextSwitches(child) - switches;
        keysDrawings = watch.drawings - drawings;
        captions = watch.captions - captionsBefore;
    }

    EndChild(child, childExit);
    XCloseDisplay(display);
    std::printf("%.2f %.2f %ld %ld %.2f %.2f %.2f %.2f %ld %lld %lld %ld %.2f %.2f %lld %ld %ld "
                "%lld %.1f\n",
                mapMs, paintMs, rss, pss, cpuMapMs, cpuPaintMs, completeMs, cpuCompleteMs,
                startupDrawings, idleTicks, idleSwitches, idleDrawings, idleCpuMs, keysCpuMs,
                keysTicks, keysDrawings, captions, keysSwitches, keysMs);
    return 0;
}
