#pragma once
// A band measured for the current row: its primitives relative to the band's top-left corner,
// its height, and how it splits when it does not fit the rest of a page (multi-line texts continue
// on the next page, line by line; elements marked for it print again there).

#include "reporting/definition.h"
#include "reporting/page_model.h"

#include <functional>
#include <vector>

namespace reporting {

class TextMetrics;

struct Block {
    // Lines of one multi-line text; line i stands at top + i * lineHeight.
    struct TextRun {
        double top = 0;
        double lineHeight = 0;
        std::vector<PageItem> lines;
    };

    double height = 0;
    double minHeight = 0;            // room needed before the block may split
    std::vector<PageItem> items;     // print where the block starts
    std::vector<TextRun> runs;       // may continue on the next page
    std::vector<PageItem> reprint;   // print again on a continuation
    std::vector<Bookmark> bookmarks; // start where the block starts, not on a continuation

    // Whether the block can print its first part in `room` and continue on the next page.
    bool canSplit(double room) const;
    // Keeps what fits in `room` and returns the continuation.
    Block splitAt(double room);
    void putOn(Page &page, double dx, double dy) const;
    // Gives every text of the block, continuations too, the key.
    void setKey(const QString &key);
};

// Measures a list of elements (a band's, or a region's) for the current row. `textOf` gives the
// text a text element prints now. Subreports are not measured here: their bands flow on the pages.
struct Measure {
    TextMetrics &metrics;
    std::function<QString(const Element &)> textOf;
};

Block measureElements(const std::vector<Element> &elements, double designHeight, bool fixedHeight,
                      const Measure &measure);
inline Block measureBand(const Band &band, const Measure &measure)
{
    return measureElements(band.elements, band.height, band.fixedHeight, measure);
}

} // namespace reporting
