#pragma once
// Finding text in laid-out pages: every occurrence of a word in the pages' text items, ignoring
// case, and where each occurrence stands on its page.

#include "reporting/page_model.h"
#include "reporting/page_store.h"

#include <QRectF>
#include <QString>

#include <vector>

namespace preview {

struct TextMatch {
    int page = 0;  // index into the pages
    int item = 0;  // index into that page's items
    int start = 0; // in the item's text
    int length = 0;
    friend bool operator==(const TextMatch &, const TextMatch &) = default;
};

// In page order, then in the order the items are painted, then left to right; from the page
// index `firstPage` on.
std::vector<TextMatch> findText(const reporting::PageStore &pages, const QString &word,
                                int firstPage = 0);

// The area the matched characters cover on the page, in millimetres.
QRectF matchBox(const reporting::Page &page, const TextMatch &match);

} // namespace preview
