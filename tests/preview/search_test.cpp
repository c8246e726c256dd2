// Finding text in the pages, and finding it in the preview window.

#include "preview_fixture.h"

#include "controls/num_edit.h"
#include "preview/find_bar.h"
#include "preview/page_search.h"
#include "preview/page_viewer.h"
#include "db/dataset.h"
#include "reporting/layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

using preview::TextMatch;
using namespace testsupport;

TEST(PreviewSearch, FindsEveryOccurrenceIgnoringCaseInPageOrder)
{
    reporting::PageStore pages;
    for (const reporting::Page &page : testsupport::samplePages(5))
        pages.add(page);
    const int extra = 41; // the item after the title and the forty lines
    const struct {
        const char *word;
        std::vector<TextMatch> matches;
    } cases[] = {
        {"picanha", {{1, extra, 0, 7}, {3, extra, 0, 7}, {3, extra, 10, 7}}},
        {"PICANHA E P", {{3, extra, 0, 11}}},
        {"Linha 40 da página 3", {{2, 40, 0, 20}}},
        {"bife", {}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(preview::findText(pages, QString::fromUtf8(c.word)), c.matches) << c.word;
}

// A value cut at its column is found by what shows of it, never by its hidden rest.
TEST(PreviewSearch, FindsWhatACutColumnShows)
{
    db::DataSet rows({{"CONSERVACAO", db::FieldType::String}, {"DESTINO", db::FieldType::String}},
                     {{db::Value::text("RESFRIADO A VACUO"), db::Value::text("ESTADOS UNIDOS")}});
    reporting::Report report;
    report.data = &rows;
    const reporting::Font font = reporting::arial(7);
    report.detail = reporting::band("detail", 4,
                                    {reporting::field("c", "CONSERVACAO", 138.6, 0, 17.5, font),
                                     reporting::field("d", "DESTINO", 156.4, 0, 28.6, font)});
    reporting::PageStore pages;
    for (const reporting::Page &page : reporting::layoutPages(report))
        pages.add(page);
    EXPECT_TRUE(preview::findText(pages, "VACUO").empty());
    EXPECT_EQ(preview::findText(pages, "RESFRIADO A").size(), 1u);
    EXPECT_EQ(preview::findText(pages, "ESTADOS UNIDOS").size(), 1u);
}

TEST(PreviewSearch, MatchBoxFollowsTheTextsAlignment)
{
    reporting::Page page;
    page.paperMm = QSizeF(210, 297);
    reporting::TextItem item;
    item.box = QRectF(20, 10, 100, 5);
    item.text = QStringLiteral("abc def");
    for (const auto align :
         {reporting::Align::Left, reporting::Align::Center, reporting::Align::Right}) {
        item.align = align;
        page.items = {item};
        const QRectF first = preview::matchBox(page, {0, 0, 0, 3});
        const QRectF last = preview::matchBox(page, {0, 0, 4, 3});
        const QRectF whole = preview::matchBox(page, {0, 0, 0, 7});
        EXPECT_DOUBLE_EQ(first.top(), 10);
        EXPECT_GT(first.height(), 3);
        EXPECT_NEAR(first.left(), whole.left(), 1e-9);
        EXPECT_NEAR(last.right(), whole.right(), 1e-9);
        EXPECT_LT(first.right(), last.left());
        switch (align) {
        case reporting::Align::Left: EXPECT_NEAR(whole.left(), 20, 1e-9); break;
        case reporting::Align::Center: EXPECT_NEAR(whole.center().x(), 70, 1e-9); break;
        case reporting::Align::Right: EXPECT_NEAR(whole.right(), 120, 1e-9); break;
        }
    }
}

TEST(PreviewFind, CtrlFThenF3AndShiftF3GoRoundTheMatchesAcrossPages)
{
    preview::TCF_Preview7 window;
    executeWith(window, sampleReport(5), [&] {
        preview::FindBar *bar = findBar(window);
        preview::PageViewer *viewer = window.viewer();
        viewer->gotoPage(3);
        QTest::keyClick(pageBox(window), Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(bar->isVisible());
        ASSERT_TRUE(bar->wordBox()->hasFocus());
        QTest::keyClicks(bar->wordBox(), QStringLiteral("picanha"));
        // The first match from the page on show onwards, counted in the whole report.
        EXPECT_EQ(viewer->currentPage(), 4);
        EXPECT_EQ(child<QLabel>(*bar, "lblOcorrencias")->text(), QStringLiteral("2 de 3"));

        const struct {
            Qt::KeyboardModifiers modifiers;
            int page;
            const char *label;
        } steps[] = {{Qt::NoModifier, 4, "3 de 3"},
                     {Qt::NoModifier, 2, "1 de 3"},
                     {Qt::ShiftModifier, 4, "3 de 3"},
                     {Qt::ShiftModifier, 4, "2 de 3"},
                     {Qt::ShiftModifier, 2, "1 de 3"}};
        for (const auto &s : steps) {
            QTest::keyClick(bar->wordBox(), Qt::Key_F3, s.modifiers);
            EXPECT_EQ(viewer->currentPage(), s.page) << s.label;
            EXPECT_EQ(child<QLabel>(*bar, "lblOcorrencias")->text(), QString::fromUtf8(s.label));
            EXPECT_EQ(pageBox(window)->Value(), s.page);
        }
        QTest::keyClicks(bar->wordBox(), QStringLiteral("x"));
        EXPECT_EQ(child<QLabel>(*bar, "lblOcorrencias")->text(),
                  QStringLiteral("Texto não encontrado"));
        EXPECT_EQ(viewer->currentPage(), 2); // stays where it was
    });
}

TEST(PreviewFind, TheCurrentMatchIsMarkedOnThePage)
{
    preview::TCF_Preview7 window;
    executeWith(window, sampleReport(5), [&] {
        preview::PageViewer *viewer = window.viewer();
        findBar(window)->open();
        QTest::keyClicks(findBar(window)->wordBox(), QStringLiteral("picanha"));
        ASSERT_EQ(viewer->currentPage(), 2);
        const TextMatch &match = findBar(window)->matches().at(0);
        const QRectF box = preview::matchBox(viewer->pages().at(match.page), match);
        // Inside the box, before the first letter's stem: background, not ink.
        const QPointF mm(box.left() + 0.2, box.center().y());
        const auto colourThere = [&] {
            const QPoint at = viewer->pageRect().topLeft() + (mm * viewer->scale()).toPoint();
            return viewer->viewport()->grab().toImage().pixelColor(at);
        };
        const QColor marked = colourThere();
        EXPECT_GT(marked.red(), 200);
        EXPECT_GT(marked.green(), 100);
        EXPECT_LT(marked.blue(), 80);
        // Closing the bar takes the mark off and gives the page box the keyboard again.
        child<QToolButton>(*findBar(window), "btnFechar")->click();
        EXPECT_EQ(colourThere(), QColor(Qt::white));
        EXPECT_TRUE(pageBox(window)->hasFocus());
    });
}
