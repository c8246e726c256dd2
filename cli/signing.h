#pragma once
// --sign CERT.pfx for the commands that write a PDF: the certificate is opened before anything
// is written (a wrong password, an expired certificate or a file that is not PKCS#12 leaves no
// file), the password comes from --sign-password-file FILE or R20_SIGN_PASSWORD, never from the
// command line, and is wiped once the certificate is open. The PDF is signed as
// evidence/signed_file.h writes it.

#include "cli/commands.h"
#include "evidence/certificate.h"

#include <optional>

namespace cli {

QList<QCommandLineOption> signOptions();

// The certificate of --sign, none without it. Throws errors::ModuleError.
std::optional<evidence::Certificate> signingCertificate(const Arguments &args);

} // namespace cli
