#include "db/backend.h"

#include "db/oracle/oracle_backend.h"
#include "db/sqlite/sqlite_backend.h"

namespace db {

std::unique_ptr<Backend> openBackend(const ConnectParams &params)
{
    static const QString kSqlitePrefix = QStringLiteral("sqlite:");
    if (params.database.startsWith(kSqlitePrefix, Qt::CaseInsensitive))
        return sqlite::openBackend(params.database.mid(kSqlitePrefix.size()), params);
    return oracle::openBackend(params);
}

} // namespace db
