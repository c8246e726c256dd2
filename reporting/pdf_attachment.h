#pragma once
// Files carried inside a PDF (PDF/A-3 associated files): each an embedded file stream with its
// MIME type, size, checksum and date, and a file dictionary (/Filespec) naming it and saying how it
// relates to the document (Data, Source...). The catalog lists them in /AF and in the
// /EmbeddedFiles name tree.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace reporting {

struct PdfAttachment {
    QString name;            // the file's name, ASCII ("relatorio.csv")
    QByteArray mimeType;     // "text/csv"
    QByteArray relationship; // AFRelationship: Data, Source, Supplement...
    QString description;     // what a reader's attachment panel shows
    QByteArray data;
};

namespace pdf {

class File;

// Writes the embedded file and its file dictionary; returns the dictionary's object number.
// `modified` is the date the stream carries (the document's own, so nothing else varies).
int writeAttachment(File &file, const PdfAttachment &attachment, const QDateTime &modified);

// The catalog's entries for the attachments whose file dictionaries are `entries`: /AF and /Names.
QByteArray attachmentEntries(const std::vector<PdfAttachment> &attachments,
                             const std::vector<int> &entries);

} // namespace pdf
} // namespace reporting
