#pragma once
// Files of a database folder are opened only if they are what they claim to be: a FIFO or a
// device in place of a schema file would block the open (or the first read) for ever.

#include <QString>

namespace db::sqlite {

// Throws db::Error naming `path` when it exists and is not a regular file. A missing file
// passes: opening it gives SQLite's own error.
void checkDatabaseFile(const QString &path);

} // namespace db::sqlite
