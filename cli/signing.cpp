#include "cli/signing.h"

#include "errors/error.h"
#include "evidence/signed_file.h"

namespace cli {

namespace {

constexpr qint64 kMaxPasswordBytes = 4096;

// The password, from the file (its last line break dropped) or from the environment.
QByteArray signPassword(const Arguments &args)
{
    if (args.isSet(QStringLiteral("sign-password-file"))) {
        QByteArray password =
            evidence::readOwnFile(args.value(QStringLiteral("sign-password-file")), kMaxPasswordBytes);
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
    QByteArray password = signPassword(args);
    return evidence::loadCertificateFile(file, password);
}

} // namespace cli
