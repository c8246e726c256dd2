#pragma once
// A PAdES baseline B-B signature (SubFilter ETSI.CAdES.detached) added to a finished PDF as an
// incremental update: the signed bytes are the file as it was, byte for byte, followed by the
// signature field (named after the signer, on the first page, without a picture of its own),
// the signature dictionary and a new cross-reference section. The signature covers the whole
// file but its own value.

#include "evidence/certificate.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace evidence {

// Throws errors::ModuleError: NotAReadablePdf for a file it cannot read, SigningFailed when
// OpenSSL refuses.
QByteArray signPdf(const QByteArray &pdf, const QString &name, const Certificate &certificate,
                   const QDateTime &signingTime);

} // namespace evidence
