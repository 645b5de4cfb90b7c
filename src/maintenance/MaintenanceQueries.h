#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

namespace maintenance {

// The one row of PointsSet: the value of a point and which sales earn points.
struct PointsSetting
{
    double amount = 0;
    bool cash = false;
    bool credit = false;
    bool home = false;
};
// The setting as stored; none when the table has no row or no value.
std::optional<PointsSetting> readPointsSetting(db::Connection &c);
// Writes the setting in one transaction, making the row when the table has none.
void savePointsSetting(db::Connection &c, const PointsSetting &s);

// A row of GiftPoints, its fields as stored.
struct Gift
{
    QVariant code;
    QString name;
    QVariant points;
};
QList<Gift> giftList(db::Connection &c);
std::optional<Gift> findGift(db::Connection &c, qint64 code);
// The highest gift code; none when there is no gift.
std::optional<double> highestGiftCode(db::Connection &c);
// Adds the gift unless its code is taken (checked in the same transaction); false then.
bool addGift(db::Connection &c, qint64 code, const QString &name, double points);
// Change or delete the gift of the code; false when no gift has it (nothing changed).
bool updateGift(db::Connection &c, qint64 code, const QString &name, double points);
bool deleteGift(db::Connection &c, qint64 code);

// Empties the bills, their returns and the stock ledger and sets the bill number back
// to 0, in one transaction.
void deleteAllBills(db::Connection &c);

} // namespace maintenance
