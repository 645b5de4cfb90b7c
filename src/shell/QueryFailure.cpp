#include "shell/QueryFailure.h"

#include "platform/MsgBox.h"
#include "shell/Module2.h"

namespace shell {

void reportFailure(const db::DbError &error)
{
    MsgBox(error.message(), vbCritical, Module2::ShopTitle);
}

} // namespace shell
