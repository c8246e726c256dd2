#pragma once
// The reason a file operation failed, from the system's error number, in the module's words.

#include <QString>

namespace files {

// "não há espaço no disco" for ENOSPC, and so on; the system's own text for a rare one.
QString systemReason(int error);

} // namespace files
