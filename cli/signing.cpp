#include "cli/signing.h"

#include "db/secret.h"
#include "errors/error.h"
#include "evidence/pdf_signature.h"
#include "files/output_file.h"
#include "files/private_files.h"
#include "files/system_reason.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {

namespace {

constexpr qint64 kMaxCertificateBytes = 1024 * 1024;
constexpr qint64 kMaxPasswordBytes = 4096;

// A file read once through its descriptor, links not followed: a regular file of this user of at
// most `maxBytes`.
QByteArray readPrivateInput(const QString &path, qint64 maxBytes)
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

// The password, from the file (its last line break dropped) or from the environment.
QByteArray signPassword(const Arguments &args)
{
    if (args.isSet(QStringLiteral("sign-password-file"))) {
        QByteArray password =
            readPrivateInput(args.value(QStringLiteral("sign-password-file")), kMaxPasswordBytes);
        while (password.endsWith('\n') || password.endsWith('\r')) {
            password[password.size() - 1] = '\0';
            password.chop(1);
        }
        return password;
    }
    if (!qEnvironmentVariableIsSet("R20_SIGN_PASSWORD"))
        throw errors::ModuleError(errors::Message::SignPasswordMissing);
    return qgetenv("R20_SIGN_PASSWORD");
}

} // namespace

QList<QCommandLineOption> signOptions()
{
    return {QCommandLineOption(QStringLiteral("sign"),
                               QStringLiteral("Signs the PDF (PAdES) with the PKCS#12 certificate; the "
                                              "password comes from --sign-password-file or "
                                              "R20_SIGN_PASSWORD."),
                               QStringLiteral("CERT.pfx")),
            QCommandLineOption(QStringLiteral("sign-password-file"),
                               QStringLiteral("The file that holds the certificate's password."),
                               QStringLiteral("FILE"))};
}

std::optional<evidence::Certificate> signingCertificate(const Arguments &args)
{
    if (!args.isSet(QStringLiteral("sign"))) {
        if (args.isSet(QStringLiteral("sign-password-file")))
            usage(QStringLiteral("--sign-password-file goes with --sign CERT.pfx"));
        return std::nullopt;
    }
    const QString file = args.value(QStringLiteral("sign"));
    const QByteArray pkcs12 = readPrivateInput(file, kMaxCertificateBytes);
    QByteArray password = signPassword(args);
    return evidence::Certificate::load(pkcs12, file, password);
}

void writeSignedPdf(const QString &path, const evidence::Certificate &certificate,
                    const std::function<void(const QString &)> &write)
{
    const files::TemporaryFolder scratch(path);
    const QString unsigned_ = scratch.filePath(QStringLiteral("r20.pdf"));
    write(unsigned_);
    const QByteArray pdf = readPrivateInput(unsigned_, std::numeric_limits<qint64>::max());
    const QByteArray signedPdf = evidence::signPdf(pdf, QFileInfo(path).fileName(), certificate,
                                                   QDateTime::currentDateTimeUtc());
    files::OutputFile out(path);
    out.write(signedPdf);
    out.commit();
}

} // namespace cli
