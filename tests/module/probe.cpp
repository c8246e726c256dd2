// Test-only inspection of the module's session, built into a test copy of the library
// (libr20_probe.so); the shipped libr20.so has no such function.

#include "data/global_library.h"
#include "data/shared_queries.h"

extern "C" {

__attribute__((visibility("default"))) int r20probe_EmpresaAtual()
{
    return data::EmpresaAtual(data::Global_Library->DBXConnection).toInt32();
}

__attribute__((visibility("default"))) int r20probe_isConnected()
{
    return data::Global_Library && data::Global_Library->DBXConnection.isOpen() ? 1 : 0;
}
}

extern "C" {

// The number of rows of a query on the module's connection; its error goes to the caller.
__attribute__((visibility("default"))) int r20probe_queryRows(const char *sql)
{
    return data::Global_Library->DBXConnection.query(QString::fromUtf8(sql)).recordCount();
}
}

extern "C" {

// Statements the module's connection holds open now (0 between requests).
__attribute__((visibility("default"))) int r20probe_openStatements()
{
    return data::Global_Library ? data::Global_Library->DBXConnection.openStatements() : 0;
}
}
