// Layout of a small banded report shaped like a production summary: a section per order (new
// page), an entries subreport and a caption row in the order header, qualification and
// destination breaks with totals, wrapped descriptions.

#include "page_text.h"

#include "reporting/error.h"
#include "reporting/layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace reporting;
using testing::ElementsAre;
using testsupport::findItem;
using testsupport::findItems;
using testsupport::findText;
using testsupport::pageLines;
using testsupport::table;

namespace {

const Font kFont = arial(8);
constexpr double kPaper = 100, kMargin = 5, kHeader = 10, kFooter = 8, kRow = 6;
constexpr double kBodyTop = kMargin + kHeader;             // 15
constexpr double kBodyBottom = kPaper - kMargin - kFooter; // 87

std::vector<db::Value> row(double op, const QString &qual, const QString &dest, const QString &prod,
                           double qty, const QString &desc = QStringLiteral("d"),
                           QDate date = QDate(2024, 3, 1))
{
    return {db::Value::real(op),   db::Value::date(date), db::Value::text(qual), db::Value::text(dest),
            db::Value::text(prod), db::Value::text(desc), db::Value::real(qty)};
}

db::DataSet mainRows(std::vector<std::vector<db::Value>> rows)
{
    return table({"OP", "DATE", "QUAL", "DEST", "PROD", "DESC", "QTY"}, std::move(rows));
}

std::vector<db::Value> entry(const QString &type, const QString &item, double n)
{
    return {db::Value::text(type), db::Value::text(item), db::Value::real(n)};
}

db::DataSet entries(std::vector<std::vector<db::Value>> rows)
{
    return table({"TYPE", "ITEM", "N"}, std::move(rows));
}

// The report over `rows`; the order header reloads the entries of its order once per section.
class MiniReport {
public:
    explicit MiniReport(db::DataSet rows, std::map<double, db::DataSet> entriesByOrder = {})
        : rows_(std::move(rows)), entriesByOrder_(std::move(entriesByOrder))
    {
        sub_->name = "entries";
        sub_->data = &entries_;
        sub_->title = band("entTitle", kRow, {label("entTitle", "ENTRIES", 0, 0, kFont)});
        Element item = field("item", "ITEM", 0, 0, 20, kFont);
        item.wordWrap = true;
        Element n = field("n", "N", 50, 0, 10, kFont, Align::Right);
        n.reprintOnOverflow = true;
        sub_->detail = band("entDetail", kRow, {item, n});
        Group byType = group("gType", "TYPE", band("typeHead", 0, {}),
                             band("typeFoot", kRow,
                                  {label("typeTotal", "SUBTOTAL", 0, 0, kFont),
                                   sum("typeSum", "N", "gType", 50, 60, 0, kFont, "#,0")}));
        byType.keepTogether = true;
        sub_->groups = {byType};
        sub_->summary = band(
            "entSummary", kRow,
            {label("grand", "GRAND", 0, 0, kFont), sum("grandSum", "N", {}, 50, 60, 0, kFont, "#,0")});

        report.name = "mini";
        report.page = PageSetup{QSizeF(kPaper, kPaper), QMarginsF(kMargin, kMargin, kMargin, kMargin)};
        report.data = &rows_;
        report.pageHeader =
            band("pageHead", kHeader,
                 {label("hdr", "HDR", 0, 0, kFont), field("hdrOp", "OP", 20, 0, 20, kFont)});
        report.pageFooter =
            band("pageFoot", kFooter,
                 {label("ftr", "FTR", 0, 2, kFont),
                  systemVariable("page", SystemVariable::PageNumber, 80, 2, 10, kFont, Align::Right)});
        Group byOrder = group("gOP", "OP", band("opHead", 0, {}),
                              band("opFoot", kRow,
                                   {label("opTotal", "TOTAL", 0, 0, kFont),
                                    sum("opSum", "QTY", "gOP", 50, 60, 0, kFont, "#,0")}));
        byOrder.newPage = true;
        Element captions = region("captions", 0, 3, 90, 5, {label("cap", "CAPTIONS", 0, 0, kFont)});
        captions.shiftRelativeTo = "rgnSub";
        Group orderHeader = group(
            "gHead", "OP",
            band("sectionHead", 10,
                 {region("rgnSub", 0, 0, 90, 2, {subReport("sub", 0, 0, 90, 1, sub_)}), captions}),
            band("sectionFoot", 0, {}));
        orderHeader.header.beforeGenerate = [this] {
            ++entryLoads;
            const auto it = entriesByOrder_.find(rows_.value(u"OP").toDouble());
            entries_ = it == entriesByOrder_.end() ? entries({}) : it->second;
        };
        Group byQual =
            group("gQual", "QUAL", band("qualHead", kRow, {field("qual", "QUAL", 0, 0, 40, kFont)}),
                  band("qualFoot", 0, {}));
        Group byDest = group("gDest", "DEST", band("destHead", 0, {}),
                             band("destFoot", kRow,
                                  {label("destTotal", "TOTAL DEST", 0, 0, kFont),
                                   sum("destSum", "QTY", "gDest", 50, 60, 0, kFont, "#,0")}));
        report.groups = {byOrder, orderHeader, byQual, byDest};
        Element desc = field("desc", "DESC", 15, 0, 30, kFont);
        desc.wordWrap = true;
        report.detail = band("detail", kRow,
                             {field("prod", "PROD", 0, 0, 15, kFont), desc,
                              field("qty", "QTY", 50, 0, 10, kFont, Align::Right, "#,0")});
    }
    MiniReport(const MiniReport &) = delete;

    std::vector<Page> pages()
    {
        return layoutPages(report, LayoutOptions{QDate(2024, 3, 5), QLocale::c()});
    }

    Report report;
    int entryLoads = 0;

private:
    db::DataSet rows_;
    std::map<double, db::DataSet> entriesByOrder_;
    db::DataSet entries_;
    std::shared_ptr<Report> sub_ = std::make_shared<Report>();
};

// Page lines without the page header and footer.
QStringList body(const Page &page)
{
    QStringList lines = pageLines(page);
    lines.removeFirst();
    lines.removeLast();
    return lines;
}

struct PagesCase {
    const char *name;
    std::vector<std::vector<db::Value>> rows;
    std::vector<QStringList> bodies; // expected body lines, page by page
};

class LayoutPages : public testing::TestWithParam<PagesCase> {};

TEST_P(LayoutPages, PrintBandsGroupsAndTotals)
{
    MiniReport mini(mainRows(GetParam().rows));
    const std::vector<Page> pages = mini.pages();
    ASSERT_EQ(pages.size(), GetParam().bodies.size());
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(body(pages[i]), GetParam().bodies[i]) << "page " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutPages,
    testing::Values(
        PagesCase{"TwoOrdersStartOwnPagesAndRestartTotals",
                  {row(1, "MI", "BR", "p1", 10), row(2, "MI", "BR", "p2", 7)},
                  {{"CAPTIONS", "MI", "p1 | d | 10", "TOTAL DEST | 10", "TOTAL | 10"},
                   {"CAPTIONS", "MI", "p2 | d | 7", "TOTAL DEST | 7", "TOTAL | 7"}}},
        PagesCase{"TwoDestinationsInOneQualification",
                  {row(1, "MI", "A", "p1", 10), row(1, "MI", "A", "p2", 5), row(1, "MI", "B", "p3", 7)},
                  {{"CAPTIONS", "MI", "p1 | d | 10", "p2 | d | 5", "TOTAL DEST | 15", "p3 | d | 7",
                    "TOTAL DEST | 7", "TOTAL | 22"}}},
        PagesCase{"SameDestinationUnderTwoQualifications",
                  {row(1, "Q1", "A", "p1", 10), row(1, "Q2", "A", "p2", 5)},
                  {{"CAPTIONS", "Q1", "p1 | d | 10", "TOTAL DEST | 10", "Q2", "p2 | d | 5",
                    "TOTAL DEST | 5", "TOTAL | 15"}}},
        PagesCase{"LaterProductionDateHasNoHeaderOfItsOwn",
                  {row(1, "MI", "A", "p1", 1, "d", QDate(2024, 3, 1)),
                   row(1, "MI", "B", "p2", 2, "d", QDate(2024, 3, 1)),
                   row(1, "MI", "A", "p3", 4, "d", QDate(2024, 3, 2))},
                  {{"CAPTIONS", "MI", "p1 | d | 1", "TOTAL DEST | 1", "p2 | d | 2", "TOTAL DEST | 2",
                    "p3 | d | 4", "TOTAL DEST | 4", "TOTAL | 7"}}},
        PagesCase{"ZeroRowPrintsZerosAndAddsNothing",
                  {row(1, "MI", "A", "p1", 10), row(1, "MI", "A", "p0", 0)},
                  {{"CAPTIONS", "MI", "p1 | d | 10", "p0 | d | 0", "TOTAL DEST | 10", "TOTAL | 10"}}},
        PagesCase{"NoRowsGiveOnePageWithHeaderAndFooter", {}, {{}}}),
    [](const testing::TestParamInfo<PagesCase> &c) { return std::string(c.param.name); });

TEST(Layout, WrappedDescriptionGrowsItsRow)
{
    MiniReport mini(mainRows(
        {row(1, "MI", "A", "p1", 1, "a description that is far too long for its narrow column"),
         row(1, "MI", "A", "p2", 2)}));
    const Page page = mini.pages().at(0);
    const auto lines = findItems(page, "desc");
    ASSERT_EQ(lines.size(), 4u); // three wrapped lines and the next row's
    EXPECT_EQ(lines[0]->text, "a description that is far");
    const double lh = lines[1]->box.top() - lines[0]->box.top();
    EXPECT_GT(lh * 3, kRow);
    const double secondRowTop = findText(page, "p2")->box.top();
    EXPECT_NEAR(secondRowTop, lines[0]->box.top() + 3 * lh, 1e-6); // below the longest field
    for (const auto *l : lines)
        EXPECT_LE(l->box.width(), 30.0);
}

// A field's text is cut at its column; formatted numbers, sums and labels never are.
TEST(Layout, OnlyUnformattedFieldsAreCutAtTheirColumn)
{
    MiniReport mini(mainRows({row(1, "MI", "A", "a product code far too long", 1234567)}));
    const Page page = mini.pages().at(0);
    struct Case {
        const char *source;
        bool clip;
    };
    for (const Case c : {Case{"prod", true}, Case{"qual", true}, Case{"qty", false},
                         Case{"opSum", false}, Case{"opTotal", false}}) {
        const TextItem *item = findItem(page, c.source);
        ASSERT_NE(item, nullptr) << c.source;
        EXPECT_EQ(item->clip, c.clip) << c.source;
    }
    // The page holds the cut text (whole characters, cut_text_test.cpp), not the whole value.
    const QString prod = findItem(page, "prod")->text;
    EXPECT_TRUE(QStringLiteral("a product code far too long").startsWith(prod) && prod.size() < 27)
        << prod.toStdString();
}

// 20 rows: the first page holds the section header, the qualification and 9 rows.
std::vector<std::vector<db::Value>> longSection()
{
    std::vector<std::vector<db::Value>> rows;
    for (int i = 1; i <= 20; ++i)
        rows.push_back(row(1, "MI", "A", QStringLiteral("p%1").arg(i), 1));
    return rows;
}

TEST(Layout, SectionLongerThanAPageContinuesWithoutItsHeaders)
{
    MiniReport mini(mainRows(longSection()));
    const std::vector<Page> pages = mini.pages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(body(pages[0]).mid(0, 3), QStringList({"CAPTIONS", "MI", "p1 | d | 1"}));
    EXPECT_EQ(body(pages[0]).size(), 2 + 9);
    const QStringList second = body(pages[1]);
    EXPECT_EQ(second.first(), "p10 | d | 1");
    EXPECT_FALSE(second.contains("CAPTIONS"));
    EXPECT_FALSE(second.contains("MI"));
    EXPECT_EQ(second.last(), "TOTAL DEST | 20");
    EXPECT_EQ(body(pages[2]), QStringList({"TOTAL | 20"}));
    EXPECT_EQ(pageLines(pages[1]).first(), "HDR | 1");
}

// A band's bookmarks land where the band prints: a band that moves to the next page takes them
// along; a band of subreports marks where it starts.
TEST(Layout, BookmarksStandWhereTheirBandPrints)
{
    MiniReport mini(mainRows(longSection()));
    mini.report.group(u"gHead")->header.bookmarks = {{0, "order"}, {1, "entries"}};
    mini.report.group(u"gDest")->footer.bookmarks = {{1, "destination"}};
    mini.report.group(u"gOP")->footer.bookmarks = {{1, "total"}};
    const std::vector<Page> pages = mini.pages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_THAT(pages[0].bookmarks,
                ElementsAre(Bookmark{0, "order", kBodyTop}, Bookmark{1, "entries", kBodyTop}));
    EXPECT_THAT(pages[1].bookmarks,
                ElementsAre(Bookmark{1, "destination", findItem(pages[1], "destTotal")->box.top()}));
    EXPECT_THAT(pages[2].bookmarks, ElementsAre(Bookmark{1, "total", kBodyTop}));
}

TEST(Layout, FootersStandAtTheBottomOfEveryPage)
{
    MiniReport mini(mainRows(longSection()));
    const std::vector<Page> pages = mini.pages();
    for (const Page &page : pages) {
        const TextItem *footer = findItem(page, "ftr");
        ASSERT_NE(footer, nullptr) << page.number;
        EXPECT_NEAR(footer->box.top(), kBodyBottom + 2, 1e-6);
        EXPECT_EQ(findItem(page, "page")->text, QString::number(page.number));
        for (const TextItem *t : page.texts()) {
            if (t->source != "ftr" && t->source != "page") {
                EXPECT_LE(t->box.bottom(), kBodyBottom + 1e-6) << t->text.toStdString();
            }
        }
    }
}

TEST(Layout, EntriesRunOverAPageAndTheCaptionRowFollowsTheirEnd)
{
    std::vector<std::vector<db::Value>> list;
    for (int i = 1; i <= 15; ++i)
        list.push_back(entry("T", QStringLiteral("e%1").arg(i), 1));
    MiniReport mini(mainRows({row(1, "MI", "A", "p1", 1)}), {{1.0, entries(list)}});
    const std::vector<Page> pages = mini.pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(body(pages[0]).first(), "ENTRIES");
    EXPECT_EQ(body(pages[0]).last(), "e11 | 1");
    EXPECT_THAT(body(pages[1]),
                ElementsAre("e12 | 1", "e13 | 1", "e14 | 1", "e15 | 1", "SUBTOTAL | 15", "GRAND | 15",
                            "CAPTIONS", "MI", "p1 | d | 1", "TOTAL DEST | 1", "TOTAL | 1"));
    // Region gap (1) and caption gap (1) below the end of the list.
    EXPECT_NEAR(findText(pages[1], "CAPTIONS")->box.top(),
                findText(pages[1], "GRAND")->box.top() + kRow + 2, 1e-6);
    EXPECT_EQ(mini.entryLoads, 1); // the continued header does not reload its entries
}

TEST(Layout, FollowersThatShareANameInARingPrintOnce)
{
    // The captions take the name of the region they follow: they follow themselves.
    MiniReport mini(mainRows({row(1, "MI", "A", "p1", 1)}), {{1.0, entries({entry("T", "one", 3)})}});
    Element &captions = mini.report.groups[1].header.elements[1];
    ASSERT_EQ(captions.name, "captions");
    captions.name = "rgnSub";
    const std::vector<Page> pages = mini.pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(body(pages[0]).count("CAPTIONS"), 1);
}

TEST(Layout, EntriesAreLoadedOncePerSection)
{
    MiniReport mini(
        mainRows({row(1, "MI", "A", "p1", 1), row(1, "MI", "B", "p2", 1), row(2, "MI", "A", "p3", 1)}),
        {{1.0, entries({entry("T", "one", 3)})}, {2.0, entries({entry("T", "two", 4)})}});
    const std::vector<Page> pages = mini.pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(mini.entryLoads, 2);
    EXPECT_EQ(body(pages[0]).mid(0, 4),
              QStringList({"ENTRIES", "one | 3", "SUBTOTAL | 3", "GRAND | 3"}));
    EXPECT_EQ(body(pages[1]).mid(0, 4),
              QStringList({"ENTRIES", "two | 4", "SUBTOTAL | 4", "GRAND | 4"}));
}

TEST(Layout, PieceTypeRunIsKeptTogether)
{
    // Title and the nine rows of A with their subtotal leave one row of room: B needs four.
    std::vector<std::vector<db::Value>> list;
    for (int i = 1; i <= 9; ++i)
        list.push_back(entry("A", QStringLiteral("a%1").arg(i), 1));
    for (int i = 1; i <= 3; ++i)
        list.push_back(entry("B", QStringLiteral("b%1").arg(i), 2));
    MiniReport mini(mainRows({row(1, "MI", "A", "p1", 1)}), {{1.0, entries(list)}});
    const std::vector<Page> pages = mini.pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(body(pages[0]).last(), "SUBTOTAL | 9");
    EXPECT_THAT(body(pages[1]).mid(0, 5),
                ElementsAre("b1 | 2", "b2 | 2", "b3 | 2", "SUBTOTAL | 6", "GRAND | 15"));
}

TEST(Layout, RowSplitAcrossPagesPrintsMarkedFieldsAgain)
{
    // Title and ten rows end at 81; the long item needs five lines and only one fits.
    std::vector<std::vector<db::Value>> list;
    for (int i = 1; i <= 10; ++i)
        list.push_back(entry("T", QStringLiteral("e%1").arg(i), 1));
    list.push_back(entry("T", "one two three four five six seven eight nine ten eleven", 7));
    MiniReport mini(mainRows({row(1, "MI", "A", "p1", 1)}), {{1.0, entries(list)}});
    const std::vector<Page> pages = mini.pages();
    ASSERT_EQ(pages.size(), 2u);
    const auto firstPart = findItems(pages[0], "item");
    EXPECT_EQ(firstPart.back()->text, "one two three");
    EXPECT_LE(firstPart.back()->box.bottom(), kBodyBottom);
    const auto rest = findItems(pages[1], "item");
    ASSERT_FALSE(rest.empty());
    EXPECT_NEAR(rest.front()->box.top(), kBodyTop, 1e-6);
    const TextItem *again = findItem(pages[1], "n");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text, "7");
    EXPECT_NEAR(again->box.top(), kBodyTop, 1e-6);
}

TEST(Layout, RunTimeCaptionsVisibilityAndPrintDate)
{
    MiniReport mini(mainRows({row(1, "MI", "A", "p1", 1)}));
    Element date = systemVariable("date", SystemVariable::PrintDate, 30, 2, 20, kFont);
    mini.report.pageFooter.elements.push_back(date);
    mini.report.beforePrint = [&] {
        mini.report.at(u"hdr").as<Label>()->caption = "Changed";
        mini.report.at(u"prod").visible = false;
    };
    const Page page = mini.pages().at(0);
    EXPECT_EQ(pageLines(page).first(), "Changed | 1");
    EXPECT_EQ(findItem(page, "prod"), nullptr);
    EXPECT_EQ(findItem(page, "date")->text, "05/03/2024");
}

TEST(Layout, UnknownFieldIsADefinitionError)
{
    MiniReport mini(mainRows({row(1, "MI", "A", "p1", 1)}));
    mini.report.detail.elements.push_back(field("bad", "NO_SUCH_FIELD", 0, 0, 10, kFont));
    EXPECT_THROW(mini.pages(), Error);
}

} // namespace
