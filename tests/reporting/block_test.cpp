// Elements shifted relative to others, including designs whose shifts form a ring.

#include "reporting/block.h"
#include "reporting/text_metrics.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace reporting;

namespace {

// A region 5 mm high in the design whose 20 mm child makes it grow to 20 mm when measured.
Element grower(const QString &name, double top, const QString &follows = {})
{
    Element e = region(name, 0, top, 50, 5, {filledRect(name + "_box", 0, 0, 50, 20, Qt::gray)});
    e.shiftRelativeTo = follows;
    return e;
}

Element box(const QString &name, double top, const QString &follows = {})
{
    Element e = filledRect(name, 0, top, 50, 5, Qt::gray);
    e.shiftRelativeTo = follows;
    return e;
}

std::map<QString, double> topsOf(const Block &block)
{
    std::map<QString, double> tops;
    for (const PageItem &item : block.items)
        if (auto r = std::get_if<RectItem>(&item))
            tops[r->source] = r->box.top();
    return tops;
}

struct ShiftCase {
    const char *name;
    std::vector<Element> elements;
    std::map<QString, double> tops;
};

TEST(ShiftedElements, FollowTheirAnchorAndARingEndsTheSameWayEveryTime)
{
    const ShiftCase cases[] = {
        {"chain", {grower("R", 0), box("S", 10, "R")}, {{"R_box", 0}, {"S", 25}}},
        // R below S and S below R: the walk from R is cut at S's design top.
        {"ring", {grower("R", 0, "S"), box("S", 10, "R")}, {{"R_box", 15}, {"S", 25}}},
        {"itself", {grower("R", 0, "R")}, {{"R_box", 15}}},
        // C follows a ring member and stands exactly below it as printed.
        {"into a ring",
         {grower("R", 0, "S"), box("S", 10, "R"), box("C", 30, "R")},
         {{"R_box", 15}, {"S", 25}, {"C", 60}}},
        {"unknown anchor", {box("S", 10, "nobody")}, {{"S", 10}}},
    };
    TextMetrics metrics;
    const Measure measure{metrics, [](const Element &) { return QString(); }};
    for (const ShiftCase &c : cases) {
        const Block block = measureElements(c.elements, 40, false, measure);
        EXPECT_EQ(topsOf(block), c.tops) << c.name;
    }
}

} // namespace
