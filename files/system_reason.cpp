#include "files/system_reason.h"

#include "errors/catalogue.h"

#include <cerrno>
#include <cstring>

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

} // namespace files
