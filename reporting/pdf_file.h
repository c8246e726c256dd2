#pragma once
// The PDF file format without its meaning: numbered objects written one after the other to a
// device, streams (compressed or not), and the cross-reference table and trailer at the end.
// Objects can be numbered before they are written, so a page can name the fonts and the page
// tree that are written only when the document ends.

#include <QByteArray>
#include <QCryptographicHash>
#include <QIODevice>

#include <vector>

namespace reporting::pdf {

class File {
public:
    // `version`: the header's, "1.4" or "1.7".
    explicit File(QIODevice &device, const QByteArray &version = "1.4");

    // A new object number; its object is written later with beginObject().
    int reserve();
    void beginObject(int number);
    void endObject();
    // A whole object: `body` between "n 0 obj" and "endobj".
    void writeObject(int number, const QByteArray &body);
    // A stream object: `dictionary` holds the entries other than /Length and /Filter.
    enum class Compression { None, Fast, Small };
    void writeStream(int number, const QByteArray &dictionary, const QByteArray &data,
                     Compression compression = Compression::Small);
    void write(const QByteArray &bytes);
    // The cross-reference table and the trailer; `trailer` holds the entries other than /Size
    // and /ID. The ID is the start of the SHA-256 of everything before the trailer, so the same
    // content gives the same file and any other content another ID.
    void finish(const QByteArray &trailer);

private:
    QIODevice &device_;
    qint64 offset_ = 0;
    QCryptographicHash content_{QCryptographicHash::Sha256};
    std::vector<qint64> offsets_; // by object number - 1; -1 until written
};

// Deflated with zlib (the FlateDecode filter) at zlib's `level`.
QByteArray deflate(const QByteArray &data, int level);
// A number with at most `decimals` decimals and no trailing zeros ("12.5", "0", "-3.25").
QByteArray number(double value, int decimals = 3);

} // namespace reporting::pdf
