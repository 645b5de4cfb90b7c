// Generates a year of a busy shop into a temporary file and prints how long it took,
// the peak memory and what was written. Optional arguments: days, bills a day.
#include <cstdio>
#include <cstdlib>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "db/DbError.h"
#include "demo/DemoData.h"

// Generates demo data into a fresh temporary folder and reports the generator's speed and size.
// Days and bills a day come from the first two arguments through atoi, so text that is not a
// number gives 0; otherwise they default to 365 and 400, and the seed is always 1. A DbError
// thrown by the generator is printed and ends the run with 1, as does a folder that could not be
// made. The rate is bill lines over elapsed seconds, 0 when under one millisecond passed, and peak
// memory is VmHWM in MB.
int main(int argc, char **argv)
{
    db::DemoOptions o;
    o.days = argc > 1 ? std::atoi(argv[1]) : 365;
    o.billsPerDay = argc > 2 ? std::atoi(argv[2]) : 400;
    o.seed = 1;

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString file = dir.filePath("bench.db");

    QElapsedTimer timer;
    timer.start();
    db::DemoSummary s;
    try {
        s = db::generateDemoData(file, o);
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    const double seconds = double(timer.elapsed()) / 1000.0;

    std::printf("days %d, bills a day %d, items %d\n", o.days, o.billsPerDay, o.items);
    std::printf("bills               %lld\n", static_cast<long long>(s.bills));
    std::printf("bill lines          %lld\n", static_cast<long long>(s.billLines));
    std::printf("B2B bills           %lld\n", static_cast<long long>(s.b2bBills));
    std::printf("purchase bills      %lld (%lld lines)\n", static_cast<long long>(s.purchaseBills),
                static_cast<long long>(s.purchaseLines));
    std::printf("elapsed             %.2f s\n", seconds);
    std::printf("bill lines a second %.0f\n", seconds > 0 ? double(s.billLines) / seconds : 0.0);
    std::printf("peak RSS            %.1f MB\n", double(bench::peakKb()) / 1024.0);
    std::printf("file size           %.1f MB\n", double(QFileInfo(file).size()) / (1024.0 * 1024.0));
    return 0;
}
