#pragma once
// Registering the backend's C++ functions with SQLite. SQLite is C: an exception must never
// unwind through sqlite3_step. Every function therefore runs behind one guard that turns an
// exception into the statement's error (its what() becomes the error text), and a registration
// that SQLite refuses is an error at once rather than a missing function later.

#include <QByteArray>

#include <cstddef>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace db::sqlite {

using SqlFunction = void (*)(sqlite3_context *ctx, int argc, sqlite3_value **argv);

struct SqlFunctionDef {
    const char *name; // as the statements write it; "SCHEMA.PACKAGE.ROUTINE" for a routine
    int argc;         // -1: any number of arguments
    SqlFunction fn;
};

// The SQL function a name becomes: a package routine's dots become '_'
// ("TULMO.PKG_TULMO.SET_EMPRESA" is TULMO_PKG_TULMO_SET_EMPRESA); other names stay as written.
QByteArray sqlFunctionName(const char *name);

// Registers each function under sqlFunctionName(name). `flags` adds to SQLITE_UTF8 (for example
// SQLITE_DETERMINISTIC). Throws db::Error naming the function when SQLite refuses one.
void registerFunctions(sqlite3 *db, const SqlFunctionDef *defs, std::size_t count, int flags,
                       void *userData = nullptr);

template <std::size_t N>
void registerFunctions(sqlite3 *db, const SqlFunctionDef (&defs)[N], int flags,
                       void *userData = nullptr)
{
    registerFunctions(db, defs, N, flags, userData);
}

// The user data given when the function was registered.
void *functionData(sqlite3_context *ctx);

} // namespace db::sqlite
