#include "evidence/certificate.h"
#include "evidence/openssl_text.h"

#include "db/secret.h"
#include "errors/error.h"

#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/ess.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

namespace evidence {

using errors::Message;

namespace {

QDateTime timeOf(const ASN1_TIME *t)
{
    struct tm parts {};
    if (!t || ASN1_TIME_to_tm(t, &parts) != 1)
        return {};
    return QDateTime(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                     QTime(parts.tm_hour, parts.tm_min, parts.tm_sec), Qt::UTC);
}

// Certificates made for older systems protect their key with RC2 or 3DES, which OpenSSL 3 keeps
// in its legacy provider.
void loadLegacyAlgorithms()
{
    static const bool loaded = [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
        return true;
    }();
    (void)loaded;
}

} // namespace

struct Certificate::Keys {
    EVP_PKEY *key = nullptr;
    X509 *cert = nullptr;
    STACK_OF(X509) *chain = nullptr;
    ~Keys()
    {
        EVP_PKEY_free(key);
        X509_free(cert);
        sk_X509_pop_free(chain, X509_free);
    }
};

Certificate::Certificate(std::unique_ptr<Keys> keys) : keys_(std::move(keys))
{
}
Certificate::~Certificate() = default;
Certificate::Certificate(Certificate &&) noexcept = default;
Certificate &Certificate::operator=(Certificate &&) noexcept = default;

Certificate Certificate::load(const QByteArray &pkcs12, const QString &file, QByteArray &password,
                              const QDateTime &now)
{
    struct Wipe {
        QByteArray &p;
        ~Wipe() { db::wipe(p); }
    } wipe{password};
    const unsigned char *in = reinterpret_cast<const unsigned char *>(pkcs12.constData());
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(d2i_PKCS12(nullptr, &in, long(pkcs12.size())),
                                                        &PKCS12_free);
    if (!p12) {
        ERR_clear_error();
        throw errors::ModuleError(Message::CertificateNotPkcs12, {file});
    }
    const char *pass = password.constData(); // a QByteArray ends with a NUL
    if (!PKCS12_verify_mac(p12.get(), pass, int(password.size()))) {
        ERR_clear_error();
        throw errors::ModuleError(Message::CertificateWrongPassword, {file});
    }
    auto keys = std::make_unique<Keys>();
    if (!PKCS12_parse(p12.get(), pass, &keys->key, &keys->cert, &keys->chain)) {
        ERR_clear_error();
        loadLegacyAlgorithms();
        if (!PKCS12_parse(p12.get(), pass, &keys->key, &keys->cert, &keys->chain)) {
            ERR_clear_error();
            throw errors::ModuleError(Message::CertificateNotPkcs12, {file});
        }
    }
    if (!keys->key || !keys->cert)
        throw errors::ModuleError(Message::CertificateWithoutKey, {file});
    Certificate c(std::move(keys));
    const QString name = c.signerName().isEmpty() ? file : c.signerName();
    const QDateTime from = timeOf(X509_get0_notBefore(c.keys_->cert));
    if (now < from)
        throw errors::ModuleError(
            Message::CertificateNotYetValid,
            {name, from.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"))});
    if (now > c.validUntil())
        throw errors::ModuleError(
            Message::CertificateExpired,
            {name, c.validUntil().toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"))});
    return c;
}

QString Certificate::signerName() const
{
    return commonName(keys_->cert);
}

QDateTime Certificate::validUntil() const
{
    return timeOf(X509_get0_notAfter(keys_->cert));
}

QByteArray Certificate::signDetached(const QByteArray &data, const QDateTime &signingTime) const
{
    constexpr unsigned flags = CMS_BINARY | CMS_DETACHED | CMS_PARTIAL | CMS_NOSMIMECAP;
    const auto failed = [] { return errors::ModuleError(Message::SigningFailed, {openSslReason()}); };
    std::unique_ptr<CMS_ContentInfo, decltype(&CMS_ContentInfo_free)> cms(
        CMS_sign(nullptr, nullptr, keys_->chain, nullptr, flags), &CMS_ContentInfo_free);
    if (!cms)
        throw failed();
    CMS_SignerInfo *signer = CMS_add1_signer(cms.get(), keys_->cert, keys_->key, EVP_sha256(), flags);
    if (!signer)
        throw failed();
    // ESS signing-certificate-v2: the signer's certificate by its SHA-256, so it cannot be swapped.
    ESS_SIGNING_CERT_V2 *essCert =
        OSSL_ESS_signing_cert_v2_new_init(EVP_sha256(), keys_->cert, nullptr, 1);
    unsigned char *der = nullptr;
    const int derLength = essCert ? i2d_ESS_SIGNING_CERT_V2(essCert, &der) : -1;
    ESS_SIGNING_CERT_V2_free(essCert);
    const bool essAdded =
        derLength > 0 && CMS_signed_add1_attr_by_NID(signer, NID_id_smime_aa_signingCertificateV2,
                                                     V_ASN1_SEQUENCE, der, derLength);
    OPENSSL_free(der);
    ASN1_TIME *when = ASN1_TIME_set(nullptr, time_t(signingTime.toSecsSinceEpoch()));
    const bool timeAdded =
        when && CMS_signed_add1_attr_by_NID(signer, NID_pkcs9_signingTime, when->type, when, -1);
    ASN1_TIME_free(when);
    if (!essAdded || !timeAdded)
        throw failed();
    std::unique_ptr<BIO, decltype(&BIO_free)> in(BIO_new_mem_buf(data.constData(), int(data.size())),
                                                 &BIO_free);
    if (!in || !CMS_final(cms.get(), in.get(), nullptr, flags))
        throw failed();
    unsigned char *out = nullptr;
    const int length = i2d_CMS_ContentInfo(cms.get(), &out);
    if (length <= 0)
        throw failed();
    QByteArray signature(reinterpret_cast<const char *>(out), length);
    OPENSSL_free(out);
    return signature;
}

} // namespace evidence
