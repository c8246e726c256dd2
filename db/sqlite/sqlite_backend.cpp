#include "db/sqlite/sqlite_backend.h"

#include "db/error.h"

namespace db::sqlite {

std::unique_ptr<Backend> openBackend(const QString &, const ConnectParams &)
{
    throw Error(QStringLiteral("not yet"));
}

} // namespace db::sqlite
