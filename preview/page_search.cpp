#include "preview/page_search.h"

#include "reporting/text_metrics.h"

#include <algorithm>
#include <thread>

namespace preview {

namespace {

constexpr int kPagesPerThread = 64; // fewer are searched on the calling thread alone

void findOnPage(const reporting::Page &page, int p, const QString &word,
                std::vector<TextMatch> &matches)
{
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

} // namespace

// The stored pages are decoded to be searched, which takes longer than the search itself: the
// pages are shared out among the cores, each a run of them, and the runs' matches put in order.
std::vector<TextMatch> findText(const reporting::PageStore &pages, const QString &word, int firstPage)
{
    const int first = std::max(0, firstPage);
    const int count = pages.size() - first;
    if (word.isEmpty() || count <= 0)
        return {};
    const int threads =
        std::clamp(int(std::thread::hardware_concurrency()), 1, 1 + count / kPagesPerThread);
    std::vector<std::vector<TextMatch>> found(static_cast<std::size_t>(threads));
    const auto searchRun = [&](int run) {
        for (int p = first + run * count / threads; p < first + (run + 1) * count / threads; ++p)
            findOnPage(pages.at(p), p, word, found[std::size_t(run)]);
    };
    std::vector<std::thread> helpers;
    for (int run = 1; run < threads; ++run)
        helpers.emplace_back(searchRun, run);
    searchRun(0);
    for (std::thread &helper : helpers)
        helper.join();
    std::vector<TextMatch> matches = std::move(found[0]);
    for (std::size_t run = 1; run < found.size(); ++run)
        matches.insert(matches.end(), found[run].begin(), found[run].end());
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
