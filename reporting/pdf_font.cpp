#include "reporting/pdf_font.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <QCryptographicHash>
#include <QtEndian>

#include <algorithm>
#include <map>

namespace reporting::pdf {

namespace {

// The tables a TrueType font is drawn from, in the ascending order a font file lists them.
constexpr const char *kTables[] = {"OS/2", "cmap", "cvt ", "fpgm", "glyf", "head", "hhea",
                                   "hmtx", "loca", "maxp", "name", "post", "prep"};

void put16(QByteArray &out, quint16 v)
{
    out += char(v >> 8);
    out += char(v & 0xff);
}

void put32(QByteArray &out, quint32 v)
{
    put16(out, quint16(v >> 16));
    put16(out, quint16(v & 0xffff));
}

quint32 checksum(const QByteArray &table)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < table.size(); i += 4) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < table.size() ? quint8(table[i + k]) : 0);
        sum += word;
    }
    return sum;
}

// The face as a font file, put together from the tables Qt reads it from: the same font Qt
// measured and laid out with, whatever file or collection it came from. Empty unless TrueType.
QByteArray fontFileOf(const QRawFont &font)
{
    std::vector<std::pair<const char *, QByteArray>> tables;
    for (const char *tag : kTables) {
        QByteArray data = font.fontTable(tag);
        if (!data.isEmpty())
            tables.emplace_back(tag, std::move(data));
    }
    const auto has = [&](const char *tag) {
        return std::any_of(tables.begin(), tables.end(),
                           [&](const auto &t) { return qstrcmp(t.first, tag) == 0; });
    };
    if (!has("glyf") || !has("loca") || !has("head") || !has("hhea") || !has("hmtx") || !has("maxp"))
        return {};
    QByteArray out;
    const quint16 count = quint16(tables.size());
    quint16 power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    put32(out, 0x00010000);
    put16(out, count);
    put16(out, quint16(power * 16));
    put16(out, log2);
    put16(out, quint16(count * 16 - power * 16));
    quint32 offset = 12 + 16 * quint32(count);
    for (const auto &[tag, data] : tables) {
        out.append(tag, 4);
        put32(out, checksum(data));
        put32(out, offset);
        put32(out, quint32(data.size()));
        offset += (quint32(data.size()) + 3) & ~3u;
    }
    for (const auto &[tag, data] : tables) {
        out += data;
        out.append((4 - data.size() % 4) % 4, '\0');
    }
    return out;
}

hb_face_t *faceOf(const QByteArray &fontFile)
{
    hb_blob_t *blob = hb_blob_create(fontFile.constData(), unsigned(fontFile.size()),
                                     HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr);
    hb_face_t *face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    return face;
}

QByteArray hex16(quint32 v)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray out(4, '0');
    for (int i = 3; i >= 0; --i, v >>= 4)
        out[i] = digits[v & 0xf];
    return out;
}

// A code point as UTF-16 in hexadecimal, a surrogate pair beyond the first plane.
QByteArray utf16Hex(quint32 cp)
{
    if (cp < 0x10000)
        return hex16(cp);
    cp -= 0x10000;
    return hex16(0xD800 + (cp >> 10)) + hex16(0xDC00 + (cp & 0x3ff));
}

QByteArray tableOf(hb_face_t *face, const char *tag)
{
    hb_blob_t *blob = hb_face_reference_table(face, hb_tag_from_string(tag, 4));
    unsigned length = 0;
    const char *data = hb_blob_get_data(blob, &length);
    QByteArray out(data, qsizetype(length));
    hb_blob_destroy(blob);
    return out;
}

qint16 s16(const QByteArray &table, int offset)
{
    return offset + 2 <= table.size() ? qFromBigEndian<qint16>(table.constData() + offset) : qint16(0);
}

// Design units to thousandths of the font size.
double perMille(double units, unsigned unitsPerEm)
{
    return units * 1000.0 / unitsPerEm;
}

} // namespace

std::unique_ptr<Font> Font::embed(const QRawFont &font, File &file, QByteArray resourceName)
{
    const QByteArray fontFile = fontFileOf(font);
    if (fontFile.isEmpty())
        return nullptr;
    hb_face_t *face = faceOf(fontFile);
    if (hb_face_get_glyph_count(face) == 0) {
        hb_face_destroy(face);
        return nullptr;
    }
    return std::unique_ptr<Font>(new Font(face, font, file.reserve(), std::move(resourceName)));
}

Font::Font(hb_face_t *face, const QRawFont &font, int objectNumber, QByteArray resourceName)
    : face_(face), hbFont_(hb_font_create(face)), font_(font), object_(objectNumber),
      name_(std::move(resourceName)), unitsPerEm_(hb_face_get_upem(face))
{
}

Font::~Font()
{
    hb_font_destroy(hbFont_);
    hb_face_destroy(face_);
}

quint16 Font::cid(quint32 glyph)
{
    const auto [it, added] = cids_.try_emplace(glyph, quint16(glyphs_.size()));
    if (added)
        glyphs_.push_back(glyph);
    return it->second;
}

double Font::width(quint32 glyph) const
{
    // Whole thousandths, as Qt's PDF engine wrote them (text extraction lays columns out from
    // them), and as the widths array has them, so positions are worked out from what readers see.
    return std::round(perMille(hb_font_get_glyph_h_advance(hbFont_, glyph), unitsPerEm_));
}

QByteArray Font::baseName() const
{
    char name[128] = {};
    unsigned size = sizeof name;
    hb_ot_name_get_utf8(face_, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, name);
    QByteArray postscript(name);
    if (postscript.isEmpty())
        postscript = font_.familyName().toLatin1().replace(' ', "");
    // A subset's name starts with six capitals of its own, here from its glyphs.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(glyphs_.data()),
                                qsizetype(glyphs_.size() * sizeof(quint32))));
    const QByteArray digest = hash.result();
    QByteArray tag(6, 'A');
    for (int i = 0; i < 6; ++i)
        tag[i] = char('A' + quint8(digest[i]) % 26);
    return tag + '+' + postscript;
}

QByteArray Font::widths() const
{
    QByteArray out = "[1 [";
    for (size_t cid = 1; cid < glyphs_.size(); ++cid)
        out += number(width(glyphs_[cid]), 0) + ' ';
    return out + "]]";
}

// Each character id to the lowest code point the font's own map gives its glyph; glyphs no
// code point maps to (ligatures, for instance) read back as nothing.
QByteArray Font::toUnicode() const
{
    hb_set_t *unicodes = hb_set_create();
    hb_face_collect_unicodes(face_, unicodes);
    std::map<quint16, quint32> text; // by character id
    for (hb_codepoint_t cp = HB_SET_VALUE_INVALID; hb_set_next(unicodes, &cp);) {
        hb_codepoint_t glyph = 0;
        if (!hb_font_get_nominal_glyph(hbFont_, cp, &glyph))
            continue;
        const auto it = cids_.find(glyph);
        if (it != cids_.end())
            text.try_emplace(it->second, quint32(cp));
    }
    hb_set_destroy(unicodes);
    QByteArray out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    for (auto it = text.begin(); it != text.end();) {
        const auto count = std::min<std::ptrdiff_t>(100, std::distance(it, text.end()));
        out += QByteArray::number(qlonglong(count)) + " beginbfchar\n";
        for (std::ptrdiff_t i = 0; i < count; ++i, ++it)
            out += '<' + hex16(it->first) + "> <" + utf16Hex(it->second) + ">\n";
        out += "endbfchar\n";
    }
    return out + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

void Font::write(File &file, bool archival)
{
    hb_subset_input_t *input = hb_subset_input_create_or_fail();
    hb_set_t *glyphSet = hb_subset_input_glyph_set(input);
    for (quint32 glyph : glyphs_)
        hb_set_add(glyphSet, glyph);
    // Glyph numbers are kept, so the character ids' map to them is known before subsetting.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    hb_face_t *subset = hb_subset_or_fail(face_, input);
    hb_subset_input_destroy(input);
    QByteArray program;
    if (subset) {
        hb_blob_t *blob = hb_face_reference_blob(subset);
        unsigned length = 0;
        const char *data = hb_blob_get_data(blob, &length);
        program = QByteArray(data, qsizetype(length));
        hb_blob_destroy(blob);
        hb_face_destroy(subset);
    }
    if (program.isEmpty()) // the whole face, with the same glyph numbers, if subsetting failed
        program = fontFileOf(font_);

    const QByteArray head = tableOf(face_, "head"), hhea = tableOf(face_, "hhea"),
                     os2 = tableOf(face_, "OS/2"), post = tableOf(face_, "post");
    const auto scaled = [&](int units) { return number(perMille(units, unitsPerEm_), 3); };
    const QByteArray base = baseName();
    const int descendant = file.reserve(), descriptor = file.reserve(), fontFile = file.reserve(),
              unicode = file.reserve(), cidMap = file.reserve(), cidSet = archival ? file.reserve() : 0;
    file.writeObject(object_, "<< /Type /Font /Subtype /Type0 /BaseFont /" + base +
                                  " /Encoding /Identity-H /DescendantFonts [" +
                                  QByteArray::number(descendant) + " 0 R] /ToUnicode " +
                                  QByteArray::number(unicode) + " 0 R >>");
    file.writeObject(descendant,
                     "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + base +
                         " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                         " /FontDescriptor " +
                         QByteArray::number(descriptor) + " 0 R /DW 0 /W " + widths() +
                         " /CIDToGIDMap " + QByteArray::number(cidMap) + " 0 R >>");
    const double italicAngle =
        (post.size() >= 8 ? qFromBigEndian<qint32>(post.constData() + 4) : 0) / 65536.0;
    const int capHeight = os2.size() >= 90 && s16(os2, 0) >= 2 ? s16(os2, 88) : s16(hhea, 4);
    const int flags = 4 | (italicAngle != 0 ? 64 : 0); // symbolic, italic
    QByteArray desc = "<< /Type /FontDescriptor /FontName /" + base + " /Flags " +
                      QByteArray::number(flags) + " /FontBBox [" + scaled(s16(head, 36)) + ' ' +
                      scaled(s16(head, 38)) + ' ' + scaled(s16(head, 40)) + ' ' +
                      scaled(s16(head, 42)) + "] /ItalicAngle " + number(italicAngle, 2) + " /Ascent " +
                      scaled(s16(hhea, 4)) + " /Descent " + scaled(s16(hhea, 6)) + " /CapHeight " +
                      scaled(capHeight) + " /StemV 80 /FontFile2 " + QByteArray::number(fontFile) +
                      " 0 R";
    if (archival)
        desc += " /CIDSet " + QByteArray::number(cidSet) + " 0 R";
    file.writeObject(descriptor, desc + " >>");
    file.writeStream(fontFile, " /Length1 " + QByteArray::number(program.size()), program);
    file.writeStream(unicode, {}, toUnicode());
    QByteArray map;
    for (quint32 glyph : glyphs_)
        put16(map, quint16(glyph));
    file.writeStream(cidMap, {}, map);
    if (archival) {
        // Every character id in use: 0 to the last, one bit each, the first in the high bit.
        QByteArray bits((qsizetype(glyphs_.size()) + 7) / 8, '\0');
        for (size_t cid = 0; cid < glyphs_.size(); ++cid)
            bits[qsizetype(cid / 8)] = char(bits[qsizetype(cid / 8)] | (0x80 >> (cid % 8)));
        file.writeStream(cidSet, {}, bits);
    }
}

} // namespace reporting::pdf
