#pragma once
// --sign CERT.pfx for the commands that write a PDF: the certificate is opened before anything
// is written (a wrong password, an expired certificate or a file that is not PKCS#12 leaves no
// file), the password comes from --sign-password-file FILE or R20_SIGN_PASSWORD, never from the
// command line, and is wiped once the certificate is open. The PDF is written to a private
// scratch folder beside its place, signed there (an incremental update over its bytes) and put
// in place signed.

#include "cli/commands.h"
#include "evidence/certificate.h"

#include <functional>
#include <optional>

namespace cli {

QList<QCommandLineOption> signOptions();

// The certificate of --sign, none without it. Throws errors::ModuleError.
std::optional<evidence::Certificate> signingCertificate(const Arguments &args);

// Writes the PDF with `write` (given a path to write to), signs it and puts it at `path`.
void writeSignedPdf(const QString &path, const evidence::Certificate &certificate,
                    const std::function<void(const QString &)> &write);

} // namespace cli
