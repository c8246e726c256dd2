#pragma once
// The embedded backend: a database folder of SQLite files that offers the objects the
// module relies on in the plant's Oracle database.

#include "db/backend.h"

namespace db::sqlite {

// Opens a session on the database folder, checking the user and password against the
// folder's security file.
std::unique_ptr<Backend> openBackend(const QString &folder, const ConnectParams &params);

} // namespace db::sqlite
