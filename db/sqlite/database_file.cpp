#include "db/sqlite/database_file.h"

#include "db/error.h"

#include <QFile>

#include <string>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db::sqlite {

namespace {

[[noreturn]] void refuseFile(const QString &path, const QString &why)
{
    throw Error(QStringLiteral("Cannot read database file %1: %2").arg(path, why));
}

[[noreturn]] void refuseFolder(const QString &folder, const QString &why)
{
    throw Error(QStringLiteral("Cannot use database folder %1: %2").arg(folder, why));
}

bool isJournal(const std::string &name)
{
    for (const std::string suffix : {"-journal", "-wal"})
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
    return false;
}

} // namespace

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
        refuseFile(path, QLatin1String(why));
}

void checkDatabaseFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return; // opening its files says why
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    struct Closer {
        DIR *dir;
        ~Closer() { ::closedir(dir); }
    } closer{dir};
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid())
        refuseFolder(folder, QStringLiteral("it belongs to another user"));
    if (st.st_mode & 022)
        refuseFolder(folder, QStringLiteral("other users may write to it"));
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || ::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const QString path = folder + u'/' + QFile::decodeName(entry->d_name);
        if (st.st_uid != ::geteuid())
            refuseFile(path, QStringLiteral("it belongs to another user"));
        if (isJournal(name) && st.st_size > 0)
            refuseFile(path, QStringLiteral("it holds a write that was interrupted (a hot journal); "
                                            "restore the folder from a copy"));
    }
}

} // namespace db::sqlite
