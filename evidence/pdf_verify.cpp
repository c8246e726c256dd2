#include "evidence/pdf_verify.h"
#include "evidence/openssl_text.h"

#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <QRegularExpression>

#include <memory>

namespace evidence {

namespace {

// D:YYYYMMDDHHmmSS with an optional offset (Z, +HH'mm').
QDateTime pdfTime(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^D:(\\d{14})(Z|([+-])(\\d{2})'?(\\d{2})'?)?"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    QDateTime t = QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMddHHmmss"));
    if (m.captured(2) == u"Z")
        t.setTimeSpec(Qt::UTC);
    else if (!m.captured(3).isEmpty())
        t.setOffsetFromUtc((m.captured(3) == u"-" ? -1 : 1) *
                           (m.captured(4).toInt() * 3600 + m.captured(5).toInt() * 60));
    return t;
}

// The signature dictionaries of the form's signature fields, in the form's order.
QList<QByteArray> signatureDictionaries(const PdfReader &pdf)
{
    QList<QByteArray> found;
    const QByteArray catalog = pdf.resolve(dictionaryValue(pdf.trailer(), "/Root"));
    const QByteArray form = pdf.resolve(dictionaryValue(catalog, "/AcroForm"));
    for (const QByteArray &item : arrayItems(pdf.resolve(dictionaryValue(form, "/Fields")))) {
        const QByteArray field = pdf.resolve(item);
        if (dictionaryValue(field, "/FT") != "/Sig")
            continue;
        const QByteArray value = pdf.resolve(dictionaryValue(field, "/V"));
        if (value.startsWith("<<"))
            found << value;
    }
    return found;
}

using Store = std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)>;

Store storeOf(const QByteArray &pem)
{
    Store store(X509_STORE_new(), &X509_STORE_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> in(BIO_new_mem_buf(pem.constData(), int(pem.size())),
                                                 &BIO_free);
    while (X509 *cert = PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr)) {
        X509_STORE_add_cert(store.get(), cert);
        X509_free(cert);
    }
    ERR_clear_error();
    // A company certificate is made for signing, not for e-mail: any purpose will do.
    X509_STORE_set_purpose(store.get(), X509_PURPOSE_ANY);
    return store;
}

} // namespace

std::optional<SignatureCheck> checkSignature(const PdfReader &pdf, const QByteArray *caPem)
{
    const QList<QByteArray> signatures = signatureDictionaries(pdf);
    if (signatures.isEmpty())
        return std::nullopt;
    const QByteArray &sig = signatures.last();
    const QList<QByteArray> range = arrayItems(dictionaryValue(sig, "/ByteRange"));
    const QByteArray &bytes = pdf.bytes();
    qint64 r[4] = {};
    bool ok = range.size() == 4;
    for (int i = 0; ok && i < 4; ++i)
        r[i] = range[i].toLongLong(&ok);
    if (!ok || r[0] != 0 || r[1] < 0 || r[2] < r[1] || r[3] < 0 || r[2] + r[3] > bytes.size())
        pdf.fail(QStringLiteral("a assinatura tem um /ByteRange ilegível"));
    SignatureCheck check;
    check.signingTime = pdfTime(textOf(dictionaryValue(sig, "/M")));
    check.bytesAfter = bytes.size() - (r[2] + r[3]);
    // The gap holds the signature's value, the hexadecimal string and nothing else.
    const QByteArray gap = bytes.mid(r[1], r[2] - r[1]);
    check.wholeFile = check.bytesAfter == 0 && gap.startsWith('<') && gap.endsWith('>');
    const QByteArray der = stringBytes(gap);
    const unsigned char *in = reinterpret_cast<const unsigned char *>(der.constData());
    std::unique_ptr<CMS_ContentInfo, decltype(&CMS_ContentInfo_free)> cms(
        d2i_CMS_ContentInfo(nullptr, &in, long(der.size())), &CMS_ContentInfo_free);
    if (!cms) {
        ERR_clear_error();
        return check; // not a CMS signature: it matches nothing
    }
    const QByteArray signedBytes = bytes.left(r[1]) + bytes.mid(r[2], r[3]);
    const auto verify = [&](X509_STORE *store, unsigned flags) {
        std::unique_ptr<BIO, decltype(&BIO_free)> data(
            BIO_new_mem_buf(signedBytes.constData(), int(signedBytes.size())), &BIO_free);
        const bool verified = CMS_verify(cms.get(), nullptr, store, data.get(), nullptr,
                                         CMS_BINARY | CMS_DETACHED | flags) == 1;
        return verified;
    };
    check.matches = verify(nullptr, CMS_NO_SIGNER_CERT_VERIFY);
    if (!check.matches)
        ERR_clear_error();
    STACK_OF(X509) *signers = CMS_get0_signers(cms.get());
    if (signers && sk_X509_num(signers) > 0)
        check.signer = commonName(sk_X509_value(signers, 0));
    sk_X509_free(signers);
    if (caPem && check.matches) {
        const Store store = storeOf(*caPem);
        const bool trusted = verify(store.get(), 0);
        check.chain = trusted ? SignatureCheck::Chain::Trusted : SignatureCheck::Chain::Untrusted;
        if (!trusted)
            check.chainProblem = openSslReason();
    }
    return check;
}

QStringList signatureVerdict(const std::optional<SignatureCheck> &check)
{
    if (!check)
        return {QStringLiteral("assinatura: nenhuma (o arquivo não é assinado)")};
    const SignatureCheck &s = *check;
    const QString when =
        s.signingTime.isValid()
            ? s.signingTime.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
            : QStringLiteral("?");
    QStringList lines{QStringLiteral("assinado por: %1 em %2")
                          .arg(s.signer.isEmpty() ? QStringLiteral("?") : s.signer, when)};
    lines << (s.wholeFile ? QStringLiteral("cobertura: o arquivo inteiro")
                          : QStringLiteral("cobertura: NÃO cobre o arquivo inteiro (%1 bytes depois da "
                                           "assinatura)")
                                .arg(s.bytesAfter));
    lines << (s.matches
                  ? QStringLiteral("assinatura: confere com o arquivo")
                  : QStringLiteral("assinatura: NÃO confere (o arquivo mudou depois de assinado)"));
    switch (s.chain) {
    case SignatureCheck::Chain::NotChecked:
        lines << QStringLiteral("certificado não verificado");
        break;
    case SignatureCheck::Chain::Trusted:
        lines << QStringLiteral("certificado: verificado pela cadeia dada");
        break;
    case SignatureCheck::Chain::Untrusted:
        lines << QStringLiteral("certificado: NÃO verificado (%1)").arg(s.chainProblem);
        break;
    }
    return lines;
}

std::map<QString, QByteArray> embeddedFiles(const PdfReader &pdf)
{
    std::map<QString, QByteArray> files;
    const QByteArray catalog = pdf.resolve(dictionaryValue(pdf.trailer(), "/Root"));
    const QByteArray names = pdf.resolve(dictionaryValue(catalog, "/Names"));
    QList<QByteArray> nodes{pdf.resolve(dictionaryValue(names, "/EmbeddedFiles"))};
    for (int visited = 0; !nodes.isEmpty() && visited < 1024; ++visited) {
        const QByteArray node = nodes.takeFirst();
        for (const QByteArray &kid : arrayItems(pdf.resolve(dictionaryValue(node, "/Kids"))))
            nodes << pdf.resolve(kid);
        const QList<QByteArray> pairs = arrayItems(pdf.resolve(dictionaryValue(node, "/Names")));
        for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
            const QByteArray entry = pdf.resolve(pairs[i + 1]);
            const int stream =
                referenceNumber(dictionaryValue(pdf.resolve(dictionaryValue(entry, "/EF")), "/F"));
            if (stream > 0)
                files[textOf(pairs[i])] = pdf.stream(stream);
        }
    }
    return files;
}

} // namespace evidence
