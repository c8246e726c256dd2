#include "reporting/pdf_content.h"

#include "reporting/pdf_file.h"
#include "reporting/pdf_font.h"
#include "reporting/text_painter.h"

#include <QImage>
#include <QPainterPath>

#include <cmath>
#include <optional>

namespace reporting::pdf {

namespace {

// Text is laid out for a device of this resolution, as QPdfWriter's, so the glyphs stand where
// they stood when Qt's PDF engine wrote them.
constexpr int kDpi = 1200;
constexpr double kPtPerPixel = 72.0 / kDpi;
constexpr double kPtPerMm = 72.0 / 25.4;
constexpr double kPixelPerMm = kDpi / 25.4;
// A glyph nearer than this to where the font's advances put it gets no adjustment.
constexpr double kTolerancePt = 0.005;

const QImage &layoutDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(kDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kDpi / 0.0254));
        return image;
    }();
    return device;
}

// Writes one page's operators. The page's coordinates are points from the top-left corner
// (the first operator turns the y axis down), so text matrices turn it up again.
class Content {
public:
    Content(double pageHeightPt, const ContentResources &resources) : resources_(resources)
    {
        out_.reserve(qsizetype(16) * 1024);
        out_ += "1 0 0 -1 0 " + number(pageHeightPt) + " cm\n";
    }

    QByteArray take() { return std::move(out_); }

    void operator()(const TextItem &t)
    {
        const QRectF box(t.box.topLeft() * kPixelPerMm, t.box.size() * kPixelPerMm);
        const PlacedLine line = placeTextLine(&layoutDevice(), box, t);
        if (!line.runs || line.runs->isEmpty())
            return;
        fillColor(t.color);
        if (line.clip) {
            out_ += "q ";
            rectangle(QRectF(t.box.topLeft() * kPtPerMm, t.box.size() * kPtPerMm));
            out_ += " W n\n";
        }
        for (const QGlyphRun &run : *line.runs)
            glyphRun(run, line.origin);
        if (line.clip) {
            out_ += "Q\n";
            forgetState();
        }
    }

    void operator()(const LineItem &l)
    {
        strokeColor(l.color);
        if (l.widthPt != lineWidth_) {
            lineWidth_ = l.widthPt;
            out_ += number(l.widthPt) + " w\n";
        }
        point(l.from * kPtPerMm);
        out_ += " m ";
        point(l.to * kPtPerMm);
        out_ += " l S\n";
    }

    void operator()(const RectItem &r)
    {
        if (r.fill.alpha() == 0)
            return;
        fillColor(r.fill);
        rectangle(QRectF(r.box.topLeft() * kPtPerMm, r.box.size() * kPtPerMm));
        out_ += " f\n";
    }

    void operator()(const ImageItem &i)
    {
        if (i.image.isNull() || i.box.isEmpty())
            return;
        const QRectF box(i.box.topLeft() * kPtPerMm, i.box.size() * kPtPerMm);
        // The picture's unit square, first row at the top.
        out_ += "q " + number(box.width(), 4) + " 0 0 " + number(-box.height(), 4) + ' ' +
                number(box.x(), 4) + ' ' + number(box.bottom(), 4) + " cm " +
                resources_.image(i.image) + " Do Q\n";
    }

private:
    void glyphRun(const QGlyphRun &run, QPointF origin)
    {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        if (glyphs.isEmpty() || positions.size() != glyphs.size())
            return;
        Font *font = resources_.font(raw);
        if (!font) {
            outlines(raw, glyphs, positions, origin);
            return;
        }
        const double size = raw.pixelSize() * kPtPerPixel;
        out_ += "BT " + font->resourceName() + ' ' + number(size, 4) + " Tf\n";
        double penX = 0, baseline = 0;
        bool open = false; // inside "[...] TJ"
        bool inString = false;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const double x = (origin.x() + positions[i].x()) * kPtPerPixel;
            const double y = (origin.y() + positions[i].y()) * kPtPerPixel;
            if (!open || std::abs(y - baseline) > kTolerancePt) {
                // A new line start: the first glyph, or one raised or lowered (a mark).
                if (open)
                    out_ += inString ? ">] TJ\n" : "] TJ\n";
                out_ += "1 0 0 -1 " + number(x, 4) + ' ' + number(y, 4) + " Tm [";
                open = true;
                inString = false;
                penX = x;
                baseline = y;
            } else if (std::abs(penX - x) > kTolerancePt) {
                const QByteArray adjust = number((penX - x) * 1000 / size, 2);
                out_ += inString ? ">" + adjust : adjust;
                inString = false;
                penX -= adjust.toDouble() * size / 1000;
            }
            if (!inString) {
                out_ += '<';
                inString = true;
            }
            hex(font->cid(glyphs[i]));
            penX += font->width(glyphs[i]) * size / 1000;
        }
        out_ += inString ? ">] TJ ET\n" : "] TJ ET\n";
    }

    // Glyphs of a face that cannot be embedded, filled as shapes: seen and printed, not text.
    void outlines(const QRawFont &raw, const QList<quint32> &glyphs, const QList<QPointF> &positions,
                  QPointF origin)
    {
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QPainterPath path = raw.pathForGlyph(glyphs[i]).translated(origin + positions[i]);
            if (path.isEmpty())
                continue;
            for (int e = 0; e < path.elementCount(); ++e) {
                const QPainterPath::Element &el = path.elementAt(e);
                point(QPointF(el.x, el.y) * kPtPerPixel);
                out_ += el.isMoveTo() ? " m\n" : el.isLineTo() ? " l\n" : " ";
                if (el.isCurveTo()) {
                    point(QPointF(path.elementAt(e + 1).x, path.elementAt(e + 1).y) * kPtPerPixel);
                    out_ += ' ';
                    point(QPointF(path.elementAt(e + 2).x, path.elementAt(e + 2).y) * kPtPerPixel);
                    out_ += " c\n";
                    e += 2;
                }
            }
            out_ += path.fillRule() == Qt::OddEvenFill ? "f*\n" : "f\n";
        }
    }

    void hex(quint16 v)
    {
        static const char digits[] = "0123456789ABCDEF";
        const char text[4] = {digits[v >> 12], digits[(v >> 8) & 0xf], digits[(v >> 4) & 0xf],
                              digits[v & 0xf]};
        out_.append(text, 4);
    }

    void point(QPointF p) { out_ += number(p.x(), 4) + ' ' + number(p.y(), 4); }

    void rectangle(const QRectF &r)
    {
        out_ += number(r.x(), 4) + ' ' + number(r.y(), 4) + ' ' + number(r.width(), 4) + ' ' +
                number(r.height(), 4) + " re";
    }

    static QByteArray rgb(const QColor &c)
    {
        return number(c.redF(), 3) + ' ' + number(c.greenF(), 3) + ' ' + number(c.blueF(), 3);
    }

    void fillColor(const QColor &c)
    {
        if (fill_ && *fill_ == c.rgb())
            return;
        fill_ = c.rgb();
        out_ += rgb(c) + " rg\n";
    }

    void strokeColor(const QColor &c)
    {
        if (stroke_ && *stroke_ == c.rgb())
            return;
        stroke_ = c.rgb();
        out_ += rgb(c) + " RG\n";
    }

    // After Q the graphics state is what it was before q: whatever was set inside is lost.
    void forgetState()
    {
        fill_.reset();
        stroke_.reset();
        lineWidth_ = 1;
    }

    const ContentResources &resources_;
    QByteArray out_;
    std::optional<QRgb> fill_ = qRgb(0, 0, 0), stroke_ = qRgb(0, 0, 0); // a page starts black
    double lineWidth_ = 1;
};

} // namespace

QByteArray pageContent(const Page &page, double pageHeightPt, const ContentResources &resources)
{
    Content content(pageHeightPt, resources);
    for (const PageItem &item : page.items)
        std::visit(content, item);
    return content.take();
}

} // namespace reporting::pdf
