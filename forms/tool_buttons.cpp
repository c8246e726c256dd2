#include "forms/tool_buttons.h"

#include "forms/colours.h"
#include "forms/global_form7.h"

#include <QHash>
#include <QPainter>
#include <QPolygonF>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

namespace forms {

namespace {

const QColor navy(0, 0, 128);

// Draws on a 12 x 12 grid.
void drawGlyph(QPainter &p, Glyph kind)
{
    const auto triangle = [&p](double tip, double base) {
        p.drawPolygon(QPolygonF({QPointF(tip, 6), QPointF(base, 1.5), QPointF(base, 10.5)}));
    };
    switch (kind) {
    case Glyph::View: // magnifying glass
        p.drawEllipse(QRectF(1, 1, 7, 7));
        p.drawLine(QPointF(7.5, 7.5), QPointF(11, 11));
        break;
    case Glyph::Print: // printer
        p.drawRect(QRectF(1, 4.5, 10, 4.5));
        p.drawRect(QRectF(3, 1, 6, 3.5));
        p.fillRect(QRectF(3, 9, 6, 2.5), navy);
        break;
    case Glyph::Leave: // door with an arrow
        p.drawRect(QRectF(1, 1, 6, 10));
        p.drawLine(QPointF(5, 6), QPointF(11, 6));
        p.drawLine(QPointF(9, 4), QPointF(11, 6));
        p.drawLine(QPointF(9, 8), QPointF(11, 6));
        break;
    case Glyph::First:
        p.drawLine(QPointF(2, 1.5), QPointF(2, 10.5));
        triangle(3.5, 10);
        break;
    case Glyph::Prior: triangle(3, 9); break;
    case Glyph::Next: triangle(9, 3); break;
    case Glyph::Last:
        triangle(8.5, 2);
        p.drawLine(QPointF(10, 1.5), QPointF(10, 10.5));
        break;
    case Glyph::SavePdf: // diskette
        p.drawRect(QRectF(1, 1, 10, 10));
        p.fillRect(QRectF(3, 1, 6, 3.5), navy);
        p.drawRect(QRectF(3, 6.5, 6, 4.5));
        break;
    case Glyph::Sheet: // a sheet of cells
        p.drawRect(QRectF(1, 1, 10, 10));
        for (double at : {4.33, 7.66}) {
            p.drawLine(QPointF(1, at), QPointF(11, at));
            p.drawLine(QPointF(at, 1), QPointF(at, 11));
        }
        break;
    case Glyph::Trace: // a lot branching out to what it became
        p.drawEllipse(QRectF(0.75, 4.5, 3, 3));
        p.drawLine(QPointF(3.75, 6), QPointF(8, 2));
        p.drawLine(QPointF(3.75, 6), QPointF(8, 10));
        p.drawEllipse(QRectF(8, 0.75, 3, 3));
        p.drawEllipse(QRectF(8, 8.25, 3, 3));
        break;
    }
}

// Its caption in navy, painted from the shared navy palette (see colours.h).
class CommandButton final : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        const QPalette::ColorGroup group = option.palette.currentColorGroup();
        option.palette = tinted(option.palette, QPalette::ButtonText, navy);
        option.palette.setCurrentColorGroup(group);
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
    }
};

QIcon drawnGlyph(Glyph kind, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 12.0, size / 12.0);
    p.setPen(QPen(navy, 1.5));
    const bool filled =
        kind == Glyph::First || kind == Glyph::Prior || kind == Glyph::Next || kind == Glyph::Last;
    p.setBrush(filled ? QBrush(navy) : QBrush());
    drawGlyph(p, kind);
    return QIcon(pixmap);
}

void setUpGlyphButton(QToolButton *button, const QString &toolTip, Glyph kind, QSize size,
                      int glyphSize)
{
    button->setToolTip(toolTip);
    button->setIcon(glyph(kind, glyphSize));
    button->setIconSize(QSize(glyphSize, glyphSize));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(size);
}

} // namespace

// One icon per glyph and size for the process: the style caches an icon's disabled and
// pressed forms under its pixmap's key, which a new pixmap per window would renew each time.
QIcon glyph(Glyph kind, int size)
{
    static QHash<std::pair<int, int>, QIcon> drawn;
    const std::pair<int, int> key{int(kind), size};
    auto found = drawn.constFind(key);
    if (found == drawn.constEnd())
        found = drawn.insert(key, drawnGlyph(kind, size));
    return *found;
}

QToolButton *glyphButton(QWidget *parent, const QString &toolTip, Glyph kind, QSize size, int glyphSize)
{
    auto *button = new QToolButton(parent);
    setUpGlyphButton(button, toolTip, kind, size, glyphSize);
    return button;
}

QToolButton *commandButton(QWidget *parent, const QString &caption, const QString &toolTip, Glyph kind,
                           QSize size, int glyphSize)
{
    auto *button = new CommandButton(parent);
    setUpGlyphButton(button, toolTip, kind, size, glyphSize);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFont(msSansSerif(8, true));
    return button;
}

} // namespace forms
