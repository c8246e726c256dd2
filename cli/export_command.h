#pragma once
// r20 export: the report for the filters given as options, through the same request the window
// runs, written as CSV files, as PDF and as a workbook, each when its option is given.

#include "cli/command.h"

namespace cli {

// The entry of the command table.
Command exportCommand();

int runExport(const Arguments &args, Io &io);

} // namespace cli
