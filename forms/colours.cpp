#include "forms/colours.h"

#include <QHash>
#include <QPainter>
#include <QWidget>

namespace forms {

namespace {

struct Tint {
    qint64 base;
    int role;
    QRgb colour;
    bool operator==(const Tint &) const = default;
};

size_t qHash(const Tint &tint, size_t seed = 0)
{
    return qHashMulti(seed, tint.base, tint.role, tint.colour);
}

} // namespace

const QPalette &tinted(const QPalette &base, QPalette::ColorRole role, const QColor &colour)
{
    // A handful of entries in practice (one base palette, a few colours); a host that keeps
    // changing its palette could make more, so the table starts over past a bound.
    constexpr qsizetype kBound = 64;
    static QHash<Tint, QPalette> made;
    const Tint tint{base.cacheKey(), int(role), colour.rgba()};
    auto found = made.constFind(tint);
    if (found != made.constEnd())
        return *found;
    if (made.size() >= kBound)
        made.clear();
    QPalette palette = base;
    palette.setColor(role, colour);
    return *made.insert(tint, palette);
}

void setOwnColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    if (widget->testAttribute(Qt::WA_SetPalette))
        widget->setPalette(QPalette()); // back to the inherited palette
    if (widget->palette().color(role) == colour)
        return;
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void WhitePanel::paintEvent(QPaintEvent *event)
{
    QPainter(this).fillRect(rect(), Qt::white);
    QFrame::paintEvent(event);
}

} // namespace forms
