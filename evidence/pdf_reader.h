#pragma once
// Reads a PDF's objects back without rendering anything: the cross-reference tables (every
// incremental update, the latest definition of an object winning), objects by number, their
// dictionaries' entries and their streams, decoded. Enough for a file this module wrote, and
// for telling that any other file is not one it can check. A malformed file is an error, never
// a crash or a read outside the bytes.

#include <QByteArray>
#include <QList>
#include <QString>

#include <map>

namespace evidence {

class PdfReader {
public:
    // Throws errors::ModuleError (NotAReadablePdf) naming `name` with what is wrong.
    PdfReader(QByteArray bytes, const QString &name);

    const QByteArray &bytes() const { return bytes_; }
    const QByteArray &trailer() const { return trailer_; } // the latest trailer's dictionary
    qint64 startXref() const { return startXref_; }
    int size() const { return size_; } // /Size of the latest trailer

    // The object's value (a dictionary's text for a stream); throws when the file does not hold it.
    QByteArray object(int number) const;
    // The stream's data, decoded (FlateDecode or none).
    QByteArray stream(int number) const;
    // The entry's value, resolving one reference: dictionary(value) for "12 0 R".
    QByteArray resolve(const QByteArray &value) const;

    [[noreturn]] void fail(const QString &why) const;

private:
    void readXref(qint64 offset, int depth);
    qint64 bodyStart(int number) const; // after "n g obj"

    QByteArray bytes_;
    QString name_;
    QByteArray trailer_;
    qint64 startXref_ = 0;
    int size_ = 0;
    std::map<int, qint64> offsets_;
};

// The value of `key` ("/Root") among the top-level entries of the dictionary text; empty when
// absent.
QByteArray dictionaryValue(const QByteArray &dictionary, const QByteArray &key);
// The object number of "12 0 R"; 0 for anything else.
int referenceNumber(const QByteArray &value);
// The items of an array's text "[ ... ]".
QList<QByteArray> arrayItems(const QByteArray &array);
// A string's text: literal "(...)" with its escapes or hexadecimal "<...>", UTF-16 with its byte
// order mark or else Latin-1.
QString textOf(const QByteArray &value);
// A string's bytes.
QByteArray stringBytes(const QByteArray &value);

} // namespace evidence
