// The dialect's comparison of texts, as SQL Server reads what it writes for SQL Server.
#include <gtest/gtest.h>

#include <cstring>

#include <sqlite3.h>

#include <QRegularExpression>

#include "db/SqlDialect.h"

namespace {

// SQL Server compares texts as if the shorter were padded with blanks, under every
// collation, the binary ones included.
int paddedBinary(void *, int n1, const void *s1, int n2, const void *s2)
{
    const auto trimmed = [](const void *s, int n) {
        while (n > 0 && static_cast<const char *>(s)[n - 1] == ' ')
            --n;
        return n;
    };
    const int a = trimmed(s1, n1), b = trimmed(s2, n2);
    const int c = std::memcmp(s1, s2, size_t(std::min(a, b)));
    return c != 0 ? c : a - b;
}

// The server's reading of a condition over the columns a and b, of the given types,
// on SQLite: DATALENGTH counts two bytes a character of an nvarchar, one of a varchar
// (the texts here are ASCII); '+' joins texts; N'...' is a Unicode literal.
QString asTheServerReadsIt(QString sql, const char *typeA, const char *typeB)
{
    for (const auto &[column, type] : {std::pair{"a", typeA}, std::pair{"b", typeB}}) {
        const QString bytes = QLatin1String(type) == QLatin1String("nvarchar") ? QStringLiteral("(2 * length(%1))")
                                                                               : QStringLiteral("length(%1)");
        sql.replace(QStringLiteral("DATALENGTH(%1)").arg(QLatin1String(column)), bytes.arg(QLatin1String(column)));
    }
    sql.replace(QRegularExpression(QStringLiteral("\\+ N?'")), QStringLiteral("|| '"));
    return sql;
}

TEST(SqlDialect, SqlServerTextsDifferByEveryCharacterWhateverTheColumnTypes)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_create_collation_v2(db, "Latin1_General_BIN2", SQLITE_UTF8, nullptr, paddedBinary, nullptr);
    const QString condition = db::SqlDialect(db::Engine::SqlServer).textDiffers(QStringLiteral("a"), QStringLiteral("b"));
    const struct
    {
        const char *a, *b;
        bool differs;
    } cases[] = {
        {"0401", "0401", false}, {"0401", "0402", true},  {"0401A", "0401a", true}, {"0401", "0401 ", true},
        {"", " ", true},         {nullptr, nullptr, false}, {nullptr, "0401", true}, {"", nullptr, true},
    };
    for (const char *typeA : {"varchar", "nvarchar"}) {
        for (const char *typeB : {"varchar", "nvarchar"}) {
            const QByteArray sql =
                QStringLiteral("SELECT (%1) IS 1 FROM (SELECT ? AS a, ? AS b)").arg(asTheServerReadsIt(condition, typeA, typeB)).toUtf8();
            for (const auto &c : cases) {
                sqlite3_stmt *s = nullptr;
                ASSERT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
                for (int i : {0, 1}) {
                    const char *v = i == 0 ? c.a : c.b;
                    v ? sqlite3_bind_text(s, i + 1, v, -1, SQLITE_STATIC) : sqlite3_bind_null(s, i + 1);
                }
                ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
                EXPECT_EQ(sqlite3_column_int(s, 0) == 1, c.differs)
                    << typeA << " '" << (c.a ? c.a : "NULL") << "' against " << typeB << " '" << (c.b ? c.b : "NULL") << "'";
                sqlite3_finalize(s);
            }
        }
    }
    sqlite3_close(db);
}

} // namespace
