#pragma once
// The embedded backend: a database folder of SQLite files that offers the objects the
// module relies on in the plant's Oracle database (see database_folder.h for the files).
//
// A session is a private in-memory SQLite database with:
//   - schema TULMO (in memory, per session): CLAUSULA_IN, EMPRESAS_PERMITIDAS, DUAL;
//   - the schema files TULMO_PCP, TULMO_PEC, TULMO_VEN, TULMO_FIS and TULMO_MAT, attached
//     read-only when the role TULMO_USER is enabled (SET ROLE), since the role is what
//     grants reading them;
//   - Oracle's functions and the session's package routines.
// Statements are written in Oracle SQL and pass through the statement adapter.

#include "db/backend.h"

#include <memory>

namespace db::sqlite {

// Opens a session on the database folder, checking the user and password against the
// folder's security file. Throws db::Error (ORA-01017 for a wrong user or password).
std::unique_ptr<Backend> openBackend(const QString &folder, const ConnectParams &params);

} // namespace db::sqlite
