#pragma once

#include "stock/ChangeLogWindow.h"

namespace stock {

// The item edit log of a period: the sale rate before and after each edit.
class frmProductEditReport : public ChangeLogWindow
{
    Q_OBJECT

public:
    frmProductEditReport();

    // Empties the grid in place; the period stays.
    void refresh();

protected:
    Query viewQuery() override { return productEditLogQuery(fromDate(), toDate()); }
};

} // namespace stock
