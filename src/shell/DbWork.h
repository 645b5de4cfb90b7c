#pragma once

#include <optional>
#include <type_traits>

#include "db/Connection.h"
#include "platform/LongWork.h"
#include "shell/Module2.h"
#include "shell/QueryFailure.h"

namespace shell {

// Long work on the program's connection: while it lives, every statement of
// Module2::DbConnection calls tick() as it runs or waits for a lock; Cancel stops the
// statement, which throws db::QueryCancelled (its batch rolls back).
class DbWork : public LongWork
{
public:
    DbWork(QWidget *owner, QString label)
        : LongWork(owner, std::move(label))
        , m_watch(Module2::DbConnection, callback())
    {
    }

private:
    // Goes before the progress box and cursor of the base, so that the connection
    // stops calling tick() before anything else goes.
    db::ProgressWatch m_watch;
};

// Runs work on the database as long work (DbWork): a Cancel ends it silently; a
// failing statement is told once the progress box has gone, with `failureMessage` when
// one is given, else its own text. The work takes the LongWork (for tick() in loops of
// its own) and answers like Reported's; false after a cancel or a failure.
template <typename Work>
bool reportedLongWork(QWidget *owner, const QString &label, Work &&work, const QString &failureMessage = {})
{
    std::optional<db::DbError> failure;
    bool result = false;
    {
        DbWork longWork(owner, label);
        try {
            if constexpr (std::is_void_v<decltype(work(longWork))>) {
                work(longWork);
                result = true;
            } else {
                result = bool(work(longWork));
            }
        } catch (const db::QueryCancelled &) {
            return false;
        } catch (const db::DbError &e) {
            failure = e;
        }
    }
    if (failure) {
        reportFailure(failureMessage.isEmpty() ? *failure : db::DbError(failureMessage));
        return false;
    }
    return result;
}

// Runs a correction made of batches (db::runInBatches) as long work: the work takes the
// LongWork and the db::BatchProgress to fill, and the progress box shows the lines
// corrected of the lines to correct after each batch. True once every batch is done and
// no line is left; when a Cancel or a failure stops it part-way, or lines that the tills
// wrote meanwhile are left, one message tells how far it got (reportBatchesLeft) and the
// answer is false.
template <typename Work>
bool batchedLongWork(QWidget *owner, const QString &label, Work &&work)
{
    db::BatchProgress progress;
    std::optional<db::DbError> failure;
    {
        DbWork longWork(owner, label);
        progress.moved = [&longWork](const db::BatchProgress &p) {
            longWork.showProgress(p.done, p.toDo, batchesDone(p));
        };
        try {
            work(longWork, progress);
        } catch (const db::QueryCancelled &) {
        } catch (const db::DbError &e) {
            failure = e;
        }
        progress.moved = {};
    }
    if (progress.finished && progress.left == 0)
        return true;
    reportBatchesLeft(progress, failure);
    return false;
}

} // namespace shell
