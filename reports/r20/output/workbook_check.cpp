#include "reports/r20/output/workbook_check.h"

#include <QtEndian>

#include <zlib.h>

namespace r20 {

namespace {

constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;

quint16 u16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// The archive member's bytes, inflated; empty when it cannot be read.
QByteArray inflated(const QByteArray &zip, qsizetype localHeader, quint32 compressedSize, quint32 size,
                    quint16 method)
{
    if (localHeader + 30 > zip.size() || u32(zip, localHeader) != kLocalHeader)
        return {};
    const qsizetype data = localHeader + 30 + u16(zip, localHeader + 26) + u16(zip, localHeader + 28);
    if (data + compressedSize > zip.size())
        return {};
    if (method == 0)
        return zip.mid(data, compressedSize);
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream z{};
    if (method != Z_DEFLATED || inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return {};
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zip.constData() + data));
    z.avail_in = compressedSize;
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = size;
    const int rc = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return rc == Z_STREAM_END && z.total_out == size ? out : QByteArray();
}

// The closing tag a member must end with; null for members not checked.
const char *closingTag(const QByteArray &name)
{
    if (name.startsWith("xl/worksheets/sheet") && name.endsWith(".xml"))
        return "</worksheet>";
    if (name == "xl/sharedStrings.xml")
        return "</sst>";
    return nullptr;
}

} // namespace

bool workbookIsWhole(const QByteArray &zip)
{
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > zip.size() || u32(zip, end) != kEndOfDirectory)
        return false;
    const int entries = u16(zip, end + 10);
    qsizetype at = u32(zip, end + 16);
    int sheets = 0;
    for (int i = 0; i < entries; ++i) {
        if (at + 46 > zip.size() || u32(zip, at) != kDirectoryEntry)
            return false;
        const quint16 nameLength = u16(zip, at + 28);
        const QByteArray name = zip.mid(at + 46, nameLength);
        if (const char *tag = closingTag(name)) {
            const QByteArray text = inflated(zip, u32(zip, at + 42), u32(zip, at + 20),
                                             u32(zip, at + 24), u16(zip, at + 10));
            if (!text.trimmed().endsWith(tag))
                return false;
            sheets += name.startsWith("xl/worksheets/");
        }
        at += 46 + nameLength + u16(zip, at + 30) + u16(zip, at + 32);
    }
    return sheets > 0;
}

} // namespace r20
