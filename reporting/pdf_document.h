#pragma once
// A PDF document written as its pages come, from the page model: each page's content goes to
// the file at once, the fonts (subsets of the glyphs used) and the page tree at the end, so
// memory stays flat however many pages there are. The pages' bookmarks become the outline.
// Optionally PDF/A-1b, or PDF/A-3b when files go inside. Nothing in the file depends on the
// clock, the process or the machine: the same pages and options give the same bytes.

#include "reporting/page_model.h"
#include "reporting/pdf_attachment.h"
#include "reporting/pdf_file.h"
#include "reporting/pdf_outline.h"

#include <QDateTime>
#include <QIODevice>
#include <QRawFont>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace reporting::pdf {

class Font;

struct DocumentOptions {
    QString title;
    bool archival = false;
    QDateTime created;                      // the document's date
    std::vector<PdfAttachment> attachments; // with archival: PDF/A-3b
};

class Document {
public:
    Document(QIODevice &device, DocumentOptions options);
    ~Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    void addPage(const Page &page);
    // Writes the fonts, the page tree, the document's information and the trailer.
    void finish();
    int pageCount() const { return int(pages_.size()); }

private:
    Font *font(const QRawFont &raw);
    QByteArray image(const QImage &image);
    QByteArray resources() const;
    QByteArray info() const;
    QByteArray catalog();

    File file_;
    const DocumentOptions options_;
    const bool archival_;
    const int catalog_, pageTree_, resources_;
    std::vector<int> pages_;
    std::vector<OutlineEntry> outline_;
    std::vector<std::pair<QRawFont, Font *>> rawFonts_;   // the faces seen, each size apart
    std::map<QString, std::unique_ptr<Font>> fonts_;      // by face
    std::map<qint64, std::pair<QByteArray, int>> images_; // by QImage::cacheKey: name, object
};

} // namespace reporting::pdf
