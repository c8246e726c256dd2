#pragma once
// PageViewer: shows one page of a laid-out report at a time, in a scroll area. The page stands
// on a background of the button-shadow colour with 30 pixels of dead space around it, on the
// window colour; it is centred where it is smaller than the area. Only the page on show is
// painted, from an image rendered once per page and zoom, so scrolling only copies pixels.
//
// Zoom modes: page width (the page and its margins fill the area's width, less the vertical
// scroll bar when the page is taller than the area), whole page (the page and its margins fit
// the area) and a percentage (100 % is the paper's real size at the screen's resolution).
//
// The mouse wheel scrolls and, at the top or bottom of a page, goes on to the previous or next
// page; with Ctrl it zooms through the percentages 10 % to 150 %. The viewer never takes the
// focus: the window's controls keep the keyboard. A double click on a row whose texts carry a
// key (reporting::TextItem::key) hands the key on (keyActivated); the viewer does not read it.

#include "preview/page_search.h"
#include "reporting/page_model.h"
#include "reporting/page_store.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <limits>
#include <vector>

namespace preview {

enum class ZoomMode { PageWidth, WholePage, Percentage };

struct Zoom {
    ZoomMode mode = ZoomMode::PageWidth;
    int percent = 100; // for ZoomMode::Percentage
    friend bool operator==(const Zoom &, const Zoom &) = default;
};

inline constexpr int kPageMargin = 30; // pixels of dead space around the page

// Pixels per millimetre for a page of `paperMm` in an area of `area` pixels (without scroll
// bars) at `dpi`; a vertical scroll bar takes `scrollBarExtent` pixels of the width.
double zoomScale(const Zoom &zoom, QSizeF paperMm, QSize area, double dpi, int scrollBarExtent);

class PageViewer : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit PageViewer(QWidget *parent = nullptr);
    ~PageViewer() override;

    // The whole report at once.
    void setPages(std::vector<reporting::Page> pages);
    // The report as it is laid out: no pages yet, then batches of pages in order, then the end.
    // Until the end, going to a page that has not arrived waits for it (wantedPage()) and shows
    // it when it arrives; the last page is the report's, not the last one so far.
    void beginPages();
    void addPages(std::vector<reporting::EncodedPage> batch);
    void endPages();
    // Every page has arrived (also without pages, before beginPages()).
    bool complete() const { return complete_; }
    // The page waited for, from 1 (kLastPage: the last); 0 when none.
    int wantedPage() const { return wanted_; }
    static constexpr int kLastPage = std::numeric_limits<int>::max();

    // Kept encoded; only the page on show is decoded.
    const reporting::PageStore &pages() const { return pages_; }
    int pageCount() const { return pages_.size(); }
    // The absolute page number on show, from 1; 0 without pages.
    int currentPage() const { return current_ + 1; }

    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    // Numbers outside the report go to the first or the last page (a page still to arrive is
    // waited for). A new page shows from its top.
    void gotoPage(int pageNumber);

    // Page Down: at the bottom of a page, the next page from its top; elsewhere `steps` steps down.
    void pageDown(int steps = 10);
    // Page Up: at the top of a page, the previous page from its bottom; elsewhere `steps` steps up.
    void pageUp(int steps = 10);

    Zoom zoom() const { return zoom_; }
    void setZoom(Zoom zoom);
    double scale() const { return scale_; } // pixels per millimetre now
    int percentShown() const;               // the scale as a percentage

    // "Página 3 de 10" once there are pages, and while pages arrive how many there are so far
    // or the page waited for; set by the window while it prints or saves.
    QString statusText() const { return status_; }
    void setStatusText(const QString &text);
    void showPageStatus();

    // Marks the matches on their pages; `current` (an index into them, or -1) stands out.
    void setHighlights(std::vector<TextMatch> matches, int current);
    // Goes to the match's page and scrolls the match into view.
    void showMatch(const TextMatch &match);

    // Where the page on show is drawn, in viewport pixels.
    QRect pageRect() const;
    // The key of the row at a point of the viewport (Page::keyAt); empty where there is none.
    QString keyAt(QPoint viewportPos) const;

signals:
    void pageChanged(int pageNumber);
    void statusChanged(const QString &text);
    void zoomChanged();
    void pagePainted(int pageNumber);
    void keyActivated(const QString &key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    const reporting::Page *page() const;
    void showPage(int index);
    void updateScale();
    void updateScrollBars();
    void stepZoom(int direction);
    const QImage &pageImage();
    void paintHighlights(QPainter &painter) const; // in millimetres

    reporting::PageStore pages_;
    reporting::Page shown_; // the page at current_, decoded
    bool complete_ = true;
    int wanted_ = 0;
    int current_ = -1;
    Zoom zoom_;
    double scale_ = 1;
    QString status_;
    std::vector<TextMatch> matches_;
    int currentMatch_ = -1;
    int wheelAngle_ = 0; // wheel rotation not yet turned into steps
    QImage image_;       // the page on show at the current scale
    int imagePage_ = -1;
    double imageScale_ = 0;
};

} // namespace preview
