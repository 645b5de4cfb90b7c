#pragma once

// What every benchmark measures with: times, medians and this process's memory.

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QDate>
#include <QElapsedTimer>

#include "db/Recordset.h"
#include "shell/Module2.h"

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

// The demo year's busiest day, and the longest period from the first of its month
// that holds at most `maxBills` bills and ends by `limit`.
struct BusyPeriod
{
    QDate busyDay, from, to;
};
inline BusyPeriod busiestPeriod(int maxBills, const QDate &limit)
{
    db::Recordset info;
    info.Open(QStringLiteral("SELECT BillDate, count(*) AS n FROM salestemp GROUP BY BillDate ORDER BY n DESC LIMIT 1"),
              Module2::DbConnection);
    BusyPeriod p;
    p.busyDay = QDate::fromString(info.text(0), Qt::ISODate);
    p.from = QDate(p.busyDay.year(), p.busyDay.month(), 1);
    p.to = p.from;
    for (;;) {
        info.Open(QStringLiteral("SELECT count(*) FROM salestemp WHERE BillDate >= ? AND BillDate < ?"),
                  Module2::DbConnection, {p.from, p.to.addDays(2)});
        if (info.Fields(0).toInt() > maxBills || p.to.addDays(1) > limit)
            break;
        p.to = p.to.addDays(1);
    }
    return p;
}

} // namespace bench
