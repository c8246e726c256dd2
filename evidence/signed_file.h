#pragma once
// Signing a PDF as it is written, for every writer that signs (the command line, the preview):
// the certificate is opened from its file before anything is written (a wrong password, an
// expired certificate or a file that is not PKCS#12 leaves no file), the PDF is written to a
// private scratch folder beside its place, signed there (an incremental update over its bytes)
// and put in place signed.

#include "evidence/certificate.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace evidence {

// A file read once through its descriptor, links not followed: a regular file of this user of
// at most `maxBytes` (a certificate, a password). Throws errors::ModuleError naming the file.
QByteArray readOwnFile(const QString &path, qint64 maxBytes);

// The certificate of a PKCS#12 file. `password` is wiped whatever happens. Throws
// errors::ModuleError (evidence::Certificate::load's, or the file's).
Certificate loadCertificateFile(const QString &file, QByteArray &password);

// Writes the PDF with `write` (given a path to write to), signs it and puts it at `path`.
void writeSignedPdf(const QString &path, const Certificate &certificate,
                    const std::function<void(const QString &)> &write);

} // namespace evidence
