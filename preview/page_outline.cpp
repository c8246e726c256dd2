#include "preview/page_outline.h"

#include <QHeaderView>

namespace preview {

namespace {
constexpr int kPageRole = Qt::UserRole;
}

PageOutline::PageOutline(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setFixedWidth(200);
    setUniformRowHeights(true);
    hide();
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { emit pageClicked(item->data(0, kPageRole).toInt()); });
    connect(this, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { emit pageClicked(item->data(0, kPageRole).toInt()); });
}

void PageOutline::setPages(const reporting::PageStore *pages)
{
    pages_ = pages;
    seen_ = 0;
    lastOfLevel_.clear();
    clear();
    hide();
}

void PageOutline::pagesAdded()
{
    if (!pages_)
        return;
    for (; seen_ < pages_->size(); ++seen_) {
        const reporting::Page page = pages_->at(seen_); // decoded for its bookmarks alone
        for (const reporting::Bookmark &mark : page.bookmarks) {
            const std::size_t level =
                std::min<std::size_t>(std::size_t(std::max(mark.level, 0)), lastOfLevel_.size());
            lastOfLevel_.resize(level);
            auto *item =
                level == 0 ? new QTreeWidgetItem(this) : new QTreeWidgetItem(lastOfLevel_.back());
            item->setText(0, mark.title);
            item->setToolTip(0, mark.title);
            item->setData(0, kPageRole, page.number);
            lastOfLevel_.push_back(item);
        }
    }
    setVisible(topLevelItemCount() > 0);
}

} // namespace preview
