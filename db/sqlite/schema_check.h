#pragma once
// A schema file is read only when whole: SQLite reads a damaged page as it finds it, and the
// report's numbers would be wrong without a word. A file's structure is checked (PRAGMA
// quick_check) whenever the file changed since it was last found whole. The files found whole
// are remembered by identity, size and times, in this process and in the user's private runtime
// folder ($XDG_RUNTIME_DIR, when it is a folder of the user's alone), so an unchanged file costs
// one stat per connect.

#include <QString>

namespace db::sqlite {

// Throws db::Error naming `path` when the file is empty or its structure is damaged. A file
// that cannot be stat-ed passes: opening it gives the error that says why.
void requireWholeSchemaFile(const QString &path);

} // namespace db::sqlite
