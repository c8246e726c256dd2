#pragma once
// One font face of a PDF: the glyphs drawn with it get character ids in the order they are
// first drawn; when the document ends, the face is embedded as a subset of those glyphs (a
// TrueType CID font, Identity-H) with their widths and a ToUnicode map, so the text is copied
// and searched as it was written.

#include "reporting/pdf_file.h"

#include <QByteArray>
#include <QRawFont>

#include <memory>
#include <unordered_map>
#include <vector>

struct hb_face_t;
struct hb_font_t;

namespace reporting::pdf {

class Font {
public:
    // Null when the face is not a TrueType font that can be embedded.
    // Numbers the font's object in `file`.
    static std::unique_ptr<Font> embed(const QRawFont &font, File &file, QByteArray resourceName);
    ~Font();
    Font(const Font &) = delete;
    Font &operator=(const Font &) = delete;

    int objectNumber() const { return object_; }
    const QByteArray &resourceName() const { return name_; }
    // The character id for a glyph of the face.
    quint16 cid(quint32 glyph);
    // The glyph's advance in thousandths of the font size.
    double width(quint32 glyph) const;
    // Writes the font's objects; `archival` adds the CIDSet PDF/A-1 asks of a subset.
    void write(File &file, bool archival);

private:
    Font(hb_face_t *face, const QRawFont &font, int objectNumber, QByteArray resourceName);
    QByteArray baseName() const;
    QByteArray widths() const;
    QByteArray toUnicode() const;
    std::vector<quint32> glyphClosure() const;

    hb_face_t *face_;
    hb_font_t *hbFont_;
    QRawFont font_;
    int object_;
    QByteArray name_;
    unsigned unitsPerEm_;
    std::vector<quint32> glyphs_ = {0}; // by character id; id 0 is the missing glyph
    std::unordered_map<quint32, quint16> cids_;
};

} // namespace reporting::pdf
