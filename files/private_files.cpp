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
    fd_ = createTemporaryFolder(parent_.get(), &name_, &listed_);
    if (!fd_.valid())
        throw errors::ModuleError(errors::Message::CannotCreateFile, {target, systemReason(errno)});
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
