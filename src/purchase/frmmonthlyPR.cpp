#include "purchase/frmmonthlyPR.h"

#include "shell/WindowRegistry.h"

namespace purchase {

// Nothing in the main window names it; it is registered so that its own Refresh can
// show it again.
REGISTER_WINDOW(frmmonthlyPR)

} // namespace purchase
