// How a report flows down its pages
// ==================================
//
// A Run lays one report over its data set. It moves the data to the first row, calls the
// report's before-print callback, prints the title band, then the groups and detail rows, and
// last the summary band with the data on the last row. A subreport whose data has no rows prints
// nothing at all, not even its title or summary (its before-print callback still runs).
//
// Groups. The rows are cut into runs of equal break value (null equals null, numbers compare as
// numbers, anything else as text), level by level. For each run: the group's sums are reset; a
// group that starts on a new page breaks the page unless nothing is on it yet; a group kept
// together is measured whole (its header, every nested run or detail row, its footer) and, when
// that does not fit the rest of the page but fits an empty one, the page breaks first. Measuring
// calls each band's before-print callback, which runs again when the band is placed. A band that
// holds a subreport cannot be measured and counts as taller than any page, so a run with one is
// never moved for keeping together. Then the header prints on the run's first row, the nested
// level or the detail rows (each row added to the sums before its detail band prints), and the
// footer on the run's last row.
//
// Bands. Before a band prints, its before-print and before-generate callbacks run; either may
// hide it. A band that starts on a new page breaks the page then, unless nothing is on it. A band
// without subreports is measured for the current row into a Block and handed to the PageFlow, which
// places it at the cursor when it fits. When it does not, it splits if it can (the lines of multi-line
// texts that fit stay, the others continue at the top of the next page, with the elements marked for it
// printed again there); otherwise it moves whole to the next page, unless it is already at the top of
// one, where it runs over the bottom.
//
// Pages. The PageFlow opens a page only when something is first placed on it, so the page header
// is measured, callbacks and all, with the data on the row that starts the page, and the page
// number counts up then. The footer's design height is kept free on every page; the footer itself
// is measured when the page closes, with the data moved for that moment to the row of the main
// report's last band placed (a band holding subreports counts once it is done). Each finished
// page goes to the sink at once. A report that placed nothing still gets one page.
//
// Subreports. A band holding subreports (directly or in a region) is not placed as a block. If the
// page already holds something and the band's design height does not fit, the page breaks first.
// The band's other elements are drawn at their places in the band, measured from the band's top,
// without moving the cursor. Its subreports, and regions holding subreports, print in the order of
// their tops: each is a child Run of its report on the same PageFlow, so its bands fall on the main
// report's pages, its page breaks close those pages with the main report's header and footer, and
// it has no page header or footer of its own. A subreport starts at its design top within the band
// while the flow is still on the band's first page, but never above the cursor; once an earlier one
// has moved to a later page, it starts at the cursor. So subreports side by side in the design
// print one after the other. A subreport takes at least its design height. A region holding
// subreports draws its other children at the region's place and runs its subreports the same way,
// in the order of its children.
//
// Followers. In such a band, an element shifted relative to another prints below where that one
// actually ended, on whichever page that is, keeping the design gap between them (and moving to
// the next page like any block when it does not fit there); followers of followers chain the same
// way. In a band without subreports the shift is worked out when the band is measured
// (block.cpp).
//
// The band's end is the lowest point reached on the last page any of its parts reached, each
// part adding the design space left below it in the band. When the band is done the cursor moves
// down to that end if the flow is still on that page.

#include "reporting/layout.h"

#include "reporting/block.h"
#include "reporting/error.h"
#include "reporting/format.h"
#include "reporting/page_flow.h"
#include "reporting/text_metrics.h"

#include "db/dataset.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace reporting {

namespace {

constexpr double kUnmeasurable = std::numeric_limits<double>::infinity();

struct Env {
    TextMetrics metrics;
    LayoutOptions options;
    PageFlow *flow = nullptr;
};

bool holdsSubReport(const Element &e)
{
    if (!e.visible)
        return false;
    if (auto s = e.as<SubReport>())
        return s->report != nullptr;
    if (auto r = e.as<Region>())
        return std::any_of(r->children.begin(), r->children.end(), holdsSubReport);
    return false;
}

bool holdsSubReport(const Band &band)
{
    return std::any_of(band.elements.begin(), band.elements.end(),
                       [](const Element &e) { return holdsSubReport(e); });
}

void collectSums(std::vector<Element> &elements, std::vector<const Element *> *out)
{
    for (Element &e : elements) {
        if (e.as<Sum>())
            out->push_back(&e);
        else if (auto r = e.as<Region>())
            collectSums(r->children, out);
    }
}

bool sameBreakValue(const db::Value &a, const db::Value &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.isNumeric() && b.isNumeric())
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

// One run of a report over its data; a subreport gets a run of its own each time it prints,
// on the same pages as the report that holds it.
class Run {
public:
    Run(Report &report, Env &env, bool child);
    virtual ~Run() = default;
    void run();

protected:
    QString textOf(const Element &e);
    Measure measurer()
    {
        return Measure{env_.metrics, [this](const Element &e) { return textOf(e); }};
    }
    Block measure(const Band &band);
    void placeBand(Band &band);

    Report &r_;
    Env &env_;
    int lastRow_ = 0; // row of the last band placed, for the page footer

private:
    int fieldIndex(const QString &name);
    void resetSums(const QString &group);
    void addRowToSums();
    int runEnd(size_t level, int begin, int end);
    void groupLevel(size_t level, int begin, int end);
    void openGroup(size_t level, int begin, int end);
    double measureRun(size_t level, int begin, int end);
    void placeFlowBand(Band &band);
    double placeSpanning(const Element &e, double y);
    void placeFollowers(const Band &band, const Element &anchor, double anchorBottom,
                        std::vector<const Element *> &placed);
    void reach(double bottom);

    PageFlow &flow() { return *env_.flow; }

    bool child_;
    QHash<QString, int> fieldIndex_;
    std::vector<const Element *> sumElements_;
    QHash<const Element *, double> sums_;
    std::vector<int> breakFields_;
    int endPage_ = 0; // page and height the flowing band has reached
    double endY_ = 0;
};

Run::Run(Report &report, Env &env, bool child) : r_(report), env_(env), child_(child)
{
    for (Band *b : r_.bands())
        collectSums(b->elements, &sumElements_);
    for (const Group &g : r_.groups)
        breakFields_.push_back(r_.data ? fieldIndex(g.breakField) : -1);
}

int Run::fieldIndex(const QString &name)
{
    auto it = fieldIndex_.constFind(name);
    if (it != fieldIndex_.cend())
        return *it;
    const int i = r_.data->fieldIndex(name);
    if (i < 0)
        throw Error(errors::Message::ReportFieldMissing, {r_.name, name});
    fieldIndex_.insert(name, i);
    return i;
}

QString Run::textOf(const Element &e)
{
    if (auto l = e.as<Label>())
        return l->caption;
    const LayoutOptions &o = env_.options;
    if (auto f = e.as<DataField>()) {
        if (!r_.data || r_.data->eof())
            return {};
        const db::Value &v = r_.data->value(fieldIndex(f->field));
        if (!f->format.isEmpty() && v.isNumeric())
            return formatNumber(v.toDouble(), f->format, o.locale);
        return o.valueText ? o.valueText(v) : formatValue(v, {}, o.locale);
    }
    if (auto s = e.as<Sum>())
        return formatNumber(sums_.value(&e), s->format, o.locale);
    if (auto v = e.as<SysVar>()) {
        if (v->which == SystemVariable::PrintDate)
            return o.dateText ? o.dateText(o.printDate) : formatDate(o.printDate, o.locale);
        return QString::number(flow().pageNumber());
    }
    return {};
}

Block Run::measure(const Band &band)
{
    if (!band.visible)
        return {};
    Block block = measureBand(band, measurer());
    if (!band.key.isEmpty())
        block.setKey(band.key);
    return block;
}

void Run::resetSums(const QString &group)
{
    for (const Element *e : sumElements_)
        if (group.isNull() || e->as<Sum>()->resetGroup == group)
            sums_[e] = 0;
}

void Run::addRowToSums()
{
    for (const Element *e : sumElements_)
        sums_[e] += r_.data->value(fieldIndex(e->as<Sum>()->field)).toDouble();
}

void Run::run()
{
    if (r_.data)
        r_.data->first();
    if (r_.beforePrint)
        r_.beforePrint();
    const int rows = r_.data ? r_.data->recordCount() : 0;
    if (child_ && rows == 0)
        return; // a subreport without rows prints nothing
    resetSums(QString());
    placeBand(r_.title);
    if (rows > 0) {
        groupLevel(0, 0, rows);
        r_.data->moveTo(rows - 1);
    }
    placeBand(r_.summary);
}

int Run::runEnd(size_t level, int begin, int end)
{
    const int field = breakFields_[level];
    const db::Value &first = r_.data->at(begin, field);
    int i = begin + 1;
    while (i < end && sameBreakValue(first, r_.data->at(i, field)))
        ++i;
    return i;
}

void Run::groupLevel(size_t level, int begin, int end)
{
    if (level == r_.groups.size()) {
        for (int row = begin; row < end; ++row) {
            r_.data->moveTo(row);
            addRowToSums();
            placeBand(r_.detail);
        }
        return;
    }
    for (int start = begin; start < end;) {
        const int stop = runEnd(level, start, end);
        openGroup(level, start, stop);
        groupLevel(level + 1, start, stop);
        r_.data->moveTo(stop - 1);
        placeBand(r_.groups[level].footer);
        start = stop;
    }
}

void Run::openGroup(size_t level, int begin, int end)
{
    Group &g = r_.groups[level];
    r_.data->moveTo(begin);
    if (g.newPage && !flow().atTop())
        flow().breakPage();
    resetSums(g.name);
    if (g.keepTogether) {
        const double needed = measureRun(level, begin, end);
        r_.data->moveTo(begin);
        if (needed > flow().remaining() && needed <= flow().bodyHeight() && !flow().atTop())
            flow().breakPage();
    }
    placeBand(g.header);
}

double Run::measureRun(size_t level, int begin, int end)
{
    double height = 0;
    auto add = [&](Band &band) {
        if (band.visible && band.beforePrint)
            band.beforePrint();
        if (holdsSubReport(band))
            height = kUnmeasurable;
        else
            height += measure(band).height;
    };
    Group &g = r_.groups[level];
    r_.data->moveTo(begin);
    add(g.header);
    if (level + 1 < r_.groups.size()) {
        for (int start = begin; start < end;) {
            const int stop = runEnd(level + 1, start, end);
            height += measureRun(level + 1, start, stop);
            start = stop;
        }
    } else {
        for (int row = begin; row < end; ++row) {
            r_.data->moveTo(row);
            add(r_.detail);
        }
    }
    r_.data->moveTo(end - 1);
    add(g.footer);
    return height;
}

void Run::placeBand(Band &band)
{
    if (!band.visible)
        return;
    if (band.beforePrint)
        band.beforePrint();
    if (band.beforeGenerate)
        band.beforeGenerate();
    if (!band.visible)
        return;
    if (band.newPage && !flow().atTop())
        flow().breakPage();
    if (holdsSubReport(band)) {
        placeFlowBand(band);
    } else {
        Block block = measure(band);
        block.bookmarks = band.bookmarks;
        flow().place(std::move(block));
    }
    if (r_.data)
        lastRow_ = r_.data->position();
}

// A band holding subreports: its subreports flow down the pages from where the band starts;
// the elements that follow them print below their end, on whichever page that is.
void Run::placeFlowBand(Band &band)
{
    if (!flow().atTop() && flow().remaining() < band.height)
        flow().breakPage();
    flow().ensurePage();
    const int startPage = flow().pageNumber();
    const double y0 = flow().y();
    Block marks;
    marks.bookmarks = band.bookmarks;
    flow().overlay(marks, y0);
    endPage_ = startPage;
    endY_ = y0 + band.height;

    std::vector<const Element *> spanning;
    std::vector<const Element *> placed; // followers, each printed once
    for (const Element &e : band.elements) {
        if (!e.visible || !e.shiftRelativeTo.isEmpty())
            continue;
        if (holdsSubReport(e)) {
            spanning.push_back(&e);
            continue;
        }
        const Block b = measureElements({e}, 0, false, measurer());
        flow().overlay(b, y0);
        reach(y0 + b.height + std::max(0.0, band.height - e.bottom()));
        placeFollowers(band, e, y0 + b.height, placed);
    }
    std::stable_sort(spanning.begin(), spanning.end(),
                     [](const Element *a, const Element *b) { return a->top < b->top; });
    for (const Element *e : spanning) {
        const double y =
            flow().pageNumber() == startPage ? std::max(flow().y(), y0 + e->top) : flow().y();
        const double bottom = placeSpanning(*e, y);
        reach(bottom + std::max(0.0, band.height - e->bottom()));
        placeFollowers(band, *e, bottom, placed);
    }
    flow().setY(flow().pageNumber() == endPage_ ? std::max(flow().y(), endY_) : flow().y());
}

void Run::reach(double bottom)
{
    if (flow().pageNumber() != endPage_) {
        endPage_ = flow().pageNumber();
        endY_ = bottom;
    } else {
        endY_ = std::max(endY_, bottom);
    }
}

// Prints a subreport, or a region holding subreports, from height `y` of the current page;
// returns where it ends on the page where it ends.
double Run::placeSpanning(const Element &e, double y)
{
    auto runChild = [this](const SubReport &s) {
        Run child(*s.report, env_, true);
        child.run();
    };
    if (auto s = e.as<SubReport>()) {
        const int page = flow().pageNumber();
        flow().setY(y);
        runChild(*s);
        return flow().pageNumber() == page ? std::max(flow().y(), y + e.height) : flow().y();
    }
    const auto &children = e.as<Region>()->children;
    std::vector<Element> statics;
    for (const Element &c : children) {
        if (!holdsSubReport(c)) {
            statics.push_back(c);
            statics.back().left += e.left;
        }
    }
    flow().overlay(measureElements(statics, e.height, false, measurer()), y);
    const int page = flow().pageNumber();
    double bottom = y + e.height;
    for (const Element &c : children) {
        if (!holdsSubReport(c))
            continue;
        const double start = flow().pageNumber() == page ? std::max(flow().y(), y + c.top) : flow().y();
        flow().setY(start);
        runChild(*c.as<SubReport>());
        const double end = flow().y() + std::max(0.0, e.height - c.bottom());
        bottom = flow().pageNumber() == page ? std::max(bottom, end) : end;
    }
    return bottom;
}

// Elements that share a name can follow each other round a ring; each prints once, below the
// first anchor that reaches it, and the walk ends.
void Run::placeFollowers(const Band &band, const Element &anchor, double anchorBottom,
                         std::vector<const Element *> &placed)
{
    for (const Element &f : band.elements) {
        if (!f.visible || f.shiftRelativeTo != anchor.name || anchor.name.isEmpty())
            continue;
        if (std::find(placed.begin(), placed.end(), &f) != placed.end())
            continue;
        placed.push_back(&f);
        const double top = anchorBottom + (f.top - anchor.bottom());
        double bottom;
        if (holdsSubReport(f)) {
            bottom = placeSpanning(f, top);
        } else {
            Element atTop = f;
            atTop.top = 0;
            atTop.shiftRelativeTo.clear();
            flow().setY(top);
            flow().place(measureElements({atTop}, 0, false, measurer()));
            bottom = flow().y();
        }
        reach(bottom + std::max(0.0, band.height - f.bottom()));
        placeFollowers(band, f, bottom, placed);
    }
}

// The report's own run: it also supplies the page header and footer.
class MainRun : public Run, public PageFlow::Decorator {
public:
    using Run::Run;

    Block pageHeader() override
    {
        Band &band = r_.pageHeader;
        if (band.visible && band.beforePrint)
            band.beforePrint();
        return measure(band);
    }

    Block pageFooter() override
    {
        Band &band = r_.pageFooter;
        const int saved = r_.data ? r_.data->position() : 0;
        if (r_.data)
            r_.data->moveTo(lastRow_);
        if (band.visible && band.beforePrint)
            band.beforePrint();
        Block b = measure(band);
        if (r_.data)
            r_.data->moveTo(saved);
        return b;
    }

    double pageFooterHeight() override { return r_.pageFooter.visible ? r_.pageFooter.height : 0; }
};

} // namespace

void layoutReport(Report &report, PageSink &sink, const LayoutOptions &options)
{
    Env env;
    env.options = options;
    // The main run places bands on the flow and gives it the page header and footer.
    MainRun main(report, env, false);
    PageFlow flow(report.page, sink, main);
    env.flow = &flow;
    main.run();
    flow.finish();
}

std::vector<Page> layoutPages(Report &report, const LayoutOptions &options)
{
    PageCollector collector;
    layoutReport(report, collector, options);
    return std::move(collector.pages);
}

} // namespace reporting
