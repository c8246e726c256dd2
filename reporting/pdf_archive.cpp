#include "reporting/pdf_archive.h"

#include "reporting/pdf_file.h"

#include <QFile>

#include <cstdlib>

namespace reporting::pdf {

QByteArray textString(const QString &text)
{
    QByteArray out = "<FEFF";
    for (QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

namespace {

QByteArray xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

// "Z", "+03:00" or nothing for a time without a known offset; `separator` between hours and
// minutes (the Info dictionary writes -03'00).
QByteArray zone(const QDateTime &t, const QByteArray &separator, const QByteArray &end)
{
    if (t.timeSpec() == Qt::UTC)
        return "Z";
    if (t.timeSpec() != Qt::OffsetFromUTC)
        return {};
    const int minutes = t.offsetFromUtc() / 60;
    const int magnitude = std::abs(minutes);
    return (minutes < 0 ? "-" : "+") + QByteArray::number(magnitude / 60).rightJustified(2, '0') +
           separator + QByteArray::number(magnitude % 60).rightJustified(2, '0') + end;
}

} // namespace

QByteArray pdfDate(const QDateTime &t)
{
    return "D:" + t.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + zone(t, "'", "'");
}

QByteArray infoDictionary(const DocumentInfo &info)
{
    return "<< /Title " + textString(info.title) + " /Producer " + textString(info.producer) +
           " /CreationDate (" + pdfDate(info.created) + ") /ModDate (" + pdfDate(info.created) + ") >>";
}

QByteArray xmpMetadata(const DocumentInfo &info)
{
    const QByteArray date = info.created.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
                            zone(info.created, ":", "");
    return "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
           " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
           "  <rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\" rdf:about=\"\">\n"
           "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
           xmlEscaped(info.title) +
           "</rdf:li></rdf:Alt></dc:title>\n"
           "  </rdf:Description>\n"
           "  <rdf:Description xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" rdf:about=\"\" "
           "xmp:CreateDate=\"" +
           date + "\" xmp:ModifyDate=\"" + date +
           "\"/>\n"
           "  <rdf:Description xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" rdf:about=\"\" "
           "pdf:Producer=\"" +
           xmlEscaped(info.producer) +
           "\"/>\n"
           "  <rdf:Description xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" rdf:about=\"\" "
           "pdfaid:part=\"" +
           QByteArray::number(info.pdfaPart) +
           "\" pdfaid:conformance=\"B\"/>\n"
           " </rdf:RDF>\n"
           "</x:xmpmeta>\n"
           "<?xpacket end='w'?>";
}

QByteArray srgbProfile()
{
    // Qt Gui carries it for its own PDF engine's PDF/A output.
    QFile profile(QStringLiteral(":/qpdf/sRGB2014.icc"));
    return profile.open(QIODevice::ReadOnly) ? profile.readAll() : QByteArray();
}

QByteArray outputIntent(int profileObject)
{
    return "<< /Type /OutputIntent /S /GTS_PDFA1 /OutputConditionIdentifier "
           "(sRGB_IEC61966-2-1_black_scaled)"
           " /Info (sRGB IEC61966 v2.1 with black scaling) /RegistryName (http://www.color.org)"
           " /DestOutputProfile " +
           QByteArray::number(profileObject) + " 0 R >>";
}

} // namespace reporting::pdf
