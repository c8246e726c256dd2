#pragma once
// Draws one line of report text exactly as QPainter::drawText(box, align | Qt::AlignTop |
// Qt::TextSingleLine [| Qt::TextDontClip], text) would, from glyph runs laid out once per font,
// device resolution and text. A report repeats its captions and many of its values on every
// page, and laying a text out (shaping included) costs more than drawing it. On a device coarser
// than 300 dpi (the screen) the line is laid out at 300 dpi and drawn scaled, so its glyphs
// keep the paper's positions at every zoom.

#include "reporting/page_model.h"

class QPainter;

namespace reporting {

// `box` is in device pixels; the painter's font and pen are set here.
void drawTextLine(QPainter &painter, const QRectF &box, const TextItem &text);

} // namespace reporting
