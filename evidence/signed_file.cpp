#include "evidence/signed_file.h"

#include "db/secret.h"
#include "errors/error.h"
#include "evidence/pdf_signature.h"
#include "files/output_file.h"
#include "files/private_files.h"
#include "files/system_reason.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace evidence {

namespace {

constexpr qint64 kMaxCertificateBytes = 1024 * 1024;

} // namespace

QByteArray readOwnFile(const QString &path, qint64 maxBytes)
{
    using errors::Message;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw errors::ModuleError(Message::CannotReadFile, {path, files::systemReason(errno)});
    struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } closing{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        throw errors::ModuleError(Message::FileNotRegular, {path});
    if (st.st_size > maxBytes)
        throw errors::ModuleError(Message::FileTooLarge, {path, QString::number(maxBytes)});
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n <= 0)
            throw errors::ModuleError(Message::CannotReadFile,
                                      {path, files::systemReason(n < 0 ? errno : EIO)});
        done += n;
    }
    return bytes;
}

Certificate loadCertificateFile(const QString &file, QByteArray &password)
{
    QByteArray pkcs12;
    try {
        pkcs12 = readOwnFile(file, kMaxCertificateBytes);
    } catch (...) {
        db::wipe(password);
        throw;
    }
    return Certificate::load(pkcs12, file, password);
}

void writeSignedPdf(const QString &path, const Certificate &certificate,
                    const std::function<void(const QString &)> &write)
{
    const files::TemporaryFolder scratch(path);
    const QString unsigned_ = scratch.filePath(QStringLiteral("r20.pdf"));
    write(unsigned_);
    const QByteArray pdf = readOwnFile(unsigned_, std::numeric_limits<qint64>::max());
    const QByteArray signedPdf =
        signPdf(pdf, QFileInfo(path).fileName(), certificate, QDateTime::currentDateTimeUtc());
    files::OutputFile out(path);
    out.write(signedPdf);
    out.commit();
}

} // namespace evidence
