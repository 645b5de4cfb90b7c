#pragma once

#include <optional>
#include <utility>

#include <QDate>
#include <QString>

#include "db/DbError.h"
#include "shell/DbWork.h"

class QWidget;

// The steps of a View that every window of figures shares, the report frame and the
// chart windows alike.
namespace shell {

// A refused input: the message titled ShopTitle with `icon`, the focus to `focus`
// (when given); false, so that a check can end with it.
bool refuse(const QString &message, QWidget *focus, int icon);

// FromDateText and ToDateText, the period a View or print names.
void setPeriodTexts(const QDate &from, const QDate &to);

// The reading step: `read` under a LongWork titled `label`. Its result; nothing after
// a cancel (not told) or a failure, which goes to `failed` while nothing on screen has
// changed yet.
template <typename Read, typename Failed>
auto readForView(QWidget *owner, const QString &label, Read &&read, Failed &&failed)
    -> std::optional<decltype(read(std::declval<LongWork &>()))>
{
    DbWork work(owner, label);
    try {
        return read(work);
    } catch (const db::QueryCancelled &) {
        return std::nullopt;
    } catch (const db::DbError &e) {
        failed(e);
        return std::nullopt;
    }
}

} // namespace shell
