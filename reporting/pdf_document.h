#pragma once
// A PDF document written as its pages come, from the page model: each page's content goes to
// the file at once, the fonts (subsets of the glyphs used) and the page tree at the end, so
// memory stays flat however many pages there are. Optionally PDF/A-1b.

#include "reporting/page_model.h"
#include "reporting/pdf_file.h"

#include <QIODevice>
#include <QRawFont>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace reporting::pdf {

class Font;

class Document {
public:
    Document(QIODevice &device, const QString &title, bool archival);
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

    File file_;
    const QString title_;
    const bool archival_;
    const int catalog_, pageTree_, resources_;
    std::vector<int> pages_;
    std::vector<std::pair<QRawFont, Font *>> rawFonts_;   // the faces seen, each size apart
    std::map<QString, std::unique_ptr<Font>> fonts_;      // by face
    std::map<qint64, std::pair<QByteArray, int>> images_; // by QImage::cacheKey: name, object
};

} // namespace reporting::pdf
