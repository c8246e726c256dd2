#include "db/oracle/oracle_backend.h"

#include "db/error.h"

namespace db::oracle {

std::unique_ptr<Backend> openBackend(const ConnectParams &)
{
    throw Error(QStringLiteral("The Oracle backend is not built yet"));
}

} // namespace db::oracle
