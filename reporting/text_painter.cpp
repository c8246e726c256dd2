#include "reporting/text_painter.h"

#include <QCache>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace reporting {

namespace {

// One line of text laid out as QPainter::drawText lays out a single line: the glyph runs
// relative to the line's top-left corner, and what the alignment and the clip test need.
struct LaidOutLine {
    QList<QGlyphRun> runs;
    qreal naturalWidth = 0;   // the clip test
    qreal advance = 0;        // right and centre alignment
    qreal height = 0;
};

LaidOutLine layOut(QString text, const QFont &font)
{
    // A single line: carriage returns and line feeds print as blanks.
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    LaidOutLine out;
    if (text.isEmpty())
        return out;
    QTextLayout layout(text, font);
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    out.runs = line.glyphRuns();
    out.naturalWidth = line.naturalTextWidth();
    out.advance = line.horizontalAdvance();
    out.height = line.height();
    return out;
}

// Bounded, so memory stays flat however many pages are painted; texts that come back page
// after page (captions, dates, codes, descriptions) stay in it.
constexpr int kCachedLines = 20000;

struct LineKey {
    Font font;
    int dpiX = 0, dpiY = 0;
    QString text;
    friend bool operator==(const LineKey &, const LineKey &) = default;
};

size_t qHash(const LineKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.font.family, k.font.pointSize, k.font.bold, k.font.italic, k.dpiX, k.dpiY,
                      k.text);
}

const LaidOutLine &laidOut(QPainter &painter, const TextItem &t)
{
    static thread_local QCache<LineKey, LaidOutLine> cache(kCachedLines);
    const QPaintDevice *device = painter.device();
    LineKey key{t.font, device ? device->logicalDpiX() : 0, device ? device->logicalDpiY() : 0, t.text};
    if (const LaidOutLine *hit = cache.object(key))
        return *hit;
    // The font as QPainter::setFont binds it to the device, so sizes follow its resolution.
    const QFont font(toQFont(t.font), painter.device());
    auto *line = new LaidOutLine(layOut(t.text, font));
    cache.insert(std::move(key), line);
    return *line;
}

} // namespace

void drawTextLine(QPainter &painter, const QRectF &box, const TextItem &t)
{
    const LaidOutLine &line = laidOut(painter, t);
    if (line.runs.isEmpty())
        return;
    // Where a run `width` wide starts in the box, by the alignment.
    const auto aligned = [&](qreal width) {
        if (t.align == Align::Right)
            return box.width() - width;
        return t.align == Align::Center ? (box.width() - width) / 2 : 0.0;
    };
    painter.setPen(t.color);
    // Cut at the box only when the text runs over it, as drawText does.
    const QRectF bounds(box.x() + aligned(line.naturalWidth), box.y(), line.naturalWidth, line.height);
    const bool clip = t.clip && !box.contains(bounds);
    if (clip) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    const QPointF origin(box.x() + aligned(line.advance), box.y());
    for (const QGlyphRun &run : line.runs)
        painter.drawGlyphRun(origin, run);
    if (clip)
        painter.restore();
}

} // namespace reporting
