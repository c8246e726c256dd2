#include "files/output_file.h"

#include "errors/error.h"
#include "files/system_reason.h"
#include "files/temporaries.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

constexpr qsizetype kBufferSize = qsizetype(64) * 1024;
constexpr int kTemporaryReplaced = -1; // no error number of the system's
constexpr int kFolderReplaced = -2;

[[noreturn]] void cannotCreate(const QString &path, int error)
{
    throw errors::ModuleError(errors::Message::CannotCreateFile, {path, systemReason(error)});
}

} // namespace

OutputFile::OutputFile(const QString &path, Access access) : path_(path)
{
    const QFileInfo info(path);
    folderPath_ = QFile::encodeName(info.absolutePath());
    folder_ = Descriptor(::open(folderPath_.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder_.valid())
        cannotCreate(path, errno);
    name_ = QFile::encodeName(info.fileName());
    create(access);
}

OutputFile::OutputFile(int folder, const QString &name, const QString &path, Access access)
    : path_(path), folder_(::fcntl(folder, F_DUPFD_CLOEXEC, 0)), name_(QFile::encodeName(name))
{
    if (!folder_.valid())
        cannotCreate(path, errno);
    create(access);
}

void OutputFile::create(Access access)
{
    if (name_.isEmpty())
        cannotCreate(path_, EISDIR);
    mode_t keepMode = 0;
    struct stat st;
    if (::fstatat(folder_.get(), name_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode))
            cannotCreate(path_, EISDIR);
        if (access == Access::Shared && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            keepMode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        cannotCreate(path_, errno);
    }
    removeStaleFiles(folder_.get());
    const mode_t mode = access == Access::Private ? 0600 : 0666;
    for (int attempt = 0; fd_ < 0; ++attempt) {
        const auto listing = lockTemporaries();
        temporary_ = newTemporaryFileName();
        const int fd = ::openat(folder_.get(), temporary_.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && (errno != EEXIST || attempt == 100))
            cannotCreate(path_, errno);
        if (fd < 0)
            continue;
        // Another run's clean-up may have taken the new file between its creation and the lock.
        if (!lockAsWriter(fd) || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        listed_ = listTemporaryFile(folder_.get(), temporary_, fd_);
    }
    if (keepMode)
        ::fchmod(fd_, keepMode); // the temporary file is ours: as QSaveFile kept the mode
    QIODevice::open(QIODevice::WriteOnly);
}

OutputFile::~OutputFile()
{
    discard();
}

bool OutputFile::temporaryIsOurs() const
{
    return isNamed(fd_, folder_.get(), temporary_.constData());
}

void OutputFile::discard()
{
    if (listed_) {
        const auto listing = lockTemporaries();
        // Only our own file: another program may have put something else under its name.
        if (!committed_ && temporaryIsOurs())
            ::unlinkat(folder_.get(), temporary_.constData(), 0);
        forgetTemporary(listed_);
        listed_ = 0;
    }
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    temporary_.clear();
    buffer_.clear();
    if (isOpen())
        QIODevice::close();
}

bool OutputFile::writeBuffer()
{
    const char *next = buffer_.constData();
    qsizetype left = buffer_.size();
    while (left > 0 && error_ == 0) {
        const ssize_t written = ::write(fd_, next, size_t(left));
        if (written < 0 && errno != EINTR)
            error_ = errno;
        if (written > 0) {
            next += written;
            left -= written;
        }
    }
    buffer_.clear();
    return error_ == 0;
}

qint64 OutputFile::writeData(const char *data, qint64 size)
{
    if (error_ != 0 || fd_ < 0)
        return -1;
    buffer_.append(data, size);
    if (buffer_.size() >= kBufferSize && !writeBuffer()) {
        setErrorString(systemReason(error_));
        return -1;
    }
    return size;
}

void OutputFile::fail(int error)
{
    discard();
    throw errors::ModuleError(errors::Message::CannotWriteFileBecause, {path_, reason(error)});
}

QString OutputFile::reason(int error)
{
    if (error == kTemporaryReplaced)
        return errors::text(errors::Message::ReasonTemporaryReplaced);
    if (error == kFolderReplaced)
        return errors::text(errors::Message::ReasonFolderReplaced);
    return systemReason(error);
}

bool OutputFile::folderStillAtItsPath() const
{
    if (folderPath_.isEmpty())
        return true; // opened by descriptor: the caller holds the folder
    struct stat atPath, held;
    return ::stat(folderPath_.constData(), &atPath) == 0 && ::fstat(folder_.get(), &held) == 0 &&
           atPath.st_dev == held.st_dev && atPath.st_ino == held.st_ino;
}

void OutputFile::commit()
{
    if (fd_ < 0)
        fail(EBADF);
    if (!writeBuffer())
        fail(error_);
    // A full disk may show only here, when the data reaches it.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        fail(errno);
    // The name itself is replaced: a link there is not followed. The file stays open, and so
    // locked, until it is in place: no other run's clean-up takes it as left behind.
    int error = 0;
    {
        const auto listing = lockTemporaries();
        // In a folder that others may write to, the temporary name may have been given to
        // something else: that is never put in place.
        if (!temporaryIsOurs())
            error = kTemporaryReplaced;
        // A folder moved away meanwhile, another put at its name, would get the file where
        // nobody looks for it: the file is removed instead.
        else if (!folderStillAtItsPath())
            error = kFolderReplaced;
        else if (::renameat(folder_.get(), temporary_.constData(), folder_.get(), name_.constData()) ==
                 0)
            committed_ = true;
        else
            error = errno;
    }
    if (!committed_)
        fail(error);
    discard();
}

} // namespace files
