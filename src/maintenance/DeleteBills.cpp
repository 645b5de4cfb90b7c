/*
 * Deletes every bill after an OK answer, running deleteAllBills as long work with no parent window
 * and showing a message once it completes. The procedure registers itself under "StartDeleteBills"
 * during static initialisation.
 */
#include "maintenance/DeleteBills.h"

#include <QString>

#include "maintenance/MaintenanceQueries.h"
#include "platform/MsgBox.h"
#include "shell/Database.h"
#include "shell/DbWork.h"
#include "shell/Module2.h"
#include "shell/QueryFailure.h"
#include "shell/WindowRegistry.h"

namespace maintenance {

void StartDeleteBills()
{
    // Cancel leaves every table as it was.
    if (MsgBox(QStringLiteral("Bill Print - (OK To Delete, Cancel To Save) "), vbOKCancel, Module2::ShopTitle) != vbOK)
        return;

    const bool done = shell::reportedLongWork(nullptr, QStringLiteral("Deleting the bills..."),
                                              [](LongWork &) { deleteAllBills(shell::connection()); });
    if (done)
        MsgBox(QStringLiteral("ALL BILLS ARE DELETED"), vbInformation, Module2::ShopTitle);
}

namespace {
// The flag exists only to make the registration call run when the program loads.
[[maybe_unused]] const bool registered =
    shell::WindowRegistry::addProcedure(QStringLiteral("StartDeleteBills"), &StartDeleteBills);
}

} // namespace maintenance
