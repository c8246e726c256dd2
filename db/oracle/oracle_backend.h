#pragma once
// The Oracle backend: OCI from Oracle Instant Client, loaded at run time (db/oracle/oci_api.h).
// Each statement commits on its own; a lost connection makes every later call fail at once.

#include "db/backend.h"

#include <cstddef>
#include <memory>

namespace db::oracle {

// Rows executeBatch sends per round trip (one array execute).
inline constexpr std::size_t kBatchRows = 1000;

// Logs on to params.database (a net service name or Easy Connect string) as params.userName.
// Throws db::Error when the client library cannot be loaded (saying where it was looked for)
// or with the database's ORA- text when the logon fails.
std::unique_ptr<Backend> openBackend(const ConnectParams &params);

} // namespace db::oracle
