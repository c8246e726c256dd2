#include "forms/runtime_dir.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace forms {

namespace {

// Whether `path` is, or now is, a folder of this user's that nobody else may enter. The path
// lies in a shared folder: a link or another user's folder there is left alone, and only the
// folder itself, opened without following a link, may have its mode set.
bool ownPrivateFolder(const QByteArray &path)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    const bool own = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
                     ((st.st_mode & 07777) == 0700 || ::fchmod(fd, 0700) == 0);
    ::close(fd);
    return own;
}

} // namespace

void provideRuntimeDir()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QString dir = QDir::tempPath() + QStringLiteral("/runtime-") +
                        qEnvironmentVariable("USER", QStringLiteral("r20"));
    const QByteArray path = QFile::encodeName(dir);
    if (ownPrivateFolder(path))
        qputenv("XDG_RUNTIME_DIR", path);
}

} // namespace forms
