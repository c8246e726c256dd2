#pragma once
// Draws one line of report text exactly as QPainter::drawText(box, align | Qt::AlignTop |
// Qt::TextSingleLine [| Qt::TextDontClip], text) would, from glyph runs laid out once per font,
// device resolution and text. A report repeats its captions and many of its values on every
// page, and laying a text out (shaping included) costs more than drawing it. On a device coarser
// than 300 dpi (the screen) the line is laid out at 300 dpi and drawn scaled, so its glyphs
// keep the paper's positions at every zoom.

#include "reporting/page_model.h"

#include <QGlyphRun>
#include <QList>

class QPainter;
class QPaintDevice;

namespace reporting {

// `box` is in device pixels; the painter's font and pen are set here.
void drawTextLine(QPainter &painter, const QRectF &box, const TextItem &text);

// Where drawTextLine puts a line on a device: its glyph runs (positions relative to `origin`,
// baselines included), drawn at `origin` scaled by `scaleX`, `scaleY`, and cut at the box when
// `clip`. The runs stay valid until the next call on the same thread.
struct PlacedLine {
    const QList<QGlyphRun> *runs = nullptr; // null or empty: nothing to draw
    QPointF origin;
    qreal scaleX = 1, scaleY = 1;
    bool clip = false;
};
PlacedLine placeTextLine(const QPaintDevice *device, const QRectF &box, const TextItem &text);

} // namespace reporting
