#include "reporting/text_painter.h"

#include <QCache>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QThread>

#include <cmath>

namespace reporting {

namespace {

// One line of text laid out as QPainter::drawText lays out a single line: the glyph runs
// relative to the line's top-left corner, and what the alignment and the clip test need.
struct LaidOutLine {
    QList<QGlyphRun> runs;
    qreal naturalWidth = 0; // the clip test
    qreal advance = 0;      // right and centre alignment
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

// Devices coarser than this (the screen at any zoom, thumbnails) get the line laid out at this
// resolution and drawn scaled down: hinted or rounded advances at a few pixels per character
// would run neighbouring texts together, and the screen is to show the paper's proportions.
constexpr int kLayoutDpi = 300;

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

// Stands for a device of kLayoutDpi when a font is bound to a resolution.
const QPaintDevice &layoutDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(kLayoutDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kLayoutDpi / 0.0254));
        return image;
    }();
    return device;
}

// Lines are laid out at the device's resolution, or at kLayoutDpi for a coarser device.
const QPaintDevice *layoutDeviceFor(const QPaintDevice *device)
{
    if (device && device->logicalDpiX() >= kLayoutDpi && device->logicalDpiY() >= kLayoutDpi)
        return device;
    return &layoutDevice();
}

using LineCache = QCache<LineKey, LaidOutLine>;

// One cache per painting thread (glyph runs stay with the thread whose fonts made them). The
// GUI thread's is a plain static: a thread_local object with a destructor keeps the library
// loaded for as long as its thread lives, and the host's GUI thread outlives every unload of
// the module. Other threads (a PDF painted beside the layout) end before the unload.
LineCache &lineCache()
{
    static LineCache gui(kCachedLines);
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        return gui;
    static thread_local LineCache own(kCachedLines);
    return own;
}

const LaidOutLine &laidOut(const QPaintDevice *device, const TextItem &t)
{
    LineCache &cache = lineCache();
    LineKey key{t.font, device->logicalDpiX(), device->logicalDpiY(), t.text};
    if (const LaidOutLine *hit = cache.object(key))
        return *hit;
    // The font as QPainter::setFont binds it to the device, so sizes follow its resolution.
    const QFont font(toQFont(t.font), device);
    auto *line = new LaidOutLine(layOut(t.text, font));
    cache.insert(key, line);
    return *line;
}

} // namespace

PlacedLine placeTextLine(const QPaintDevice *device, const QRectF &box, const TextItem &t)
{
    const QPaintDevice *layoutOn = layoutDeviceFor(device);
    const LaidOutLine &line = laidOut(layoutOn, t);
    PlacedLine placed;
    if (line.runs.isEmpty())
        return placed;
    placed.runs = &line.runs;
    // Layout pixels to device pixels: 1 unless the line was laid out for a finer device.
    const qreal sx = layoutOn == device ? 1.0 : qreal(device ? device->logicalDpiX() : 96) / kLayoutDpi;
    const qreal sy = layoutOn == device ? 1.0 : qreal(device ? device->logicalDpiY() : 96) / kLayoutDpi;
    // Where a run `width` wide starts in the box, by the alignment.
    const auto aligned = [&](qreal width) {
        if (t.align == Align::Right)
            return box.width() - width;
        return t.align == Align::Center ? (box.width() - width) / 2 : 0.0;
    };
    // Cut at the box only when the text runs over it, as drawText does.
    const QRectF bounds(box.x() + aligned(line.naturalWidth * sx), box.y(), line.naturalWidth * sx,
                        line.height * sy);
    placed.clip = t.clip && !box.contains(bounds);
    placed.origin = QPointF(box.x() + aligned(line.advance * sx), box.y());
    placed.scaleX = sx;
    placed.scaleY = sy;
    return placed;
}

void drawTextLine(QPainter &painter, const QRectF &box, const TextItem &t)
{
    const PlacedLine line = placeTextLine(painter.device(), box, t);
    if (!line.runs || line.runs->isEmpty())
        return;
    painter.setPen(t.color);
    const bool scaled = line.scaleX != 1.0 || line.scaleY != 1.0;
    if (line.clip || scaled)
        painter.save();
    if (line.clip)
        painter.setClipRect(box, Qt::IntersectClip);
    QPointF origin = line.origin;
    if (scaled) {
        painter.translate(origin);
        painter.scale(line.scaleX, line.scaleY);
        origin = QPointF(0, 0);
    }
    for (const QGlyphRun &run : *line.runs)
        painter.drawGlyphRun(origin, run);
    if (line.clip || scaled)
        painter.restore();
}

} // namespace reporting
