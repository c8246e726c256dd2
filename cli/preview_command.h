#pragma once
// r20 preview: the report of the filters given as options, in the preview window.

#include "cli/command.h"

namespace cli {

// The entry of the command table.
Command previewCommand();

int runPreview(const Arguments &args, Io &io);

} // namespace cli
