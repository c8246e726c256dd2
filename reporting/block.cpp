#include "reporting/block.h"

#include "reporting/text_metrics.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace reporting {

namespace {

constexpr double kEpsilon = 1e-6;
constexpr double kMmPerPoint = 25.4 / 72.0;

// One element measured with its top at 0.
struct Measured {
    double height = 0;
    Block content;
};

TextItem textItem(const Element &e, QRectF box, QString text)
{
    return TextItem{box, std::move(text), e.font, e.align, e.color, e.name};
}

Measured measureText(const Element &e, const Measure &m)
{
    Measured out;
    const QString text = m.textOf(e);
    const double lh = m.metrics.lineHeight(e.font);
    if (e.wordWrap) {
        Block::TextRun run{0, lh, {}};
        const QStringList lines = m.metrics.wrap(e.font, text, e.width);
        for (int i = 0; i < lines.size(); ++i)
            run.lines.push_back(textItem(e, QRectF(e.left, i * lh, e.width, lh), lines[i]));
        out.height = std::max(e.height, double(lines.size()) * lh);
        out.content.runs.push_back(std::move(run));
        return out;
    }
    out.height = e.height > 0 ? e.height : lh;
    if (text.isEmpty())
        return out;
    QRectF box(e.left, 0, e.width, out.height);
    if (e.autoSize) {
        const double w = m.metrics.width(e.font, text);
        const double right = e.left + e.width;
        box = QRectF(e.align == Align::Right && e.width > 0 ? right - w : e.left, 0, w, out.height);
    }
    // A field's text is cut at its column, as a fixed-size field prints, so a long value never
    // runs over the next column; formatted numbers are never cut. The cut falls between whole
    // characters and the page keeps only what shows, so every output (the preview, its find, the
    // PDF's text) has the same text.
    const DataField *field = e.as<DataField>();
    const bool clip = !e.autoSize && field && field->format.isEmpty();
    TextItem item = textItem(e, box, clip ? m.metrics.fitting(e.font, text, box.width()) : text);
    item.clip = clip;
    if (!item.text.isEmpty())
        out.content.items.push_back(std::move(item));
    return out;
}

Measured measureElement(const Element &e, const Measure &m)
{
    if (e.isText())
        return measureText(e, m);
    Measured out;
    out.height = e.height;
    if (auto line = e.as<Line>()) {
        const double half = line->penPt * kMmPerPoint / 2;
        const LineItem item =
            line->vertical
                ? LineItem{{e.left + half, 0}, {e.left + half, e.height}, line->penPt, e.color, e.name}
                : LineItem{{e.left, half}, {e.left + e.width, half}, line->penPt, e.color, e.name};
        out.content.items.push_back(item);
    } else if (auto shape = e.as<Shape>()) {
        out.content.items.push_back(
            RectItem{QRectF(e.left, 0, e.width, e.height), shape->fill, e.name});
    } else if (auto pic = e.as<Picture>()) {
        if (!pic->image.isNull())
            out.content.items.push_back(
                ImageItem{QRectF(e.left, 0, e.width, e.height), pic->image, e.name});
    } else if (auto reg = e.as<Region>()) {
        Block inner = measureElements(reg->children, e.height, false, m);
        for (PageItem &item : inner.items)
            translate(item, e.left, 0);
        for (Block::TextRun &run : inner.runs)
            for (PageItem &item : run.lines)
                translate(item, e.left, 0);
        for (PageItem &item : inner.reprint)
            translate(item, e.left, 0);
        out.height = std::max(e.height, inner.height);
        out.content = std::move(inner);
    }
    return out;
}

void moveDown(Block &b, double dy)
{
    for (PageItem &item : b.items)
        translate(item, 0, dy);
    for (PageItem &item : b.reprint)
        translate(item, 0, dy);
    for (Block::TextRun &run : b.runs) {
        run.top += dy;
        for (PageItem &item : run.lines)
            translate(item, 0, dy);
    }
}

} // namespace

Block measureElements(const std::vector<Element> &elements, double designHeight, bool fixedHeight,
                      const Measure &m)
{
    const int n = int(elements.size());
    std::vector<Measured> measured(n);
    const bool shifts = std::any_of(elements.begin(), elements.end(),
                                    [](const Element &e) { return !e.shiftRelativeTo.isEmpty(); });
    QHash<QString, int> byName;
    for (int i = 0; i < n; ++i) {
        const Element &e = elements[i];
        if (shifts && !e.name.isEmpty())
            byName.insert(e.name, i);
        if (e.visible && !e.as<SubReport>())
            measured[i] = measureElement(e, m);
        else
            measured[i].height = e.height;
    }

    // Actual tops, and the cycle guard
    //
    // An element shifted relative to another (named in shiftRelativeTo) stands below where that
    // one actually ends: the anchor's actual top, plus its measured height, plus the design gap
    // between the two. Anchors may follow others in turn, so a top is worked out by walking up
    // the chain of anchors, and remembered once known. A name that no element of the list carries
    // leaves the element at its design top; of two elements with one name, the later is the
    // anchor.
    //
    // A design can make elements follow each other in a ring (A below B and B below A, or A below
    // itself). No placement satisfies a ring, and the walk would never end. A chain of distinct
    // elements has at most n - 1 links, so a walk that reaches depth n is going round a ring:
    // there the element reached keeps its design top, and the walk unwinds, each element taking
    // its place below the anchor's top as computed on the way back. The last value computed for
    // an element is the one it keeps. So a ring prints, finitely and always the same way, with
    // its shifts honoured along the walk except the one where the walk was cut. A chain that
    // reaches no ring never walks that deep, and every element outside a ring stands exactly
    // below its anchor as printed.
    std::vector<double> top(n, std::nan(""));
    std::function<double(int, int)> topOf = [&](int i, int depth) -> double {
        if (!std::isnan(top[i]))
            return top[i];
        const Element &e = elements[i];
        double t = e.top;
        const auto anchor = byName.constFind(e.shiftRelativeTo);
        if (!e.shiftRelativeTo.isEmpty() && anchor != byName.cend() && depth < n) {
            const Element &a = elements[*anchor];
            t = topOf(*anchor, depth + 1) + measured[*anchor].height + (e.top - a.bottom());
        }
        return top[i] = t;
    };

    Block block;
    block.minHeight = designHeight;
    double extent = designHeight;
    for (int i = 0; i < n; ++i) {
        const Element &e = elements[i];
        const double t = topOf(i, 0);
        const double trailing =
            e.shiftRelativeTo.isEmpty() ? 0 : std::max(0.0, designHeight - e.bottom());
        extent = std::max(extent, t + measured[i].height + trailing);
        if (!e.visible)
            continue;
        Block &part = measured[i].content;
        moveDown(part, t);
        for (PageItem &item : part.items) {
            if (e.reprintOnOverflow)
                block.reprint.push_back(item);
            block.items.push_back(std::move(item));
        }
        for (PageItem &item : part.reprint)
            block.reprint.push_back(std::move(item));
        for (Block::TextRun &run : part.runs)
            block.runs.push_back(std::move(run));
    }
    block.height = fixedHeight ? designHeight : extent;
    return block;
}

bool Block::canSplit(double room) const
{
    if (room + kEpsilon < minHeight)
        return false;
    for (const PageItem &item : items)
        if (bottomOf(item) > room + kEpsilon)
            return false;
    bool someFit = false, someOver = false;
    for (const TextRun &run : runs)
        for (const PageItem &line : run.lines)
            (bottomOf(line) <= room + kEpsilon ? someFit : someOver) = true;
    return someFit && someOver;
}

Block Block::splitAt(double room)
{
    Block rest;
    rest.items = reprint;
    rest.reprint = reprint;
    for (const PageItem &item : reprint)
        rest.height = std::max(rest.height, bottomOf(item));
    for (TextRun &run : runs) {
        const auto firstOver = std::find_if(run.lines.begin(), run.lines.end(), [&](const PageItem &l) {
            return bottomOf(l) > room + kEpsilon;
        });
        if (firstOver == run.lines.end())
            continue;
        TextRun tail{run.top, run.lineHeight, {firstOver, run.lines.end()}};
        const double dy = -double(firstOver - run.lines.begin()) * run.lineHeight;
        for (PageItem &item : tail.lines)
            translate(item, 0, dy);
        rest.height = std::max(rest.height, run.top + double(tail.lines.size()) * run.lineHeight);
        run.lines.erase(firstOver, run.lines.end());
        rest.runs.push_back(std::move(tail));
    }
    height = room;
    return rest;
}

void Block::putOn(Page &page, double dx, double dy) const
{
    auto put = [&](PageItem item) {
        translate(item, dx, dy);
        page.items.push_back(std::move(item));
    };
    for (const PageItem &item : items)
        put(item);
    for (const TextRun &run : runs)
        for (const PageItem &line : run.lines)
            put(line);
    for (Bookmark mark : bookmarks) {
        mark.topMm += dy;
        page.bookmarks.push_back(std::move(mark));
    }
}

void Block::setKey(const QString &key)
{
    const auto set = [&key](std::vector<PageItem> &list) {
        for (PageItem &item : list)
            if (auto t = std::get_if<TextItem>(&item))
                t->key = key;
    };
    set(items);
    set(reprint);
    for (TextRun &run : runs)
        set(run.lines);
}

} // namespace reporting
