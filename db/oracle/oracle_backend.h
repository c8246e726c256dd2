#pragma once
// The Oracle backend over OCI, loaded at run time.

#include "db/backend.h"

namespace db::oracle {

std::unique_ptr<Backend> openBackend(const ConnectParams &params);

} // namespace db::oracle
