#pragma once
// What a PDF holds as evidence, read back: its signature (who signed, when, whether it covers
// the whole file and still matches it, whether the signer's certificate chains to a given
// authority) and the files it carries.

#include "evidence/pdf_reader.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace evidence {

struct SignatureCheck {
    QString signer;         // the certificate's common name
    QDateTime signingTime;  // the signature dictionary's /M
    bool wholeFile = false; // the byte ranges cover the file but the signature's own value
    qint64 bytesAfter = 0;  // bytes added after the signed ones
    bool matches = false;   // the CMS signature verifies over the byte ranges
    enum class Chain { NotChecked, Trusted, Untrusted } chain = Chain::NotChecked;
    QString chainProblem; // OpenSSL's reason when untrusted
    bool holds() const { return wholeFile && matches && chain != Chain::Untrusted; }
};

// The file's (last) signature, none when it is not signed. With `caPem` (one or more PEM
// certificates) the signer's certificate is checked against them. Throws errors::ModuleError
// (NotAReadablePdf) for a signature it cannot read.
std::optional<SignatureCheck> checkSignature(const PdfReader &pdf, const QByteArray *caPem);

// What the check says, a line each, in the auditor's words: who signed and when, whether the
// signature covers the whole file, whether it matches it, whether the certificate was checked.
// "assinatura: nenhuma" for a file that is not signed.
QStringList signatureVerdict(const std::optional<SignatureCheck> &check);

// The embedded files by name.
std::map<QString, QByteArray> embeddedFiles(const PdfReader &pdf);

} // namespace evidence
