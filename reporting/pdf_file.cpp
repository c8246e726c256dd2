#include "reporting/pdf_file.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace reporting::pdf {

File::File(QIODevice &device, const QByteArray &version) : device_(device)
{
    // The binary comment tells programs that copy the file that it is not text.
    write("%PDF-" + version + "\n%\xE2\xE3\xCF\xD3\n");
}

int File::reserve()
{
    offsets_.push_back(-1);
    return int(offsets_.size());
}

void File::beginObject(int number)
{
    offsets_[size_t(number - 1)] = offset_;
    write(QByteArray::number(number) + " 0 obj\n");
}

void File::endObject()
{
    write("\nendobj\n");
}

void File::writeObject(int number, const QByteArray &body)
{
    beginObject(number);
    write(body);
    endObject();
}

void File::writeStream(int number, const QByteArray &dictionary, const QByteArray &data,
                       Compression compression)
{
    const bool compress = compression != Compression::None;
    // Page contents are written fast: they are most of the work, and already short.
    const QByteArray bytes =
        compress ? deflate(data, compression == Compression::Fast ? Z_BEST_SPEED : Z_BEST_COMPRESSION)
                 : data;
    beginObject(number);
    write("<<" + dictionary + (compress ? " /Filter /FlateDecode" : "") + " /Length " +
          QByteArray::number(bytes.size()) + ">>\nstream\n");
    write(bytes);
    write("\nendstream");
    endObject();
}

void File::write(const QByteArray &bytes)
{
    // A failed write is kept by the device and reported when the file is committed.
    device_.write(bytes);
    content_.addData(bytes);
    offset_ += bytes.size();
}

void File::finish(const QByteArray &trailer)
{
    const qint64 xref = offset_;
    QByteArray table =
        "xref\n0 " + QByteArray::number(qsizetype(offsets_.size()) + 1) + "\n0000000000 65535 f \n";
    char entry[24];
    for (qint64 offset : offsets_) {
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(offset));
        table += entry;
    }
    write(table);
    const QByteArray id = content_.result().left(16).toHex().toUpper();
    write("trailer\n<< /Size " + QByteArray::number(qsizetype(offsets_.size()) + 1) + trailer +
          " /ID [<" + id + "> <" + id + ">] >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
}

QByteArray deflate(const QByteArray &data, int level)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef *>(out.data()), &size,
              reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()), level);
    out.resize(qsizetype(size));
    return out;
}

QByteArray number(double value, int decimals)
{
    static constexpr long long kScale[] = {1, 10, 100, 1000, 10000, 100000};
    decimals = std::clamp(decimals, 0, 5);
    long long scaled = std::llround(value * double(kScale[decimals]));
    char text[32];
    char *end = text + sizeof text;
    char *p = end;
    const bool negative = scaled < 0;
    unsigned long long digits = negative ? 0ull - static_cast<unsigned long long>(scaled) : scaled;
    int fraction = decimals;
    while (fraction > 0 && digits % 10 == 0) { // no trailing zeros
        digits /= 10;
        --fraction;
    }
    for (int i = 0; i < fraction; ++i, digits /= 10)
        *--p = char('0' + digits % 10);
    if (fraction > 0)
        *--p = '.';
    do {
        *--p = char('0' + digits % 10);
        digits /= 10;
    } while (digits);
    if (negative)
        *--p = '-';
    return QByteArray(p, end - p);
}

} // namespace reporting::pdf
