#pragma once
// A banded report definition: page set-up, page header and footer, title, detail and summary
// bands, nested groups that break on a field, and the elements each band prints. Positions are in
// millimetres from the left edge of the printable area and from the top of the band (or region)
// that holds the element. Callbacks may change captions, fonts and visibility while the report is
// laid out; the engine reads every property at the moment it prints the band.

#include "reporting/page_model.h"

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace db {
class DataSet;
}

namespace reporting {

class Report;
struct Element;

enum class SystemVariable { PrintDate, PageNumber };

struct Label {
    QString caption;
};
struct DataField {
    QString field;
    QString format;
};
// Sum of a field over the detail rows printed since its reset group last started (since the
// start of the report when there is none).
struct Sum {
    QString field;
    QString format;
    QString resetGroup;
};
struct SysVar {
    SystemVariable which = SystemVariable::PageNumber;
};
// A rule along the top edge of its box (or its left edge when vertical).
struct Line {
    double penPt = 0.75;
    bool vertical = false;
};
// A filled rectangle without outline.
struct Shape {
    QColor fill;
};
// A picture stretched to the box; its aspect ratio is not kept.
struct Picture {
    QImage image;
};
// A group of elements placed together; it grows with its contents.
struct Region {
    std::vector<Element> children;
};
// A child report printed inline over its own data, continuing across pages.
struct SubReport {
    std::shared_ptr<Report> report;
};

using Content = std::variant<Label, DataField, Sum, SysVar, Line, Shape, Picture, Region, SubReport>;

struct Element {
    QString name;
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    bool autoSize = false; // text: the box follows the text width (kept right edge when right-aligned)
    bool wordWrap = false; // text: wraps at word boundaries and grows downwards
    bool reprintOnOverflow = false; // printed again when its band continues on the next page
    QString shiftRelativeTo;        // element of the same band: keeps its design gap below that one
    Font font;
    Align align = Align::Left;
    QColor color = Qt::black;
    Content content;

    template <class T>
    T *as()
    {
        return std::get_if<T>(&content);
    }
    template <class T>
    const T *as() const
    {
        return std::get_if<T>(&content);
    }
    double bottom() const { return top + height; }
    bool isText() const;
};

struct Band {
    QString name;
    double height = 0;
    bool visible = true;
    bool fixedHeight = false; // keeps its design height whatever its contents need
    bool newPage = false;     // starts on a new page unless nothing is on the page yet
    std::vector<Element> elements;
    // Outline entries that start where the band prints (their topMm is the band's top).
    std::vector<Bookmark> bookmarks;
    // Given to every text the band prints (TextItem::key); a before-print callback may set it
    // for the row about to print.
    QString key;
    std::function<void()> beforePrint;    // each time the band is about to print
    std::function<void()> beforeGenerate; // once per output of the band, not on its continuation
};

// Breaks when its field changes value. Its header prints before the first row of each run and is
// not printed again at the top of a following page; its footer prints after the run's last row.
struct Group {
    QString name;
    QString breakField;
    Band header, footer;
    bool newPage = false;      // every run starts on a new page
    bool keepTogether = false; // a run that does not fit the rest of the page starts the next
};

struct PageSetup {
    QSizeF paperMm{210, 297};
    QMarginsF marginsMm{12.7, 12.7, 12.7, 12.7};
    double printableWidth() const { return paperMm.width() - marginsMm.left() - marginsMm.right(); }
};

class Report {
public:
    QString name;
    PageSetup page;
    db::DataSet *data = nullptr; // traversed by the engine; not owned
    Band pageHeader, title, detail, summary, pageFooter;
    std::vector<Group> groups;         // outermost first
    std::function<void()> beforePrint; // once per run, before anything prints

    // Elements and bands by name (regions searched, subreports not); nullptr when absent.
    Element *element(QStringView name);
    Band *band(QStringView name);
    Group *group(QStringView name);
    // Like element(), but an absent name is a definition error.
    Element &at(QStringView name);

    std::vector<Band *> bands();
};

// Builders for bands, groups and the common elements; text elements size themselves when width is 0.
Band band(QString name, double height, std::vector<Element> elements = {});
Group group(QString name, QString breakField, Band header, Band footer);
Element label(QString name, QString caption, double left, double top, Font font,
              Align align = Align::Left, double width = 0);
Element field(QString name, QString field, double left, double top, double width, Font font,
              Align align = Align::Left, QString format = {});
Element sum(QString name, QString field, QString resetGroup, double left, double right, double top,
            Font font, QString format);
Element systemVariable(QString name, SystemVariable which, double left, double top, double width,
                       Font font, Align align = Align::Left);
Element hline(QString name, double left, double top, double width, double penPt = 0.75);
Element vline(QString name, double left, double top, double height, double penPt = 0.75);
Element filledRect(QString name, double left, double top, double width, double height, QColor fill);
Element picture(QString name, double left, double top, double width, double height);
Element region(QString name, double left, double top, double width, double height,
               std::vector<Element> children);
Element subReport(QString name, double left, double top, double width, double height,
                  std::shared_ptr<Report> report);

// Font helper: Arial at the given size.
Font arial(double pointSize, bool bold = false, bool italic = false);

} // namespace reporting
