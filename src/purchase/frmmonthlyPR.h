#pragma once

#include "purchase/frmMPreport.h"

namespace purchase {

// The older monthly register: the GRNs of one supplier, sorted by GRN number, with
// the net total, the same print and the same hand-over. Nothing opens it.
class frmmonthlyPR : public frmMPreport
{
    Q_OBJECT

public:
    frmmonthlyPR() : frmMPreport(Older{}) {}
};

} // namespace purchase
