#include "preview/page_search.h"

#include "reporting/text_metrics.h"

#include <algorithm>

namespace preview {

std::vector<TextMatch> findText(const reporting::PageStore &pages, const QString &word, int firstPage)
{
    std::vector<TextMatch> matches;
    if (word.isEmpty())
        return matches;
    for (int p = std::max(0, firstPage); p < pages.size(); ++p) {
        const reporting::Page page = pages.at(p);
        const std::vector<reporting::PageItem> &items = page.items;
        for (int i = 0; i < int(items.size()); ++i) {
            const auto *text = std::get_if<reporting::TextItem>(&items[i]);
            if (!text)
                continue;
            for (qsizetype at = text->text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
                 at = text->text.indexOf(word, at + word.size(), Qt::CaseInsensitive))
                matches.push_back({p, i, int(at), int(word.size())});
        }
    }
    return matches;
}

QRectF matchBox(const reporting::Page &page, const TextMatch &match)
{
    const auto &item = std::get<reporting::TextItem>(page.items.at(match.item));
    reporting::TextMetrics metrics;
    const double whole = metrics.width(item.font, item.text);
    double left = item.box.left();
    if (item.align == reporting::Align::Right)
        left = item.box.right() - whole;
    else if (item.align == reporting::Align::Center)
        left = item.box.center().x() - whole / 2;
    left += metrics.width(item.font, item.text.left(match.start));
    const double width = metrics.width(item.font, item.text.mid(match.start, match.length));
    return QRectF(left, item.box.top(), width, metrics.lineHeight(item.font));
}

} // namespace preview
