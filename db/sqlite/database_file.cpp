#include "db/sqlite/database_file.h"

#include "db/error.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace db::sqlite {

void checkDatabaseFile(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return;
    const char *why = S_ISLNK(st.st_mode)        ? "it is a symbolic link"
                      : !S_ISREG(st.st_mode)     ? "not a regular file"
                      : st.st_uid != ::geteuid() ? "it belongs to another user"
                                                 : nullptr;
    if (why)
        throw Error(QStringLiteral("Cannot read database file %1: %2").arg(path, QLatin1String(why)));
}

} // namespace db::sqlite
