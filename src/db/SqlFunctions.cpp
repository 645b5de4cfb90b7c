// SQL Server's scalar functions, as the reports call them, registered on SQLite so
// that every statement is written once for both engines.
#include "db/Connection.h"

#include <cmath>
#include <cstring>
#include <string>
#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QString>

namespace db {

namespace {

const char *const monthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
const char *const dayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// Reads the date part of an ISO text ("YYYY-MM-DD" with an optional time after it).
bool argDate(sqlite3_value *v, QDate &out)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return false;
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    if (!text)
        return false;
    const QString s = QString::fromUtf8(text).trimmed();
    out = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    return out.isValid();
}

QString argText(sqlite3_value *v)
{
    const unsigned char *t = sqlite3_value_text(v);
    return t ? QString::fromUtf8(reinterpret_cast<const char *>(t)) : QString();
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

// The date parts that datename and datepart accept, in SQL Server's spellings.
enum class Part { Year, Month, Day, Weekday, DayOfYear, Quarter, Unknown };

Part parsePart(const QString &raw)
{
    const QString p = raw.trimmed().toLower();
    if (p == u"yy" || p == u"yyyy" || p == u"year")
        return Part::Year;
    if (p == u"mm" || p == u"m" || p == u"month")
        return Part::Month;
    if (p == u"dd" || p == u"d" || p == u"day")
        return Part::Day;
    if (p == u"dw" || p == u"weekday")
        return Part::Weekday;
    if (p == u"dy" || p == u"y" || p == u"dayofyear")
        return Part::DayOfYear;
    if (p == u"qq" || p == u"q" || p == u"quarter")
        return Part::Quarter;
    return Part::Unknown;
}

int partNumber(Part part, const QDate &d)
{
    switch (part) {
    case Part::Year: return d.year();
    case Part::Month: return d.month();
    case Part::Day: return d.day();
    case Part::Weekday: return d.dayOfWeek() % 7 + 1; // Sunday = 1, as SQL Server's default
    case Part::DayOfYear: return d.dayOfYear();
    case Part::Quarter: return (d.month() - 1) / 3 + 1;
    case Part::Unknown: break;
    }
    return 0;
}

template <int (QDate::*Getter)() const>
void datePartFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    QDate d;
    if (!argDate(argv[0], d)) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, (d.*Getter)());
}

void datepartFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    QDate d;
    const Part part = parsePart(argText(argv[0]));
    if (part == Part::Unknown) {
        sqlite3_result_error(ctx, "datepart: unknown date part", -1);
        return;
    }
    if (!argDate(argv[1], d)) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, partNumber(part, d));
}

void datenameFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    QDate d;
    const Part part = parsePart(argText(argv[0]));
    if (part == Part::Unknown) {
        sqlite3_result_error(ctx, "datename: unknown date part", -1);
        return;
    }
    if (!argDate(argv[1], d)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (part == Part::Month)
        resultText(ctx, QString::fromLatin1(monthNames[d.month() - 1]));
    else if (part == Part::Weekday)
        resultText(ctx, QString::fromLatin1(dayNames[d.dayOfWeek() - 1]));
    else
        resultText(ctx, QString::number(partNumber(part, d)));
}

// STR(x, length = 10, decimals = 0): right-aligned text rounded half away from zero.
// Like SQL Server, decimals are given up one by one until the text fits, and a number
// whose integer part does not fit becomes `length` asterisks.
QString roundedText(double x, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // Round on the decimal text of the value, not on its binary approximation.
    const double scaled = QString::number(x * scale, 'g', 15).toDouble();
    const double rounded = std::round(scaled) / scale;
    QString text = QString::number(rounded, 'f', decimals);
    if (rounded == 0.0 && text.startsWith(QLatin1Char('-')))
        text.remove(0, 1);
    return text;
}

void strFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int length = argc > 1 ? sqlite3_value_int(argv[1]) : 10;
    int decimals = argc > 2 ? std::min(std::max(sqlite3_value_int(argv[2]), 0), 16) : 0;
    const double x = sqlite3_value_double(argv[0]);
    if (length <= 0) {
        sqlite3_result_null(ctx);
        return;
    }
    QString text = roundedText(x, decimals);
    while (text.size() > length && decimals > 0)
        text = roundedText(x, --decimals);
    if (text.size() > length)
        text = QString(length, QLatin1Char('*'));
    resultText(ctx, text.rightJustified(length, QLatin1Char(' ')));
}

// LEN counts characters without the trailing blanks, as SQL Server does.
void lenFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = argText(argv[0]);
    int n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    sqlite3_result_int(ctx, n);
}

void getdateFunction(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultText(ctx, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

struct FunctionDef
{
    const char *name;
    int argc;
    void (*fn)(sqlite3_context *, int, sqlite3_value **);
    bool deterministic;
};

} // namespace

void registerSqlServerFunctions(void *handle)
{
    auto *db = static_cast<sqlite3 *>(handle);
    static const FunctionDef defs[] = {
        {"month", 1, &datePartFunction<&QDate::month>, true},
        {"year", 1, &datePartFunction<&QDate::year>, true},
        {"day", 1, &datePartFunction<&QDate::day>, true},
        {"datepart", 2, &datepartFunction, true},
        {"datename", 2, &datenameFunction, true},
        {"str", 1, &strFunction, true},
        {"str", 2, &strFunction, true},
        {"str", 3, &strFunction, true},
        {"len", 1, &lenFunction, true},
        {"getdate", 0, &getdateFunction, false},
    };
    for (const FunctionDef &d : defs) {
        const int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db, d.name, d.argc, flags, nullptr, d.fn, nullptr, nullptr, nullptr);
    }
}

} // namespace db
