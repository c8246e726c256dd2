#pragma once
// Files of a database folder are opened only if they are what they claim to be: a FIFO or a
// device in place of a schema file would block the open (or the first read) for ever, and a
// link or another user's file would read someone else's data under this folder's logins.

#include <QString>

namespace db::sqlite {

// Throws db::Error naming `path` when it exists and is a symbolic link, is not a regular file
// or belongs to another user. A missing file passes: opening it gives SQLite's own error.
void checkDatabaseFile(const QString &path);

// Throws db::Error naming the folder, or the entry in it, when the folder is not the user's
// own, others may write to it, or it holds an entry of another user's or a hot journal (a
// write that was interrupted, which SQLite would play back into the file it belongs to).
void checkDatabaseFolder(const QString &folder);

} // namespace db::sqlite
