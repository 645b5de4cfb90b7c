#include "maintenance/DeleteBills.h"

#include <QString>

#include "db/Connection.h"
#include "platform/MsgBox.h"
#include "shell/DbWork.h"
#include "shell/Module2.h"
#include "shell/QueryFailure.h"
#include "shell/WindowRegistry.h"

namespace maintenance {

void StartDeleteBills()
{
    if (MsgBox(QStringLiteral("Bill Print - (OK To Delete, Cancel To Save) "), vbOKCancel, Module2::ShopTitle) != vbOK)
        return;

    static const char *const statements[] = {
        "delete from salestemp", "delete from sales",       "delete from salesreturn",
        "delete from salesreturntemp", "delete from stockledger", "update bill_no set billno=0",
    };
    const bool done = shell::ReportedLongWork(nullptr, QStringLiteral("Deleting the bills..."), [](LongWork &) {
        db::TimeoutScope timeout(Module2::DbConnection, 800);
        db::Transaction t(Module2::DbConnection);
        for (const char *sql : statements)
            Module2::DbConnection.execute(QString::fromLatin1(sql));
        t.commit();
    });
    if (done)
        MsgBox(QStringLiteral("ALL BILLS ARE DELETED"), vbInformation, Module2::ShopTitle);
}

namespace {
[[maybe_unused]] const bool registered =
    shell::WindowRegistry::addProcedure(QStringLiteral("StartDeleteBills"), &StartDeleteBills);
}

} // namespace maintenance
