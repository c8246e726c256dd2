#include "files/output_file.h"

#include "errors/error.h"
#include "files/system_reason.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

constexpr qsizetype kBufferSize = qsizetype(64) * 1024;

[[noreturn]] void cannotCreate(const QString &path, int error)
{
    throw errors::ModuleError(errors::Message::CannotCreateFile, {path, systemReason(error)});
}

// A short name of its own: a temporary name longer than the target's could pass the file
// system's limit where the target's does not.
QByteArray temporaryName()
{
    return QStringLiteral(".r20-%1.part")
        .arg(QRandomGenerator::global()->generate64() & 0xffffffffffULL, 10, 16, QLatin1Char('0'))
        .toLatin1();
}

} // namespace

OutputFile::OutputFile(const QString &path, Access access) : path_(path)
{
    const QByteArray target = QFile::encodeName(path);
    mode_t keepMode = 0;
    struct stat st;
    if (::lstat(target.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            cannotCreate(path, EISDIR);
        if (access == Access::Shared && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            keepMode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        cannotCreate(path, errno);
    }
    // Everything after this happens in the folder found now, by its descriptor: the
    // temporary file is made, renamed and removed there, wherever the folder is moved.
    const QFileInfo info(path);
    folderPath_ = QFile::encodeName(info.absolutePath());
    name_ = QFile::encodeName(info.fileName());
    folderFd_ = ::open(folderPath_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0)
        cannotCreate(path, errno);
    const mode_t mode = access == Access::Private ? 0600 : 0666;
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = temporaryName();
        fd_ = ::openat(folderFd_, temporary_.constData(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
            const int error = errno;
            ::close(folderFd_);
            folderFd_ = -1;
            cannotCreate(path, error);
        }
    }
    if (keepMode)
        ::fchmod(fd_, keepMode); // the temporary file is ours: as QSaveFile kept the mode
    QIODevice::open(QIODevice::WriteOnly);
}

OutputFile::~OutputFile()
{
    discard();
}

void OutputFile::discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!committed_ && !temporary_.isEmpty() && folderFd_ >= 0)
        ::unlinkat(folderFd_, temporary_.constData(), 0);
    temporary_.clear();
    if (folderFd_ >= 0)
        ::close(folderFd_);
    folderFd_ = -1;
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
    failBecause(systemReason(error));
}

void OutputFile::failBecause(const QString &why)
{
    discard();
    throw errors::ModuleError(errors::Message::CannotWriteFileBecause, {path_, why});
}

bool OutputFile::folderStillAtItsPath() const
{
    struct stat atPath, held;
    return ::stat(folderPath_.constData(), &atPath) == 0 && ::fstat(folderFd_, &held) == 0 &&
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
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        fail(errno);
    // A folder moved away meanwhile, another put at its name, would get the file where nobody
    // looks for it: the file is removed instead.
    if (!folderStillAtItsPath())
        failBecause(errors::text(errors::Message::ReasonFolderReplaced));
    // The name itself is replaced: a link there is not followed.
    if (::renameat(folderFd_, temporary_.constData(), folderFd_, name_.constData()) != 0)
        fail(errno);
    committed_ = true;
    discard();
}

} // namespace files
