#include "files/runtime_folder.h"

#include "errors/error.h"
#include "files/system_reason.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

[[noreturn]] void cannotCreate(const QString &path, const QString &reason)
{
    throw errors::ModuleError(errors::Message::CannotCreateFolder, {path, reason});
}

// The folder, opened without following a link, when it is this user's and (`closed`) nobody
// else may enter it.
Descriptor openOwn(int at, const QByteArray &name, const QString &path, bool closed)
{
    Descriptor fd(::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid())
        cannotCreate(path, systemReason(errno));
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || st.st_uid != ::geteuid() || (closed && (st.st_mode & 077) != 0))
        cannotCreate(path, errors::text(errors::Message::ReasonFolderNotPrivate));
    return fd;
}

} // namespace

bool makeOwnPrivateFolder(const QByteArray &path)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    const Descriptor fd(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid())
        return false;
    struct stat st;
    return ::fstat(fd.get(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           ((st.st_mode & 07777) == 0700 || ::fchmod(fd.get(), 0700) == 0);
}

QString fallbackRuntimeFolder()
{
    return QDir::tempPath() + QStringLiteral("/runtime-") +
           qEnvironmentVariable("USER", QStringLiteral("r20"));
}

OpenFolder openModuleRuntimeFolder()
{
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) {
        runtime = fallbackRuntimeFolder();
        makeOwnPrivateFolder(QFile::encodeName(runtime));
    }
    const Descriptor parent = openOwn(AT_FDCWD, QFile::encodeName(runtime), runtime, true);
    const QString path = runtime + QStringLiteral("/r20");
    if (::mkdirat(parent.get(), "r20", 0700) != 0 && errno != EEXIST)
        cannotCreate(path, systemReason(errno));
    // Inside a folder nobody else may enter, its own mode matters no more.
    return {openOwn(parent.get(), "r20", path, false), path};
}

} // namespace files
