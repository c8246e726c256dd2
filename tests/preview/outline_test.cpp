// The outline panel: the pages' bookmarks as a tree beside the thumbnails; a click goes to the
// entry's page, and the find bar goes on working beside it.

#include "preview_fixture.h"

#include "preview/find_bar.h"
#include "preview/page_outline.h"
#include "preview/page_viewer.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using testsupport::executeWith;

namespace {

// Sample pages with an order on pages 1 and 3, its entries and outputs under it, and a summary.
preview::PreviewReport reportWithBookmarks()
{
    return {[](reporting::PageSink &sink) {
                std::vector<reporting::Page> pages = testsupport::samplePages(5);
                pages[0].bookmarks = {
                    {0, "OP 501 — 01/12/2026", 20}, {1, "Entradas", 20}, {1, "Saídas", 80}};
                pages[2].bookmarks = {{0, "OP 502 — 01/12/2026", 20}, {1, "Entradas", 20}};
                pages[3].bookmarks = {{1, "Saídas", 30}};
                pages[4].bookmarks = {{0, "Resumo de rendimento", 20}};
                for (reporting::Page &page : pages)
                    sink.addPage(std::move(page));
            },
            QStringLiteral("Report")};
}

QStringList tree(const QTreeWidget &outline)
{
    QStringList lines;
    for (int i = 0; i < outline.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *top = outline.topLevelItem(i);
        lines << top->text(0);
        for (int k = 0; k < top->childCount(); ++k)
            lines << "  " + top->child(k)->text(0);
    }
    return lines;
}

TEST(PreviewOutline, ShowsTheBookmarksAndGoesToTheirPages)
{
    preview::TCF_Preview7 window;
    executeWith(window, reportWithBookmarks(), [&] {
        auto *outline = window.findChild<preview::PageOutline *>("Outline");
        ASSERT_NE(outline, nullptr);
        EXPECT_TRUE(outline->isVisible());
        EXPECT_EQ(tree(*outline),
                  QStringList({"OP 501 — 01/12/2026", "  Entradas", "  Saídas", "OP 502 — 01/12/2026",
                               "  Entradas", "  Saídas", "Resumo de rendimento"}));
        const QTreeWidgetItem *second = outline->topLevelItem(1);
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {},
                          outline->visualItemRect(second).center());
        EXPECT_EQ(window.viewer()->currentPage(), 3);
        outline->expandItem(second);
        const QTreeWidgetItem *outputs = second->child(1);
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {},
                          outline->visualItemRect(outputs).center());
        EXPECT_EQ(window.viewer()->currentPage(), 4);

        // Find still finds, from the page the outline went to.
        const QTreeWidgetItem *first = outline->topLevelItem(0);
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {},
                          outline->visualItemRect(first).center());
        EXPECT_EQ(window.viewer()->currentPage(), 1);
        QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(testsupport::findBar(window)->wordBox(), "Picanha");
        EXPECT_EQ(window.viewer()->currentPage(), 2);
    });
}

TEST(PreviewOutline, IsHiddenWithoutBookmarks)
{
    preview::TCF_Preview7 window;
    executeWith(window, testsupport::sampleReport(3), [&] {
        EXPECT_FALSE(window.findChild<preview::PageOutline *>("Outline")->isVisible());
    });
}

} // namespace
