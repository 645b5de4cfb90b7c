// vemo-demo-data: fills an SQLite file with a realistic demo shop.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "db/DbError.h"
#include "demo/DemoData.h"

namespace {

// The file the shop is being built in, for the signal handler: an interrupted run
// removes it and leaves the target as it was.
char buildFile[4096];

// Runs on SIGINT, SIGTERM or SIGHUP once catchInterrupts has installed it. It only calls unlink,
// write and _exit, which may be called from a signal handler, so it leaves the Qt streams alone.
// The exit status is 128 plus the signal number, e.g. 130 for SIGINT.
extern "C" void interrupted(int signal)
{
    // A first byte of zero means no build file is recorded, either not made yet or already gone or
    // in place, so nothing is removed.
    if (buildFile[0])
        ::unlink(buildFile);
    static const char message[] = "\nInterrupted: demo data not written.\n";
    // Leaves out the array's terminating zero; the result is ignored because the process exits
    // next.
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, message, sizeof message - 1);
    ::_exit(128 + signal);
}

void catchInterrupts()
{
    // Zeroed so no flags are set, and the mask is emptied so the handler blocks no other signals.
    struct sigaction action = {};
    action.sa_handler = interrupted;
    sigemptyset(&action.sa_mask);
    for (const int s : {SIGINT, SIGTERM, SIGHUP})
        sigaction(s, &action, nullptr);
}

// One buffered stream shared by every message, which is why each message path flushes before it
// returns.
QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

// Leaves out untouched when the option is absent, so the DemoOptions default stands. Parsing as
// 64-bit makes a value like 5000000000 fail the range check instead of wrapping into int.
bool readInt(const QCommandLineParser &p, const QString &name, int min, int max, int &out)
{
    if (!p.isSet(name))
        return true;
    bool ok = false;
    const qlonglong v = p.value(name).toLongLong(&ok);
    if (!ok || v < min || v > max) {
        err() << "--" << name << " must be a whole number from " << min << " to " << max << ".\n";
        return false;
    }
    out = int(v);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vemo-demo-data"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Fills an SQLite database with a demo supermarket: items, suppliers, bills, purchases and logs."));
    parser.addHelpOption();
    const QCommandLineOption dbOpt(QStringLiteral("db"), QStringLiteral("SQLite file to fill (created if missing)."),
                                   QStringLiteral("file"));
    const QCommandLineOption daysOpt(QStringLiteral("days"), QStringLiteral("Days of trade (default 30)."),
                                     QStringLiteral("n"));
    const QCommandLineOption billsOpt(QStringLiteral("bills-per-day"),
                                      QStringLiteral("Average retail bills a day (default 50)."), QStringLiteral("m"));
    const QCommandLineOption seedOpt(QStringLiteral("seed"), QStringLiteral("Random seed (default 1)."),
                                     QStringLiteral("s"));
    const QCommandLineOption lastDayOpt(QStringLiteral("last-day"),
                                        QStringLiteral("Last day of trade, YYYY-MM-DD (default today)."),
                                        QStringLiteral("date"));
    const QCommandLineOption itemsOpt(QStringLiteral("items"), QStringLiteral("Items in the item master (default 3000)."),
                                      QStringLiteral("k"));
    const QCommandLineOption forceOpt(QStringLiteral("force"),
                                      QStringLiteral("Replace the bills and masters a file already holds."));
    parser.addOptions({dbOpt, daysOpt, billsOpt, seedOpt, lastDayOpt, itemsOpt, forceOpt});
    parser.process(app);

    // A value of only spaces counts as missing. Usage errors exit with 2; refused files and failed
    // generation exit with 1.
    if (!parser.isSet(dbOpt) || parser.value(dbOpt).trimmed().isEmpty()) {
        err() << "--db FILE is required.\n";
        err().flush();
        return 2;
    }
    const QString file = parser.value(dbOpt);

    db::DemoOptions o;
    // names().first() is the long name, e.g. "days", used for both the lookup and the message. The
    // chain stops at the first bad value, so only one error is printed.
    if (!readInt(parser, daysOpt.names().first(), 1, 100000, o.days)
        || !readInt(parser, billsOpt.names().first(), 1, 1000000, o.billsPerDay)
        || !readInt(parser, itemsOpt.names().first(), 1, 1000000, o.items)) {
        err().flush();
        return 2;
    }
    if (parser.isSet(seedOpt)) {
        bool ok = false;
        const qulonglong seed = parser.value(seedOpt).toULongLong(&ok);
        // 0xFFFFFFFF is the largest quint32, so any accepted seed fits.
        if (!ok || seed > 0xFFFFFFFFULL) {
            err() << "--seed must be a whole number from 0 to 4294967295.\n";
            err().flush();
            return 2;
        }
        o.seed = quint32(seed);
    }
    if (parser.isSet(lastDayOpt)) {
        // Text that does not match the pattern, or names no real day, gives an invalid date.
        o.lastDay = QDate::fromString(parser.value(lastDayOpt), QStringLiteral("yyyy-MM-dd"));
        if (!o.lastDay.isValid()) {
            err() << "--last-day must be a date written YYYY-MM-DD.\n";
            err().flush();
            return 2;
        }
    }
    o.force = parser.isSet(forceOpt);

    // A missing file passes and is created; an existing non-database is refused before any work.
    if (QFileInfo::exists(file) && !db::isSqliteDatabase(file)) {
        err() << file << " exists and is not an SQLite database; it is left as it is.\n";
        err().flush();
        return 1;
    }
    if (!o.force && db::databaseHoldsBills(file)) {
        err() << file << " already holds bills; add --force to replace them.\n";
        err().flush();
        return 1;
    }

    // Starting at -1 makes the first report print, even 0%. Repeats are skipped, and \r rewrites
    // the same terminal line.
    int shown = -1;
    o.progress = [&shown](int percent) {
        if (percent == shown)
            return;
        shown = percent;
        err() << "\rGenerating demo data: " << percent << "%";
        err().flush();
    };

    // Copies the name into the buffer the handler reads; a name that cannot fit with a terminating
    // zero leaves it empty.
    o.building = [](const QString &path) {
        const QByteArray name = QFile::encodeName(path);
        // Signals are held off while the name changes under the handler.
        sigset_t all, old;
        // All signals are blocked during the copy so the handler never reads a half-written name,
        // and the old mask is restored afterwards.
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &old);
        std::memset(buildFile, 0, sizeof buildFile);
        if (size_t(name.size()) < sizeof buildFile)
            std::memcpy(buildFile, name.constData(), size_t(name.size()));
        sigprocmask(SIG_SETMASK, &old, nullptr);
    };
    // Installed only after the building callback exists, just before generation starts.
    catchInterrupts();

    QElapsedTimer timer;
    timer.start();
    try {
        const db::DemoSummary s = db::generateDemoData(file, o);
        // The leading newline ends the progress line. Elapsed milliseconds are shown to one
        // decimal, e.g. 12345 becomes "12.3".
        err() << "\n"
              << "Wrote " << s.bills << " bills with " << s.billLines << " lines, " << s.b2bBills << " B2B bills and "
              << s.purchaseBills << " purchase bills (" << s.purchaseLines << " lines) to " << file << " in "
              << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s.\n";
        err().flush();
    } catch (const db::DbError &e) {
        err() << "\nDemo data not written: " << e.message() << "\n";
        err().flush();
        return 1;
    }
    return 0;
}
