#pragma once
// The module's connection, Global_Library.DBXConnection, for the exports and the show routine.

#include "db/connection.h"

namespace r20module {

// Throws errors::ModuleError once LibExit has freed the data module.
db::Connection &moduleConnection();

} // namespace r20module
