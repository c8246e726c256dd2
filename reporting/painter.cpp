#include "reporting/painter.h"

#include "reporting/text_painter.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

namespace reporting {

namespace {

constexpr double kMmPerInch = 25.4;

struct ItemPainter {
    QPainter &p;
    const DeviceMapping &m;

    void operator()(const TextItem &t) const { drawTextLine(p, m.map(t.box), t); }
    void operator()(const LineItem &l) const
    {
        QPen pen(l.color, l.widthPt * m.dpiY / 72.0, Qt::SolidLine, Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(m.map(l.from), m.map(l.to));
    }
    void operator()(const RectItem &r) const { p.fillRect(m.map(r.box), r.fill); }
    void operator()(const ImageItem &i) const { p.drawImage(m.map(i.box), i.image); }
};

} // namespace

QPointF DeviceMapping::map(QPointF mm) const
{
    return {(mm.x() - originMm.x()) * dpiX / kMmPerInch, (mm.y() - originMm.y()) * dpiY / kMmPerInch};
}

QRectF DeviceMapping::map(const QRectF &mm) const
{
    return {map(mm.topLeft()), map(mm.bottomRight())};
}

DeviceMapping mappingFor(const QPaintDevice &device, QPointF originMm)
{
    return {originMm, double(device.logicalDpiX()), double(device.logicalDpiY())};
}

DeviceMapping mappingFor(const QPagedPaintDevice &device)
{
    return mappingFor(device, device.pageLayout().paintRect(QPageLayout::Millimeter).topLeft());
}

void paintPage(QPainter &painter, const Page &page, const DeviceMapping &mapping)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const ItemPainter draw{painter, mapping};
    for (const PageItem &item : page.items)
        std::visit(draw, item);
    painter.restore();
}

QImage renderPageImage(const Page &page, double dpi, const QColor &paper)
{
    const QSize size(qRound(page.paperMm.width() * dpi / kMmPerInch),
                     qRound(page.paperMm.height() * dpi / kMmPerInch));
    QImage image(size, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(paper);
    QPainter painter(&image);
    paintPage(painter, page, mappingFor(image, QPointF(0, 0)));
    return image;
}

} // namespace reporting
