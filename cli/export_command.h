#pragma once
// r20 export: the report's data for the filters given as options, through the same request
// the window runs, written as CSV files.

#include "cli/commands.h"

namespace cli {

// The entry of the command table.
Command exportCommand();

int runExport(const QStringList &args, Io &io);

} // namespace cli
