#pragma once
// The page model: what the layout produces and the renderers paint. Pages of positioned
// primitives; every position and size is in millimetres from the top-left corner of the paper.

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <variant>
#include <vector>

class QFont;

namespace reporting {

enum class Align { Left, Center, Right };

struct Font {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const Font &, const Font &) = default;
};

// The QFont for a report font: point size kept, no hinting, so widths follow the font's design.
QFont toQFont(const Font &font);

// One line of text, drawn from the top of its box with the given horizontal alignment.
struct TextItem {
    QRectF box;
    QString text;
    Font font;
    Align align = Align::Left;
    QColor color = Qt::black;
    QString source; // name of the element that printed it
    // Kept within the box instead of running over its neighbours: the layout cuts such a text
    // to the whole characters that fit, and renderers cut at the box's edges as well.
    bool clip = false;
    // What the printed row stands for, for whoever opened the report to act on (a drill-down);
    // the page model does not read it. Empty for most texts; the texts of one row share it.
    QString key;
};

struct LineItem {
    QPointF from, to;
    double widthPt = 0.75;
    QColor color = Qt::black;
    QString source;
};

// A filled rectangle without outline.
struct RectItem {
    QRectF box;
    QColor fill;
    QString source;
};

// A picture stretched to its box.
struct ImageItem {
    QRectF box;
    QImage image;
    QString source;
};

using PageItem = std::variant<TextItem, LineItem, RectItem, ImageItem>;

void translate(PageItem &item, double dx, double dy);
double bottomOf(const PageItem &item);

// An entry of the document's outline that starts on a page: its level (0 at the top), its
// title and the height where it starts. Nothing prints for it.
struct Bookmark {
    int level = 0;
    QString title;
    double topMm = 0;
    friend bool operator==(const Bookmark &, const Bookmark &) = default;
};

struct Page {
    int number = 0; // 1-based
    QSizeF paperMm;
    QMarginsF marginsMm;
    std::vector<PageItem> items;
    std::vector<Bookmark> bookmarks; // top to bottom

    std::vector<const TextItem *> texts() const; // in painting order
    // Items printed by the named element, of any kind.
    std::vector<const PageItem *> itemsOf(const QString &source) const;
    // The key of the keyed text at `mm` (from the paper's top-left corner), or of the keyed text
    // nearest to it on the same line, so that a click between a row's texts finds the row.
    QString keyAt(QPointF mm) const;
};

// Receives the pages in order, each as soon as the layout has finished it.
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void addPage(Page page) = 0;
};

class PageCollector : public PageSink {
public:
    void addPage(Page page) override { pages.push_back(std::move(page)); }
    std::vector<Page> pages;
};

} // namespace reporting
