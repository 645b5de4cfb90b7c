#pragma once

#include "db/Connection.h"

namespace shell {

// The program's one connection, opened at sign-in. Windows and procedures hand it
// to the query functions of their subsystem, which never reach for it themselves.
db::Connection &connection();

} // namespace shell
