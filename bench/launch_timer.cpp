// Starts two programs in turns and times each from fork() to the moment the X
// server maps its first top-level window, then reads the peak resident memory
// the kernel reports when it ends. Prints the medians and their ratios.
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Sample {
    double milliseconds;
    double mebibytes;
};

// Returns true at the first MapNotify whose window is not override-redirect, so menus and
// tooltips, which bypass the window manager, do not count as the program's window. Gives false
// once the deadline has passed without one.
bool waitForMap(Display* display, std::chrono::steady_clock::time_point deadline)
{
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect)
                return true;
        }
        // XPending has just found the queue empty, so this sleeps until the server sends more. The
        // 50 ms limit brings the loop back to its deadline check even when nothing arrives.
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 50);
    }
    return false;
}

// Fills sample from one full run of program: start, map, settle, end, reap. The clock starts
// before fork(), so creating the process counts too. A run that shows no window in 20 s is still
// ended and reaped before false is returned.
bool launchOnce(Display* display, const char* program, Sample& sample)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return false;
    }
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        // execl returns only on failure. _exit then leaves without flushing the stdio buffers
        // copied from the parent, which would otherwise be printed twice.
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    const bool mapped = waitForMap(display, start + std::chrono::seconds(20));
    const auto shown = std::chrono::steady_clock::now();
    // Let it settle, so that memory is counted for the window as it idles.
    usleep(300 * 1000);
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    // wait4 reaps the child and reports the usage of that one child. The peak from
    // getrusage(RUSAGE_CHILDREN) would be the largest of the children so far, mixing both
    // programs.
    wait4(child, &status, 0, &usage);
    sample.milliseconds = std::chrono::duration<double, std::milli>(shown - start).count();
    // Linux gives ru_maxrss in KiB, so 51200 becomes 50 MiB.
    sample.mebibytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return mapped;
}

// Sorts its own copy, so the caller's order stays. Needs at least one value. {9, 5, 7} gives 7;
// {4, 8, 5, 7} sorts to 4, 5, 7, 8 and gives (5 + 7) / 2 = 6.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s RUNS BASELINE PROGRAM\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    // Reports maps of the root's direct children, whichever client made them. The XSync after it
    // makes sure the server has taken the request before the first program starts.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    std::vector<double> time[2], memory[2];
    for (int run = 0; run < runs; ++run) {
        for (int which = 0; which < 2; ++which) {
            Sample sample{};
            if (!launchOnce(display, argv[2 + which], sample)) {
                std::fprintf(stderr, "%s showed no window\n", argv[2 + which]);
                return 1;
            }
            time[which].push_back(sample.milliseconds);
            memory[which].push_back(sample.mebibytes);
        }
    }
    const double baseTime = median(time[0]), baseMemory = median(memory[0]);
    const double time1 = median(time[1]), memory1 = median(memory[1]);
    std::printf("runs each:        %d\n", runs);
    std::printf("bare window:      %6.1f ms  %6.1f MiB\n", baseTime, baseMemory);
    std::printf("varnhelm:         %6.1f ms  %6.1f MiB\n", time1, memory1);
    std::printf("ratio:            %6.2fx    %6.2fx   (goal: 1.25x, 1.15x)\n",
                time1 / baseTime, memory1 / baseMemory);
    XCloseDisplay(display);
    return 0;
}
