#include "shell/PrintRoad.h"

#include "db/Connection.h"
#include "db/RowWriter.h"
#include "db/WorkTable.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "shell/LongWork.h"
#include "shell/Module2.h"
#include "shell/QueryFailure.h"

namespace shell::PrintRoad {

bool ask(const QString &question)
{
    if (question.isEmpty())
        return true;
    Module2::PrintAnswer = MsgBox(question, vbOKCancel, Module2::ShopTitle);
    return Module2::PrintAnswer == vbOK;
}

bool writeTable(const PrintSpec &spec, const FlexGrid &grid, QWidget *owner)
{
    const auto write = [&](LongWork &work) {
        return db::refillTables(Module2::DbConnection, {spec.table}, [&] {
            db::RowWriter writer(Module2::DbConnection, spec.table);
            const int rows = grid.rows();
            for (int r = 1; r < rows; ++r) {
                if (r % 512 == 0 && !work.tick())
                    return false; // cancelled: the transaction rolls back
                const bool prints = spec.rowPrints ? spec.rowPrints(r) : grid.number(r, spec.keyColumn) > 0;
                if (!prints || !spec.rowValues)
                    continue;
                writer.insert(spec.rowValues(r));
            }
            return true;
        });
    };
    return ReportedLongWork(owner, QStringLiteral("Preparing the report..."), write, spec.failureMessage);
}

} // namespace shell::PrintRoad
