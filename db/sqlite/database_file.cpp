#include "db/sqlite/database_file.h"

#include "db/error.h"

#include <QFileInfo>

namespace db::sqlite {

void checkDatabaseFile(const QString &path)
{
    // isFile() is true for regular files only (a FIFO, socket or device is not one), after
    // following a link.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw Error(QStringLiteral("Cannot read database file %1: not a regular file").arg(path));
}

} // namespace db::sqlite
