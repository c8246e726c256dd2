#pragma once
// PageOutline: the report's outline as a tree beside the thumbnails, from the pages' bookmarks
// (reporting::Bookmark), filled as the pages arrive; a click goes to the entry's page. It shows
// only when the report has bookmarks.

#include "reporting/page_store.h"

#include <QTreeWidget>

#include <vector>

namespace preview {

class PageOutline : public QTreeWidget {
    Q_OBJECT

public:
    explicit PageOutline(QWidget *parent = nullptr);

    // The pages stay where they are (the viewer's) and must outlive their use here.
    void setPages(const reporting::PageStore *pages);
    // Pages were added at the end of those pages.
    void pagesAdded();

signals:
    void pageClicked(int pageNumber);

private:
    const reporting::PageStore *pages_ = nullptr;
    int seen_ = 0;                               // pages whose bookmarks are in the tree
    std::vector<QTreeWidgetItem *> lastOfLevel_; // where the next entry of a deeper level goes
};

} // namespace preview
