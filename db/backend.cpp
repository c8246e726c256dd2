#include "db/backend.h"

#include "db/error.h"

#include "db/oracle/oracle_backend.h"
#include "db/sqlite/sqlite_backend.h"

namespace db {

std::unique_ptr<Backend> openBackend(const ConnectParams &params)
{
    static const QString kSqlitePrefix = QStringLiteral("sqlite:");
    if (params.database.startsWith(kSqlitePrefix, Qt::CaseInsensitive)) {
        const QString folder = params.database.mid(kSqlitePrefix.size());
        // An empty name would be the current folder, whatever it holds; a NUL would cut the name.
        const char *fault = folder.trimmed().isEmpty()  ? "no folder follows \"sqlite:\""
                            : folder.contains(QChar(0)) ? "the folder's name holds a NUL character"
                                                        : nullptr;
        if (fault)
            throw Error(QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier "
                                       "specified (%1)")
                            .arg(QLatin1String(fault)),
                        12154);
        return sqlite::openBackend(folder, params);
    }
    return oracle::openBackend(params);
}

} // namespace db
