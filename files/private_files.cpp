#include "files/private_files.h"

#include "errors/error.h"
#include "files/runtime_folder.h"
#include "files/system_reason.h"
#include "files/temporaries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

void makePrivateFolders(const QString &path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QStringList parts = absolute.split(u'/', Qt::SkipEmptyParts);
    QString folder;
    for (const QString &part : parts) {
        folder += u'/' + part;
        const QByteArray name = QFile::encodeName(folder);
        if (::mkdir(name.constData(), 0700) == 0)
            continue;
        int error = errno;
        struct stat st;
        if (error == EEXIST && ::stat(name.constData(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                continue;
            error = ENOTDIR;
        }
        throw errors::ModuleError(errors::Message::CannotCreateFolder, {path, systemReason(error)});
    }
}

void createPrivateFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw errors::ModuleError(errors::Message::CannotCreateFile, {path, systemReason(errno)});
    ::close(fd);
}

TemporaryFolder::TemporaryFolder(const QString &target)
{
    OpenFolder runtime;
    try {
        runtime = openModuleRuntimeFolder();
    } catch (const errors::ModuleError &e) {
        throw errors::ModuleError(errors::Message::CannotCreateFile, {target, e.message()});
    }
    parent_ = std::move(runtime.fd);
    removeStaleFolders(parent_.get());
    for (int attempt = 0; !fd_.valid(); ++attempt) {
        const auto listing = lockTemporaries();
        QByteArray pattern = QFile::encodeName(runtime.path) + "/.r20-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw errors::ModuleError(errors::Message::CannotCreateFile, {target, systemReason(errno)});
        name_ = pattern.mid(pattern.lastIndexOf('/') + 1);
        Descriptor fd(::openat(parent_.get(), name_.constData(),
                               O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st, now;
        // Another run's clean-up may have taken the new folder between its creation and the lock.
        if (!fd.valid() || !lockAsWriter(fd.get()) || ::fstat(fd.get(), &st) != 0 ||
            ::fstatat(parent_.get(), name_.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
            st.st_ino != now.st_ino) {
            if (attempt == 100)
                throw errors::ModuleError(errors::Message::CannotCreateFile,
                                          {target, systemReason(EEXIST)});
            continue;
        }
        fd_ = std::move(fd);
        listed_ = listTemporaryFolder(parent_.get(), name_);
    }
    path_ = runtime.path + u'/' + QFile::decodeName(name_);
}

TemporaryFolder::~TemporaryFolder()
{
    const auto listing = lockTemporaries();
    removeEntry(parent_.get(), name_.constData());
    forgetTemporary(listed_);
}

QString TemporaryFolder::filePath(const QString &name) const
{
    return path_ + u'/' + name;
}

} // namespace files
