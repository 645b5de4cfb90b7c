#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

namespace db {

// A statement with its bound values, in the order of its '?' placeholders.
struct Query
{
    QString sql = {};
    QVariantList params = {};
};

// "col >= ? AND col < ?" with periodParams(): the first day and the day after the
// last, so the last day is included for date and date-time columns alike.
QString periodFilter(const QString &column);
QVariantList periodParams(const QDate &from, const QDate &to);

} // namespace db
