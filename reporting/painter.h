#pragma once
// Paints pages of the page model with QPainter. Millimetres become device pixels through the
// device's resolution; the painter is not scaled, so fonts keep their point sizes.

#include "reporting/page_model.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace reporting {

// The paper point (in mm) that lies at the painter's origin, and the device's resolution.
struct DeviceMapping {
    QPointF originMm;
    double dpiX = 96, dpiY = 96;

    QPointF map(QPointF mm) const;
    QRectF map(const QRectF &mm) const;
};

DeviceMapping mappingFor(const QPaintDevice &device, QPointF originMm);
// For a printer or PDF writer: the origin is the top-left corner of its paint rectangle.
DeviceMapping mappingFor(const QPagedPaintDevice &device);

void paintPage(QPainter &painter, const Page &page, const DeviceMapping &mapping);

// The whole sheet on an image of the paper's colour at `dpi` (previews, thumbnails, tests).
QImage renderPageImage(const Page &page, double dpi, const QColor &paper = Qt::white);

} // namespace reporting
