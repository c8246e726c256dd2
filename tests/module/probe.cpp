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
