#pragma once
// PageStore: laid-out pages kept small, for a preview of any length. A Page in memory takes
// 100 to 250 KB (an object, a string or two and a font per text); here each page is encoded once
// when added: numbers as their bytes, every distinct string once per page as UTF-8 and then as
// its index, pictures shared with the page they came from, and the whole compressed. A page is
// decoded again, whole and exactly as it was added, when it is painted, searched or printed.
//
//   reporting::PageStore store;
//   store.add(page);                        // the page may go now
//   reporting::Page again = store.at(0);    // == page, item for item

#include "reporting/page_model.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <vector>

namespace reporting {

// One page encoded: self-contained, so a page can be encoded on any thread.
struct EncodedPage {
    QByteArray bytes;
    std::vector<QImage> images; // shared with the laid-out page's pictures, not copied
};

EncodedPage encodePage(const Page &page);
Page decodePage(const EncodedPage &encoded);

class PageStore {
public:
    void add(const Page &page) { pages_.push_back(encodePage(page)); }
    void add(EncodedPage page) { pages_.push_back(std::move(page)); }
    void clear() { pages_.clear(); }

    int size() const { return int(pages_.size()); }
    bool empty() const { return pages_.empty(); }
    // The page at the index (from 0), decoded.
    Page at(int index) const { return decodePage(pages_.at(std::size_t(index))); }

    // The encoded pages' bytes, for the memory figures.
    std::size_t encodedBytes() const;

private:
    std::vector<EncodedPage> pages_;
};

} // namespace reporting
