#include "preview/page_thumbnails.h"

#include "reporting/painter.h"

#include <QAbstractListModel>
#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QScrollBar>

namespace preview {

namespace {

constexpr int kPicturesKept = 64;
constexpr double kMmPerInch = 25.4;
const QSizeF kA4(210, 297);

// Every page's picture has the edge of its sheet drawn, so a white page stands out from the
// white list as the selected one does.
QImage framed(QImage picture)
{
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}

} // namespace

class ThumbnailModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setPages(const reporting::PageStore *pages)
    {
        beginResetModel();
        pages_ = pages;
        count_ = pages ? pages->size() : 0;
        pictures_.clear();
        endResetModel();
    }

    // The pages that arrived since the last call get their rows.
    void grow()
    {
        const int count = pages_ ? pages_->size() : 0;
        if (count <= count_)
            return;
        beginInsertRows({}, count_, count - 1);
        count_ = count;
        endInsertRows();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : count_;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        if (role == Qt::DisplayRole)
            return QString::number(index.row() + 1);
        if (role == Qt::DecorationRole)
            return picture(index.row());
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignHCenter | Qt::AlignTop);
        return {};
    }

    int picturesKept() const { return int(pictures_.count()); }

private:
    QPixmap picture(int row) const
    {
        if (const QPixmap *kept = pictures_.object(row))
            return *kept;
        const reporting::Page page = pages_->at(row);
        const QSizeF paper = page.paperMm.isEmpty() ? kA4 : page.paperMm;
        const double dpi = PageThumbnails::kPictureWidth / paper.width() * kMmPerInch;
        auto *made = new QPixmap(QPixmap::fromImage(framed(reporting::renderPageImage(page, dpi))));
        QPixmap copy = *made;
        pictures_.insert(row, made);
        return copy;
    }

    const reporting::PageStore *pages_ = nullptr;
    int count_ = 0; // rows shown: the pages when last told
    mutable QCache<int, QPixmap> pictures_{kPicturesKept};
};

PageThumbnails::PageThumbnails(QWidget *parent) : QListView(parent), model_(new ThumbnailModel(this))
{
    setModel(model_);
    setViewMode(QListView::IconMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setUniformItemSizes(true); // the layout never asks every page for its picture
    setIconSize(QSize(kPictureWidth, qRound(kPictureWidth * kA4.height() / kA4.width())));
    setSpacing(6);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedWidth(kPictureWidth + 2 * spacing() + 12 + verticalScrollBar()->sizeHint().width());
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex &index) { emit pageClicked(index.row() + 1); });
}

PageThumbnails::~PageThumbnails() = default;

void PageThumbnails::setPages(const reporting::PageStore *pages)
{
    model_->setPages(pages);
}

void PageThumbnails::pagesAdded()
{
    model_->grow();
}

void PageThumbnails::setCurrentPage(int pageNumber)
{
    const QModelIndex index = model_->index(pageNumber - 1);
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    scrollTo(index);
}

int PageThumbnails::picturesKept() const
{
    return model_->picturesKept();
}

} // namespace preview
