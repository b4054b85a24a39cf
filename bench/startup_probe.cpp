// Starts one program on the X display named by DISPLAY and reports, on one line,
//   <ms to map> <ms to first drawing> <RSS KiB> <PSS KiB> <CPU ms to map> <CPU ms to drawing>
//
// The times run from just before the program is started to the MapNotify of its first
// top-level window (one whose _NET_WM_PID is the program's) and to the first damage of that
// window. Both are taken from X events as they arrive; nothing is polled. The CPU times are
// what all threads of the program had run when the map and the drawing were seen (from
// /proc/PID/task/*/schedstat), figures that a busy machine disturbs far less than the wall
// clock. RSS and PSS are those of /proc/PID/smaps_rollup once the window has been shown for
// a while (--settle, 500 ms). The program is then ended with SIGTERM (SIGKILL when it does
// not end within 2 s). A program that ends before it maps a window fails the run at once.
//
//   startup_probe [--settle MS] [--timeout MS] program [arguments...]

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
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

// The CPU time all threads of a process have run, in ms; -1 when unreadable.
double CpuMs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) {
        return -1;
    }
    unsigned long long ns = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long run = 0;
        if (in >> run) {
            ns += run;
        }
    }
    closedir(dir);
    return static_cast<double>(ns) / 1e6;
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

} // namespace

int main(int argc, char* argv[]) {
    int settleMs = 500;
    int timeoutMs = 10'000;
    int first = 1;
    for (; first + 1 < argc && argv[first][0] == '-'; first += 2) {
        if (std::strcmp(argv[first], "--settle") == 0) {
            settleMs = std::atoi(argv[first + 1]);
        } else if (std::strcmp(argv[first], "--timeout") == 0) {
            timeoutMs = std::atoi(argv[first + 1]);
        } else {
            break;
        }
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [--settle MS] [--timeout MS] program [args...]\n", argv[0]);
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
    const Window root = DefaultRootWindow(display);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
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

    // Every new top-level window gets a damage watch when it is created, so that a drawing
    // right after the map cannot slip by before the watch exists.
    const int childExit = ExitDescriptor(child);
    std::set<Window> watched;
    Window mapped = None;
    double mapMs = -1;
    double paintMs = -1;
    double cpuMapMs = -1;
    double cpuPaintMs = -1;
    const Clock::time_point deadline = start + std::chrono::milliseconds(timeoutMs);
    Clock::time_point settled = Clock::time_point::max();
    bool ended = false;
    XEvent event;
    while (!ended && Clock::now() < deadline && (mapped == None || Clock::now() < settled)) {
        const Wait wait = NextEvent(display, childExit, event,
                                    mapped == None ? deadline : std::min(deadline, settled));
        ended = wait == Wait::ChildEnded;
        if (wait != Wait::Event) {
            continue;
        }
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            const Window window = event.xcreatewindow.window;
            XDamageCreate(display, window, XDamageReportNonEmpty);
            watched.insert(window);
        } else if (event.type == MapNotify && mapped == None &&
                   watched.count(event.xmap.window) != 0 &&
                   WindowPid(display, event.xmap.window, pidAtom) == static_cast<long>(child)) {
            mapMs = MsSince(start);
            cpuMapMs = CpuMs(child);
            mapped = event.xmap.window;
            settled = Clock::now() + std::chrono::milliseconds(settleMs);
        } else if (event.type == damageEvent + XDamageNotify && mapped != None && paintMs < 0 &&
                   reinterpret_cast<XDamageNotifyEvent&>(event).drawable == mapped) {
            paintMs = MsSince(start);
            cpuPaintMs = CpuMs(child);
        }
    }
    if (mapped == None || ended) {
        std::fprintf(stderr, "startup_probe: %s %s\n", argv[first],
                     ended ? "ended before it had shown its window for long"
                           : "mapped no window in time");
        EndChild(child, childExit);
        return 1;
    }
    const auto [rss, pss] = Memory(child);
    EndChild(child, childExit);
    XCloseDisplay(display);
    std::printf("%.2f %.2f %ld %ld %.2f %.2f\n", mapMs, paintMs, rss, pss, cpuMapMs, cpuPaintMs);
    return 0;
}
