#pragma once

#include <optional>
#include <type_traits>

#include "db/Batch.h"
#include "db/DbError.h"

namespace shell {

// Reports a failed statement: its text in a message box titled ShopTitle, critical icon.
void reportFailure(const db::DbError &error);

// How far a correction run in batches (db::runInBatches) is, under its progress box's
// label: the lines corrected of the lines to correct.
QString batchesDone(const db::BatchProgress &progress);
// What a correction run in batches that stopped part-way tells: how many lines it
// corrected of those it found, and that running it again finishes it (stopped as it
// counted again after its batches: that every line found is corrected); or, when every
// batch ran but the tills wrote lines faster than it corrected them, how many lines are
// still to correct.
QString batchesLeft(const db::BatchProgress &progress);
// Tells it, after the failure that stopped it (critical icon) or alone.
void reportBatchesLeft(const db::BatchProgress &progress, const std::optional<db::DbError> &failure);

// Runs work that reads or writes the database, with its recordsets local to it. A
// failing statement is reported and the result is false, as after a statement the user
// cancelled (nothing told); otherwise the work's own answer (true for work that answers
// nothing).
template <typename Work>
bool reported(Work &&work)
{
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            return true;
        } else {
            return bool(work());
        }
    } catch (const db::QueryCancelled &) {
        return false;
    } catch (const db::DbError &e) {
        reportFailure(e);
        return false;
    }
}

} // namespace shell
