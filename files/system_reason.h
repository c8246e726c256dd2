#pragma once
// The reason a file operation failed, from the system's error number, in the module's words.

#include <QString>

namespace files {

// "não há espaço no disco" for ENOSPC, and so on; the system's own text for a rare one.
QString systemReason(int error);

// The error number that explains a write to `path` that failed without saying why (a library
// that only says it could not write): ENOSPC when the file system holding `path` has next to
// no room left for this user, EFBIG when the file reached the process's file-size limit;
// 0 when neither.
int storageError(const QString &path);

} // namespace files
