/*
 * Turns database failures and the state of a batched correction into message boxes titled
 * ShopTitle: a failed statement with the critical icon, a stopped correction with the exclamation
 * icon unless a failure came with it.
 */
#include "shell/QueryFailure.h"

#include "platform/MsgBox.h"
#include "shell/Module2.h"

namespace shell {

void reportFailure(const db::DbError &error)
{
    MsgBox(error.message(), vbCritical, Module2::ShopTitle);
}

QString batchesDone(const db::BatchProgress &progress)
{
    return QStringLiteral("%1 of %2 lines corrected").arg(progress.done).arg(progress.toDo);
}

QString batchesLeft(const db::BatchProgress &progress)
{
    // Finished is checked before recounting, so a run that completed its batches always reports
    // the lines still left.
    if (progress.finished)
        return QStringLiteral("%1 lines corrected, but %2 lines that the tills wrote meanwhile are still at the old "
                              "value. Run the correction again to correct them.")
            .arg(progress.done)
            .arg(progress.left);
    if (progress.recounting)
        return QStringLiteral("Stopped once the %1 lines found were corrected, while counting again for lines that the "
                              "tills wrote meanwhile. Run the correction again to correct any of them.")
            .arg(progress.done);
    if (progress.toDo < 0 || (progress.done == 0 && progress.toDo == 0))
        return QStringLiteral("Stopped before any line was corrected. Run the correction again to make it.");
    return QStringLiteral("Stopped part-way: %1 of %2 lines corrected, the others as they were. "
                          "Run the correction again to finish it.")
        .arg(progress.done)
        .arg(progress.toDo);
}

void reportBatchesLeft(const db::BatchProgress &progress, const std::optional<db::DbError> &failure)
{
    // The failure's own text comes first, then a blank line, then what is left.
    if (failure)
        MsgBox(failure->message() + QStringLiteral("\n\n") + batchesLeft(progress), vbCritical, Module2::ShopTitle);
    else
        MsgBox(batchesLeft(progress), vbExclamation, Module2::ShopTitle);
}

} // namespace shell
