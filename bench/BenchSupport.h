#pragma once

// What every benchmark measures with: times, medians and this process's memory.

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QElapsedTimer>

namespace bench {

// A field of /proc/self/status in kB ("VmHWM:" the peak, "VmRSS:" the present), -1
// when it cannot be read.
inline long statusKb(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::char_traits<char>::length(key);
    while (std::getline(status, line)) {
        if (line.compare(0, length, key) == 0)
            return std::stol(line.substr(length));
    }
    return -1;
}
inline long peakKb()
{
    return statusKb("VmHWM:");
}
inline long rssKb()
{
    return statusKb("VmRSS:");
}

// Starts a new peak, so that what came before does not count.
inline void resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double timeMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace bench
