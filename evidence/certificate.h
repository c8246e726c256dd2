#pragma once
// A signing certificate from a password-protected PKCS#12 file (the company's A1 certificate,
// .pfx or .p12): its private key, its certificate and the chain it carries. The password is
// used once and wiped; no message names it.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

namespace evidence {

class Certificate {
public:
    // Throws errors::ModuleError: CertificateNotPkcs12, CertificateWrongPassword,
    // CertificateWithoutKey, CertificateExpired or CertificateNotYetValid (at `now`). `password`
    // is wiped whatever happens.
    static Certificate load(const QByteArray &pkcs12, const QString &file, QByteArray &password,
                            const QDateTime &now = QDateTime::currentDateTimeUtc());
    ~Certificate();
    Certificate(Certificate &&) noexcept;
    Certificate &operator=(Certificate &&) noexcept;

    QString signerName() const; // the subject's common name
    QDateTime validUntil() const;

    // A CMS (CAdES) detached signature of `data` with SHA-256, carrying the certificate and its
    // chain, the signing-certificate-v2 attribute and the signing time; DER.
    QByteArray signDetached(const QByteArray &data, const QDateTime &signingTime) const;

private:
    struct Keys;
    explicit Certificate(std::unique_ptr<Keys> keys);
    std::unique_ptr<Keys> keys_;
};

} // namespace evidence
