#pragma once
// PageThumbnails: a column of small pictures of a report's pages with their numbers; a click
// goes to a page, and the page on show is marked. Pictures are drawn when they first come into
// view and only the most recent ones are kept, so a long report costs no more than a short one.

#include "reporting/page_store.h"

#include <QListView>

#include <vector>

namespace preview {

class ThumbnailModel;

class PageThumbnails : public QListView {
    Q_OBJECT

public:
    static constexpr int kPictureWidth = 100;

    explicit PageThumbnails(QWidget *parent = nullptr);
    ~PageThumbnails() override;

    // The pages stay where they are (the viewer's) and must outlive their use here.
    void setPages(const reporting::PageStore *pages);
    // Pages were added at the end of those pages.
    void pagesAdded();
    // Marks the page (from 1) and scrolls it into view.
    void setCurrentPage(int pageNumber);
    // Pictures drawn and kept now (for the memory figures of the benchmark).
    int picturesKept() const;

signals:
    void pageClicked(int pageNumber);

private:
    ThumbnailModel *model_;
};

} // namespace preview
