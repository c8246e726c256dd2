#include "evidence/pdf_signature.h"

#include "evidence/pdf_reader.h"

#include "errors/error.h"
#include "reporting/pdf_archive.h"

#include <map>

#include <cstdio>

namespace evidence {

namespace {

// Room for the CMS signature: the certificate and a chain of a few CAs fit well inside.
constexpr qsizetype kSignatureRoom = 32768; // bytes; twice as many hexadecimal digits
constexpr char kByteRangePlaceholder[] = "[0 0000000000 0000000000 0000000000]";

QByteArray ref(int object)
{
    return QByteArray::number(object) + " 0 R";
}

// The dictionary with one more entry before its closing ">>".
QByteArray withEntry(const QByteArray &dictionary, const QByteArray &entry)
{
    return dictionary.left(dictionary.size() - 2).trimmed() + ' ' + entry + " >>";
}

// The first page's object number, down the page tree.
int firstPage(const PdfReader &pdf, int node, int depth = 0)
{
    const QByteArray dictionary = pdf.object(node);
    if (dictionaryValue(dictionary, "/Type") == "/Page")
        return node;
    const QList<QByteArray> kids = arrayItems(pdf.resolve(dictionaryValue(dictionary, "/Kids")));
    if (depth > 32 || kids.isEmpty() || referenceNumber(kids.first()) == 0)
        pdf.fail(QStringLiteral("a árvore de páginas é ilegível"));
    return firstPage(pdf, referenceNumber(kids.first()), depth + 1);
}

// Objects written after the file's end, and the cross-reference section that lists them.
class Update {
public:
    explicit Update(const QByteArray &original) : out_(original)
    {
        if (!out_.endsWith('\n'))
            out_ += '\n';
    }
    void object(int number, const QByteArray &body)
    {
        offsets_[number] = out_.size();
        out_ += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    void finish(const QByteArray &trailer)
    {
        const qsizetype xref = out_.size();
        out_ += "xref\n";
        char entry[24];
        for (auto it = offsets_.begin(); it != offsets_.end();) {
            auto run = it;
            int count = 0;
            while (run != offsets_.end() && run->first == it->first + count) {
                ++run;
                ++count;
            }
            out_ += QByteArray::number(it->first) + ' ' + QByteArray::number(count) + '\n';
            for (; it != run; ++it) {
                std::snprintf(entry, sizeof entry, "%010lld 00000 n \n",
                              static_cast<long long>(it->second));
                out_ += entry;
            }
        }
        out_ += "trailer\n" + trailer + "\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    }
    QByteArray &bytes() { return out_; }

private:
    QByteArray out_;
    std::map<int, qsizetype> offsets_;
};

} // namespace

QByteArray signPdf(const QByteArray &original, const QString &name, const Certificate &certificate,
                   const QDateTime &signingTime)
{
    const PdfReader pdf(original, name);
    const int root = referenceNumber(dictionaryValue(pdf.trailer(), "/Root"));
    if (root == 0)
        pdf.fail(QStringLiteral("o trailer não aponta o catálogo"));
    const QByteArray catalog = pdf.object(root);
    if (!dictionaryValue(catalog, "/AcroForm").isEmpty())
        throw errors::ModuleError(
            errors::Message::SigningFailed,
            {QStringLiteral("%1 já tem um formulário ou uma assinatura").arg(name)});
    const int page = firstPage(pdf, referenceNumber(dictionaryValue(catalog, "/Pages")));
    const QByteArray pageDictionary = pdf.object(page);
    if (!dictionaryValue(pageDictionary, "/Annots").isEmpty())
        throw errors::ModuleError(
            errors::Message::SigningFailed,
            {QStringLiteral("a primeira página de %1 já tem anotações").arg(name)});

    const int signature = pdf.size(), field = signature + 1, form = signature + 2;
    const QString signer = certificate.signerName();
    Update update(original);
    update.object(signature, "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /ETSI.CAdES.detached"
                             " /ByteRange " +
                                 QByteArray(kByteRangePlaceholder) + " /Contents <" +
                                 QByteArray(kSignatureRoom * 2, '0') + "> /M (" +
                                 reporting::pdf::pdfDate(signingTime) + ") /Name " +
                                 reporting::pdf::textString(signer) + " >>");
    // An invisible field (a zero rectangle), printed and locked as PDF/A asks of annotations.
    update.object(field, "<< /Type /Annot /Subtype /Widget /FT /Sig /F 132 /Rect [0 0 0 0] /T " +
                             reporting::pdf::textString(QStringLiteral("Assinatura")) + " /TU " +
                             reporting::pdf::textString(signer) + " /V " + ref(signature) + " /P " +
                             ref(page) + " >>");
    update.object(form, "<< /Fields [" + ref(field) + "] /SigFlags 3 >>");
    update.object(root, withEntry(catalog, "/AcroForm " + ref(form)));
    update.object(page, withEntry(pageDictionary, "/Annots [" + ref(field) + "]"));
    QByteArray trailer = "<< /Size " + QByteArray::number(form + 1) + " /Root " + ref(root);
    for (const char *key : {"/Info", "/ID"}) {
        const QByteArray value = dictionaryValue(pdf.trailer(), key);
        if (!value.isEmpty())
            trailer += ' ' + QByteArray(key) + ' ' + value;
    }
    update.finish(trailer + " /Prev " + QByteArray::number(pdf.startXref()) + " >>");

    QByteArray &bytes = update.bytes();
    const qsizetype range = bytes.indexOf(kByteRangePlaceholder, original.size());
    const qsizetype contents = bytes.indexOf("/Contents <", range) + 10; // at the '<'
    const qsizetype afterContents = contents + kSignatureRoom * 2 + 2;
    QByteArray byteRange = "[0 " + QByteArray::number(contents) + ' ' +
                           QByteArray::number(afterContents) + ' ' +
                           QByteArray::number(bytes.size() - afterContents) + ']';
    byteRange = byteRange.leftJustified(qsizetype(sizeof kByteRangePlaceholder) - 1, ' ');
    bytes.replace(range, byteRange.size(), byteRange);
    const QByteArray cms =
        certificate.signDetached(bytes.left(contents) + bytes.mid(afterContents), signingTime);
    const QByteArray hex = cms.toHex().toUpper();
    if (hex.size() > kSignatureRoom * 2)
        throw errors::ModuleError(errors::Message::SigningFailed,
                                  {QStringLiteral("a assinatura passa do espaço reservado")});
    bytes.replace(contents + 1, hex.size(), hex);
    return bytes;
}

} // namespace evidence
