// Starts programs in turns and times each from CreateProcess until its first
// top-level window is visible, then reads its peak working set before ending
// it. Prints the medians and their ratios.
//   launch_timer RUNS BASELINE[|ARGS] PROGRAM[|ARGS]...
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Sample {
    double milliseconds;
    double mebibytes;
};

// Carried through EnumWindows as its LPARAM: process is the id to look for, found is the
// callback's answer.
struct Search {
    DWORD process;
    bool found;
};

// FALSE stops the enumeration at the first match. EnumWindows then returns FALSE as well, so the
// caller reads found and not the return value.
BOOL CALLBACK findVisibleWindow(HWND window, LPARAM lParam)
{
    auto* search = reinterpret_cast<Search*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->process && IsWindowVisible(window)) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

// Fills sample from one run of commandLine: start, wait for a window, settle, measure, end.
// Returns false without touching sample if the process cannot be created; if no window shows,
// sample is filled but the result is still false.
bool launchOnce(const std::wstring& commandLine, Sample& sample)
{
    // CreateProcessW may write into the command line it is given, so it gets a copy that can be
    // changed.
    std::wstring line = commandLine;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    LARGE_INTEGER frequency, start, shown;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    Search search{process.dwProcessId, false};
    // The limit counts passes, not time: 20000 sleeps of at least about 1 ms come to some 20 s or
    // more. The sleep also sets how finely the moment of showing is caught.
    for (int i = 0; i < 20000 && !search.found; ++i) {
        EnumWindows(findVisibleWindow, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            Sleep(1);
    }
    QueryPerformanceCounter(&shown);
    // Let it settle, so that memory is counted for the window as it idles.
    Sleep(300);
    // Read while the process still runs and its handle is open, since the next step ends it.
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory);
    TerminateProcess(process.hProcess, 0);
    // TerminateProcess does not wait for the end, so this holds the next launch back, for up to 10
    // s, until the process is gone.
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Ticks over ticks per second, in milliseconds: 2,500,000 ticks at 10,000,000 per second give
    // 250 ms.
    sample.milliseconds = 1000.0 * static_cast<double>(shown.QuadPart - start.QuadPart)
                          / static_cast<double>(frequency.QuadPart);
    sample.mebibytes = static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0);
    return search.found;
}

// Works on a copy and needs at least one value. An odd count gives the middle one, an even count
// the mean of the two middle ones: {3, 1, 2, 6} gives 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Lets one argument carry a program and its own arguments: "bare.exe|--load-dialogs" becomes
// "bare.exe --load-dialogs".
std::wstring commandLineOf(std::wstring argument)
{
    std::replace(argument.begin(), argument.end(), L'|', L' ');
    return argument;
}

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc < 4) {
        std::fwprintf(stderr, L"usage: launch_timer RUNS BASELINE PROGRAM...\n");
        return 2;
    }
    const int runs = _wtoi(argv[1]);
    // Leaves out the timer's own name and RUNS. Index 0 is the baseline, so its row in the table
    // shows ratios of 1.00.
    const int programs = argc - 2;
    std::vector<std::vector<double>> time(programs), memory(programs);
    for (int run = 0; run < runs; ++run) {
        for (int which = 0; which < programs; ++which) {
            Sample sample{};
            if (!launchOnce(commandLineOf(argv[2 + which]), sample)) {
                std::fwprintf(stderr, L"%ls showed no window\n", argv[2 + which]);
                return 1;
            }
            time[which].push_back(sample.milliseconds);
            memory[which].push_back(sample.mebibytes);
        }
    }
    std::wprintf(L"runs each: %d\n", runs);
    const double baseTime = median(time[0]), baseMemory = median(memory[0]);
    for (int which = 0; which < programs; ++which) {
        const double t = median(time[which]), m = median(memory[which]);
        std::wprintf(L"%-40ls %7.1f ms %6.2f MiB   %5.2fx %5.2fx\n", argv[2 + which], t, m, t / baseTime,
                     m / baseMemory);
    }
    return 0;
}
