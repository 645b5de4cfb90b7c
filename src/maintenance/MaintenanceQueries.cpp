#include "maintenance/MaintenanceQueries.h"

#include "db/Batch.h"
#include "db/Connection.h"
#include "db/Recordset.h"

namespace maintenance {

std::optional<PointsSetting> readPointsSetting(db::Connection &c)
{
    db::Recordset rs;
    // The value is read as a number: str(PointAmt,8,2) would round 123456.75 to
    // 123456.8, and MODIFY would then store the rounded figure.
    rs.open(QStringLiteral("Select PointAmt,CashPoint,CreditPoint,HomePoint from PointsSet"), c);
    if (rs.atEOF() || rs.isNull(0))
        return std::nullopt;
    return PointsSetting{.amount = rs.number(0),
                         .cash = rs.field(1).toInt() == 1,
                         .credit = rs.field(2).toInt() == 1,
                         .home = rs.field(3).toInt() == 1};
}

void savePointsSetting(db::Connection &c, const PointsSetting &s)
{
    const QVariantList values{s.amount, int(s.cash), int(s.credit), int(s.home)};
    db::Transaction t(c);
    // The one row of the setting; made when the table has none, so that the change
    // is not lost.
    if (c.execute(QStringLiteral("Update PointsSet set PointAmt=?,CashPoint=?,CreditPoint=?,HomePoint=?"), values)
        == 0)
        c.execute(QStringLiteral("Insert into PointsSet (PointAmt,CashPoint,CreditPoint,HomePoint) values (?,?,?,?)"),
                  values);
    t.commit();
}

namespace {

Gift giftAt(const db::Recordset &rs)
{
    return {.code = rs.field(0), .name = rs.text(1), .points = rs.field(2)};
}

} // namespace

QList<Gift> giftList(db::Connection &c)
{
    db::Recordset rs;
    rs.open(QStringLiteral("Select GiftCode,GiftName,NoOfPoints from GiftPoints order by GiftCode"), c);
    QList<Gift> gifts;
    gifts.reserve(rs.recordCount());
    for (; !rs.atEOF(); rs.moveNext())
        gifts.append(giftAt(rs));
    return gifts;
}

std::optional<Gift> findGift(db::Connection &c, qint64 code)
{
    db::Recordset rs;
    rs.open(QStringLiteral("Select GiftCode,GiftName,NoOfPoints from GiftPoints where GiftCode=?"), c, {code});
    if (rs.atEOF() || rs.isNull(0))
        return std::nullopt;
    return giftAt(rs);
}

std::optional<double> highestGiftCode(db::Connection &c)
{
    db::Recordset rs;
    rs.open(QStringLiteral("Select max(GiftCode) from GiftPoints"), c);
    if (rs.atEOF() || rs.isNull(0))
        return std::nullopt;
    return rs.number(0);
}

bool addGift(db::Connection &c, qint64 code, const QString &name, double points)
{
    db::Transaction t(c);
    // Another gift may have taken the code since ADD NEW proposed it.
    db::Recordset rs;
    rs.open(QStringLiteral("Select count(*) from GiftPoints where GiftCode=?"), c, {code});
    if (rs.number(0) > 0)
        return false;
    c.execute(QStringLiteral("Insert into GiftPoints values (?,?,?)"), {code, name, points});
    t.commit();
    return true;
}

// The statement's own count of the rows it changed, not a trigger's, tells whether a
// gift had the code when it ran.
bool updateGift(db::Connection &c, qint64 code, const QString &name, double points)
{
    return db::executeAll(c, {{QStringLiteral("Update GiftPoints set GiftName=?,NoOfPoints=? where GiftCode=?"),
                               {name, points, code}}})
           > 0;
}

bool deleteGift(db::Connection &c, qint64 code)
{
    return db::executeAll(c, {{QStringLiteral("Delete from GiftPoints where GiftCode=?"), {code}}}) > 0;
}

void deleteAllBills(db::Connection &c)
{
    static const char *const statements[] = {
        "delete from salestemp", "delete from sales",       "delete from salesreturn",
        "delete from salesreturntemp", "delete from stockledger", "update bill_no set billno=0",
    };
    QList<db::Query> batch;
    for (const char *sql : statements)
        batch.append({QString::fromLatin1(sql)});
    db::TimeoutScope timeout(c, 800);
    db::executeAll(c, batch);
}

} // namespace maintenance
