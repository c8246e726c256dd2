#include "preview/page_viewer.h"

#include "errors/catalogue.h"
#include "reporting/painter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace preview {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kMinScale = 0.05; // a page never shrinks below a few pixels
constexpr int kScrollStep = 20;    // pixels per arrow key or scroll-bar arrow
constexpr int kWheelNotch = 120;   // angle of one notch of a mouse wheel
constexpr int kStepsPerNotch = 3;
constexpr int kZoomSteps[] = {10, 25, 50, 75, 100, 150};

const QColor kMatchColour(255, 255, 0);
const QColor kCurrentMatchColour(255, 150, 0);

int pixels(double mm, double scale)
{
    return qRound(mm * scale);
}

} // namespace

double zoomScale(const Zoom &zoom, QSizeF paperMm, QSize area, double dpi, int scrollBarExtent)
{
    if (zoom.mode == ZoomMode::Percentage || paperMm.isEmpty())
        return std::max(kMinScale, zoom.percent / 100.0 * dpi / kMmPerInch);
    const auto fitWidth = [&](int width) { return (width - 2 * kPageMargin) / paperMm.width(); };
    const double heightFit = (area.height() - 2 * kPageMargin) / paperMm.height();
    double scale = fitWidth(area.width());
    if (zoom.mode == ZoomMode::WholePage)
        scale = std::min(scale, heightFit);
    else if (pixels(paperMm.height(), scale) + 2 * kPageMargin > area.height())
        scale = fitWidth(area.width() - scrollBarExtent); // the vertical bar will show
    return std::max(kMinScale, scale);
}

PageViewer::PageViewer(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setSingleStep(kScrollStep);
    verticalScrollBar()->setSingleStep(kScrollStep);
}

PageViewer::~PageViewer() = default;

const reporting::Page *PageViewer::page() const
{
    return current_ >= 0 ? &shown_ : nullptr;
}

void PageViewer::setPages(std::vector<reporting::Page> pages)
{
    std::vector<reporting::EncodedPage> encoded;
    for (const reporting::Page &page : pages)
        encoded.push_back(reporting::encodePage(page));
    beginPages();
    addPages(std::move(encoded));
    endPages();
}

void PageViewer::beginPages()
{
    pages_.clear();
    complete_ = false;
    wanted_ = 0;
    matches_.clear();
    currentMatch_ = -1;
    showPage(-1);
    setStatusText(errors::text(errors::Message::GeneratingReport));
}

void PageViewer::addPages(std::vector<reporting::EncodedPage> batch)
{
    if (batch.empty())
        return;
    for (reporting::EncodedPage &page : batch)
        pages_.add(std::move(page));
    if (current_ < 0)
        showPage(0);
    if (wanted_ && wanted_ <= pageCount())
        gotoPage(wanted_);
    else
        showPageStatus();
}

void PageViewer::endPages()
{
    complete_ = true;
    if (wanted_)
        gotoPage(wanted_);
    if (pages_.empty())
        setStatusText(errors::text(errors::Message::ReportHasNoPages));
    else
        showPageStatus();
}

void PageViewer::showPage(int index)
{
    const bool changed = index != current_;
    current_ = index;
    shown_ = index >= 0 ? pages_.at(index) : reporting::Page();
    imagePage_ = -1;
    updateScale();
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    if (changed)
        emit pageChanged(currentPage());
    showPageStatus();
}

void PageViewer::firstPage()
{
    gotoPage(1);
}

void PageViewer::priorPage()
{
    gotoPage(currentPage() - 1);
}

void PageViewer::nextPage()
{
    gotoPage(currentPage() + 1);
}

void PageViewer::lastPage()
{
    gotoPage(complete_ ? pageCount() : kLastPage);
}

void PageViewer::gotoPage(int pageNumber)
{
    if (!complete_ && pageNumber > pageCount()) {
        wanted_ = pageNumber;
        showPageStatus();
        return;
    }
    const bool waited = std::exchange(wanted_, 0) != 0;
    if (pages_.empty())
        return;
    if (waited)
        showPageStatus();
    const int index = std::clamp(pageNumber, 1, pageCount()) - 1;
    if (index != current_)
        showPage(index);
}

void PageViewer::pageDown(int steps)
{
    QScrollBar *v = verticalScrollBar();
    if (v->value() < v->maximum())
        v->setValue(v->value() + steps * v->singleStep());
    else if (currentPage() < pageCount() || !complete_)
        nextPage();
}

void PageViewer::pageUp(int steps)
{
    QScrollBar *v = verticalScrollBar();
    if (v->value() > 0) {
        v->setValue(v->value() - steps * v->singleStep());
    } else if (currentPage() > 1) {
        priorPage();
        v->setValue(v->maximum());
    }
}

void PageViewer::setZoom(Zoom zoom)
{
    QScrollBar *v = verticalScrollBar();
    const double position = v->maximum() > 0 ? double(v->value()) / v->maximum() : 0;
    zoom_ = zoom;
    updateScale();
    updateScrollBars();
    v->setValue(qRound(position * v->maximum()));
    viewport()->update();
    emit zoomChanged();
}

int PageViewer::percentShown() const
{
    return qRound(scale_ * kMmPerInch / logicalDpiY() * 100);
}

void PageViewer::stepZoom(int direction)
{
    const int shown = percentShown();
    int next = 0;
    for (int percent : kZoomSteps)
        if ((direction > 0 && percent > shown && !next) || (direction < 0 && percent < shown))
            next = percent;
    if (next)
        setZoom({ZoomMode::Percentage, next});
}

void PageViewer::setStatusText(const QString &text)
{
    if (text == status_)
        return;
    status_ = text;
    emit statusChanged(status_);
}

void PageViewer::showPageStatus()
{
    const QString count = QString::number(pageCount());
    if (wanted_ == kLastPage)
        setStatusText(errors::text(errors::Message::WaitingForLastPage, {count}));
    else if (wanted_)
        setStatusText(errors::text(errors::Message::WaitingForPage, {QString::number(wanted_), count}));
    else if (page() && !complete_)
        setStatusText(errors::text(errors::Message::PageWhilePagesArrive,
                                   {QString::number(currentPage()), count}));
    else if (page())
        setStatusText(
            errors::text(errors::Message::PageOfPages, {QString::number(currentPage()), count}));
}

void PageViewer::setHighlights(std::vector<TextMatch> matches, int current)
{
    matches_ = std::move(matches);
    currentMatch_ = current;
    imagePage_ = -1;
    viewport()->update();
}

void PageViewer::showMatch(const TextMatch &match)
{
    gotoPage(match.page + 1);
    const QRectF box = matchBox(*page(), match);
    const QRect area(QPoint(pixels(box.left(), scale_), pixels(box.top(), scale_)) +
                         QPoint(kPageMargin, kPageMargin),
                     QSize(pixels(box.width(), scale_), pixels(box.height(), scale_)));
    const QSize shown = viewport()->size();
    const auto bringIntoView = [](QScrollBar *bar, int from, int to, int length) {
        if (from < bar->value() || to > bar->value() + length)
            bar->setValue((from + to - length) / 2);
    };
    bringIntoView(verticalScrollBar(), area.top(), area.bottom(), shown.height());
    bringIntoView(horizontalScrollBar(), area.left(), area.right(), shown.width());
}

void PageViewer::updateScale()
{
    if (!page())
        return;
    const int barWidth = verticalScrollBar()->sizeHint().width();
    scale_ = zoomScale(zoom_, page()->paperMm, maximumViewportSize(), logicalDpiY(), barWidth);
}

void PageViewer::updateScrollBars()
{
    const QSize shown = viewport()->size();
    const QSize content =
        page() ? pageRect().size() + QSize(2 * kPageMargin, 2 * kPageMargin) : QSize();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - shown.width()));
    horizontalScrollBar()->setPageStep(shown.width());
    verticalScrollBar()->setRange(0, std::max(0, content.height() - shown.height()));
    verticalScrollBar()->setPageStep(shown.height());
}

QRect PageViewer::pageRect() const
{
    if (!page())
        return {};
    const QSize size(pixels(page()->paperMm.width(), scale_), pixels(page()->paperMm.height(), scale_));
    const QSize shown = viewport()->size();
    const auto place = [](int length, int room, int scrolled) {
        return length + 2 * kPageMargin <= room ? (room - length) / 2 : kPageMargin - scrolled;
    };
    return QRect(QPoint(place(size.width(), shown.width(), horizontalScrollBar()->value()),
                        place(size.height(), shown.height(), verticalScrollBar()->value())),
                 size);
}

const QImage &PageViewer::pageImage()
{
    if (imagePage_ == current_ && imageScale_ == scale_)
        return image_;
    const double ratio = devicePixelRatioF();
    image_ = QImage(); // the old page goes before the new one is drawn
    image_ = reporting::renderPageImage(*page(), scale_ * kMmPerInch * ratio,
                                        palette().color(QPalette::Base));
    QPainter painter(&image_);
    painter.scale(scale_ * ratio, scale_ * ratio);
    paintHighlights(painter);
    painter.end();
    image_.setDevicePixelRatio(ratio);
    imagePage_ = current_;
    imageScale_ = scale_;
    return image_;
}

QString PageViewer::keyAt(QPoint viewportPos) const
{
    if (!page())
        return {};
    const QPointF mm = QPointF(viewportPos - pageRect().topLeft()) / scale_;
    return page()->keyAt(mm);
}

void PageViewer::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QString key =
        event->button() == Qt::LeftButton ? keyAt(event->position().toPoint()) : QString();
    if (key.isEmpty()) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    emit keyActivated(key);
}

void PageViewer::paintHighlights(QPainter &painter) const
{
    // Multiplying keeps the text dark on the marker's colour.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    for (int i = 0; i < int(matches_.size()); ++i)
        if (matches_[i].page == current_)
            painter.fillRect(matchBox(*page(), matches_[i]),
                             i == currentMatch_ ? kCurrentMatchColour : kMatchColour);
}

void PageViewer::paintEvent(QPaintEvent *)
{
    if (!page())
        return;
    QPainter painter(viewport());
    const QRect rect = pageRect();
    painter.drawImage(rect.topLeft(), pageImage());
    emit pagePainted(currentPage());
}

void PageViewer::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScale();
    updateScrollBars();
}

void PageViewer::scrollContentsBy(int, int)
{
    viewport()->update();
}

void PageViewer::wheelEvent(QWheelEvent *event)
{
    const QPoint angle = event->angleDelta();
    if (angle.y() == 0) {
        QAbstractScrollArea::wheelEvent(event); // sideways
        return;
    }
    event->accept();
    wheelAngle_ += angle.y();
    const bool zooming = event->modifiers() & Qt::ControlModifier;
    for (; std::abs(wheelAngle_) >= kWheelNotch;
         wheelAngle_ -= (wheelAngle_ > 0 ? 1 : -1) * kWheelNotch) {
        if (zooming)
            stepZoom(wheelAngle_ > 0 ? 1 : -1);
        else if (wheelAngle_ > 0)
            pageUp(kStepsPerNotch);
        else
            pageDown(kStepsPerNotch);
    }
}

} // namespace preview
