// A row that carries a key: the pop-up menu over it offers "Rastrear" and a double click on it
// does the same, both handing the key to whoever opened the preview; elsewhere nothing is offered.

#include "preview_fixture.h"

#include "preview/page_viewer.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Where a text of the page on show is drawn, in viewport pixels.
QPoint pointOf(const preview::PageViewer &viewer, int itemIndex)
{
    const reporting::Page page = viewer.pages().at(0); // decoded: a copy of the page
    const auto &item = std::get<reporting::TextItem>(page.items.at(itemIndex));
    return viewer.pageRect().topLeft() + (item.box.center() * viewer.scale()).toPoint();
}

void rightClick(preview::PageViewer &viewer, QPoint at)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewer.viewport()->mapToGlobal(at));
    QApplication::sendEvent(viewer.viewport(), &event);
}

} // namespace

TEST(PreviewFollowKey, TheMenuAndADoubleClickOnAKeyedRowHandItsKeyToTheOpener)
{
    std::vector<reporting::Page> pages = samplePages(1);
    std::get<reporting::TextItem>(pages[0].items[2]).key =
        QStringLiteral("r20-entrada?codigo=1"); // "Linha 2"
    preview::PreviewReport report{[pages](reporting::PageSink &sink) {
                                      for (const reporting::Page &page : pages)
                                          sink.addPage(page);
                                  },
                                  QStringLiteral("Report")};
    QStringList followed;
    report.followKey = [&followed](const QString &key) { followed << key; };

    preview::TCF_Preview7 window;
    executeWith(window, std::move(report), [&] {
        preview::PageViewer &viewer = *window.viewer();
        auto *menu = child<QMenu>(window, "PopupMenu1");
        auto *rastrear = window.findChild<QAction *>(QStringLiteral("Rastrear1"));
        ASSERT_NE(rastrear, nullptr);
        EXPECT_EQ(rastrear->text(), QStringLiteral("Rastrear"));

        rightClick(viewer, pointOf(viewer, 4)); // "Linha 4": no key
        EXPECT_TRUE(menu->isVisible());
        EXPECT_FALSE(rastrear->isVisible());
        menu->close();
        EXPECT_EQ(followed, QStringList());

        rightClick(viewer, pointOf(viewer, 2));
        EXPECT_TRUE(rastrear->isVisible());
        EXPECT_EQ(menu->actions().first(), rastrear);
        rastrear->trigger();
        menu->close();
        EXPECT_EQ(followed, QStringList{"r20-entrada?codigo=1"});

        QTest::mouseDClick(viewer.viewport(), Qt::LeftButton, {}, pointOf(viewer, 4));
        QTest::mouseDClick(viewer.viewport(), Qt::LeftButton, {}, pointOf(viewer, 2));
    });
    EXPECT_EQ(followed, QStringList({"r20-entrada?codigo=1", "r20-entrada?codigo=1"}));
}

TEST(PreviewFollowKey, WithoutAnOpenerKeysAreNotOffered)
{
    std::vector<reporting::Page> pages = samplePages(1);
    std::get<reporting::TextItem>(pages[0].items[2]).key = QStringLiteral("k");
    preview::TCF_Preview7 window;
    executeWith(
        window,
        {[pages](reporting::PageSink &sink) { sink.addPage(pages[0]); }, QStringLiteral("Report")},
        [&] {
            rightClick(*window.viewer(), pointOf(*window.viewer(), 2));
            EXPECT_FALSE(window.findChild<QAction *>(QStringLiteral("Rastrear1"))->isVisible());
            child<QMenu>(window, "PopupMenu1")->close();
        });
}
