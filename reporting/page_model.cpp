#include "reporting/page_model.h"

#include <QFont>

#include <algorithm>

namespace reporting {

QFont toQFont(const Font &font)
{
    QFont f(font.family);
    f.setPointSizeF(font.pointSize);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void translate(PageItem &item, double dx, double dy)
{
    std::visit(
        [&](auto &i) {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, LineItem>) {
                i.from += QPointF(dx, dy);
                i.to += QPointF(dx, dy);
            } else {
                i.box.translate(dx, dy);
            }
        },
        item);
}

double bottomOf(const PageItem &item)
{
    return std::visit(
        [](const auto &i) {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, LineItem>)
                return std::max(i.from.y(), i.to.y());
            else
                return i.box.bottom();
        },
        item);
}

std::vector<const TextItem *> Page::texts() const
{
    std::vector<const TextItem *> out;
    for (const PageItem &item : items)
        if (auto t = std::get_if<TextItem>(&item))
            out.push_back(t);
    return out;
}

std::vector<const PageItem *> Page::itemsOf(const QString &source) const
{
    std::vector<const PageItem *> out;
    for (const PageItem &item : items)
        if (std::visit([](const auto &i) { return i.source; }, item) == source)
            out.push_back(&item);
    return out;
}

QString Page::keyAt(QPointF mm) const
{
    const TextItem *nearest = nullptr;
    double nearestGap = 0;
    for (const TextItem *t : texts()) {
        if (t->key.isEmpty() || mm.y() < t->box.top() || mm.y() > t->box.bottom())
            continue;
        const double gap = std::max({0.0, t->box.left() - mm.x(), mm.x() - t->box.right()});
        if (!nearest || gap < nearestGap) {
            nearest = t;
            nearestGap = gap;
        }
    }
    return nearest ? nearest->key : QString();
}

} // namespace reporting
