#include "files/system_reason.h"

#include "errors/catalogue.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace files {

QString systemReason(int error)
{
    using errors::Message;
    switch (error) {
    case ENAMETOOLONG: return errors::text(Message::ReasonNameTooLong);
    case EACCES:
    case EPERM: return errors::text(Message::ReasonAccessDenied);
    case ENOSPC: return errors::text(Message::ReasonDiskFull);
    case EFBIG: return errors::text(Message::ReasonFileTooLarge);
    case EDQUOT: return errors::text(Message::ReasonQuotaExceeded);
    case ENOENT: return errors::text(Message::ReasonFolderMissing);
    case ENOTDIR: return errors::text(Message::ReasonNotAFolder);
    case EISDIR: return errors::text(Message::ReasonIsAFolder);
    case EROFS: return errors::text(Message::ReasonReadOnlyFileSystem);
    default:
        return errors::text(Message::ReasonSystemError,
                            {QString::number(error), QString::fromLocal8Bit(std::strerror(error))});
    }
}

int storageError(const QString &path)
{
    // A write that failed for room leaves less than a write buffer or two.
    constexpr unsigned long long kNextToNothing = 256 * 1024;
    struct statvfs fs;
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::statvfs(folder.constData(), &fs) == 0 &&
        ((fs.f_files != 0 && fs.f_favail == 0) ||
         static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < kNextToNothing))
        return ENOSPC;
    struct rlimit limit;
    struct stat st;
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
        static_cast<rlim_t>(st.st_size) >= limit.rlim_cur)
        return EFBIG;
    return 0;
}

} // namespace files
