// The preview while its pages are laid out: page 1 shows at once, the rest arrive in the
// background; navigation waits for pages still to come, find follows the arrivals, and closing
// stops the layout.

#include "preview_fixture.h"

#include "../forms/gui_support.h"
#include "controls/num_edit.h"
#include "preview/find_bar.h"
#include "preview/page_thumbnails.h"
#include "preview/page_viewer.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

using namespace testsupport;

namespace {

// Holds the layout before each page beyond the number the test allows (page 1 at first).
class Gate {
public:
    void allow(int pages)
    {
        std::lock_guard lock(mutex_);
        allowed_ = std::max(allowed_, pages);
        changed_.notify_all();
    }
    void open() { allow(INT_MAX); }
    void waitFor(int page)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return allowed_ >= page; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int allowed_ = 1;
};

// samplePages(count), each page handed over once the gate allows it.
preview::PreviewReport gatedReport(Gate &gate, int count)
{
    return {[&gate, count](reporting::PageSink &sink) {
        std::vector<reporting::Page> pages = testsupport::samplePages(count);
        for (int n = 1; n <= count; ++n) {
            gate.waitFor(n);
            sink.addPage(std::move(pages[n - 1]));
        }
    }};
}

// Runs Execute and, once page 1 is there, the body; then lets the layout finish and closes the
// window (also after a failed assertion, so the layout never waits on a closed window).
void whilePagesArrive(preview::TCF_Preview7 &window, Gate &gate, int count,
                      const std::function<void()> &body)
{
    QTimer::singleShot(0, &window, [&] {
        if (QTest::qWaitForWindowActive(&window) &&
            QTest::qWaitFor([&] { return window.viewer()->pageCount() > 0; }))
            body();
        else
            ADD_FAILURE() << "the preview did not open with page 1";
        gate.open();
        window.close();
    });
    window.Execute(gatedReport(gate, count));
}

bool waitForPages(preview::TCF_Preview7 &window, int count)
{
    return QTest::qWaitFor([&] { return window.viewer()->pageCount() == count; });
}

TEST(PreviewWhilePagesArrive, PageOneShowsAtOnceAndTheCountThumbnailsAndStatusFollow)
{
    preview::TCF_Preview7 window;
    Gate gate;
    QSignalSpy painted(window.viewer(), &preview::PageViewer::pagePainted);
    whilePagesArrive(window, gate, 6, [&] {
        preview::PageViewer *viewer = window.viewer();
        // Painted while page 2 is still held back.
        ASSERT_TRUE(QTest::qWaitFor([&] { return painted.count() > 0; }));
        EXPECT_EQ(painted.first().at(0).toInt(), 1);
        EXPECT_EQ(viewer->pageCount(), 1);
        EXPECT_EQ(pageBox(window)->Value(), 1);
        EXPECT_EQ(statusLabel(window)->text(), QStringLiteral("Página 1 - Gerando páginas... 1"));
        EXPECT_FALSE(window.Executed);
        // The finished pages are needed to print or save them.
        for (const QAction *action :
             {child<QAction>(window, "Imprime1"), child<QAction>(window, "SalvarPdf1")})
            EXPECT_FALSE(action->isEnabled());
        EXPECT_FALSE(button(window, "B_Imprime")->isEnabled());
        EXPECT_FALSE(button(window, "B_SalvaPdf")->isEnabled());

        gate.allow(4);
        ASSERT_TRUE(waitForPages(window, 4));
        EXPECT_EQ(thumbnails(window)->model()->rowCount(), 4);
        EXPECT_EQ(statusLabel(window)->text(), QStringLiteral("Página 1 - Gerando páginas... 4"));
        EXPECT_EQ(viewer->currentPage(), 1);

        gate.allow(6);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.Executed; }));
        EXPECT_EQ(thumbnails(window)->model()->rowCount(), 6);
        EXPECT_EQ(statusLabel(window)->text(), QStringLiteral("Página 1 de 6"));
        EXPECT_TRUE(button(window, "B_Imprime")->isEnabled());
        EXPECT_TRUE(child<QAction>(window, "SalvarPdf1")->isEnabled());
    });
}

TEST(PreviewWhilePagesArrive, GoingToAPageNotLaidOutYetWaitsForItAndShowsIt)
{
    preview::TCF_Preview7 window;
    Gate gate;
    whilePagesArrive(window, gate, 8, [&] {
        preview::PageViewer *viewer = window.viewer();
        gate.allow(2);
        ASSERT_TRUE(waitForPages(window, 2));

        // The page box: typed 4, Enter.
        pageBox(window)->selectAll();
        QTest::keyClicks(pageBox(window), QStringLiteral("4"));
        QTest::keyClick(pageBox(window), Qt::Key_Return);
        EXPECT_EQ(viewer->currentPage(), 1);
        EXPECT_EQ(statusLabel(window)->text(),
                  QStringLiteral("Aguardando a página 4 - Gerando páginas... 2"));
        gate.allow(3);
        ASSERT_TRUE(waitForPages(window, 3));
        EXPECT_EQ(viewer->currentPage(), 1); // still waiting
        gate.allow(4);
        ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->currentPage() == 4; }));
        EXPECT_EQ(pageBox(window)->Value(), 4);
        EXPECT_EQ(statusLabel(window)->text(), QStringLiteral("Página 4 - Gerando páginas... 4"));

        // Page Down at the bottom of the last page so far.
        QScrollBar *v = viewer->verticalScrollBar();
        v->setValue(v->maximum());
        QTest::keyClick(pageBox(window), Qt::Key_PageDown);
        EXPECT_EQ(viewer->currentPage(), 4);
        EXPECT_EQ(viewer->wantedPage(), 5);
        gate.allow(5);
        ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->currentPage() == 5; }));
        EXPECT_EQ(v->value(), 0); // from its top

        // The last page is the report's, not the last one so far.
        button(window, "SpeedButton6")->click();
        EXPECT_EQ(statusLabel(window)->text(),
                  QStringLiteral("Aguardando a última página - Gerando páginas... 5"));
        gate.allow(7);
        ASSERT_TRUE(waitForPages(window, 7));
        EXPECT_EQ(viewer->currentPage(), 5);
        gate.allow(8);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.Executed; }));
        EXPECT_EQ(viewer->currentPage(), 8);
        EXPECT_EQ(pageBox(window)->Value(), 8);
        EXPECT_EQ(statusLabel(window)->text(), QStringLiteral("Página 8 de 8"));
    });
}

TEST(PreviewWhilePagesArrive, AnotherPageGivesUpTheWait)
{
    preview::TCF_Preview7 window;
    Gate gate;
    whilePagesArrive(window, gate, 5, [&] {
        preview::PageViewer *viewer = window.viewer();
        gate.allow(2);
        ASSERT_TRUE(waitForPages(window, 2));
        button(window, "SpeedButton6")->click();
        ASSERT_EQ(viewer->wantedPage(), preview::PageViewer::kLastPage);
        button(window, "SpeedButton5")->click(); // page 2 is there
        EXPECT_EQ(viewer->wantedPage(), 0);
        EXPECT_EQ(viewer->currentPage(), 2);
        gate.allow(5);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.Executed; }));
        EXPECT_EQ(viewer->currentPage(), 2);
    });
}

// "Picanha" stands once on page 2 and twice on page 4.
TEST(PreviewWhilePagesArrive, FindSearchesThePagesThereAndGoesOnAsMoreArrive)
{
    preview::TCF_Preview7 window;
    Gate gate;
    whilePagesArrive(window, gate, 5, [&] {
        preview::PageViewer *viewer = window.viewer();
        preview::FindBar *bar = findBar(window);
        QTest::keyClick(pageBox(window), Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(bar->wordBox(), QStringLiteral("picanha"));
        EXPECT_EQ(child<QLabel>(*bar, "lblOcorrencias")->text(),
                  QStringLiteral("Texto não encontrado"));

        gate.allow(2);
        ASSERT_TRUE(waitForPages(window, 2));
        EXPECT_EQ(child<QLabel>(*bar, "lblOcorrencias")->text(), QStringLiteral("1 de 1"));
        EXPECT_EQ(viewer->currentPage(), 2); // the first match is shown when it arrives

        viewer->firstPage();
        gate.allow(5);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.Executed; }));
        EXPECT_EQ(child<QLabel>(*bar, "lblOcorrencias")->text(), QStringLiteral("1 de 3"));
        EXPECT_EQ(viewer->currentPage(), 1); // later matches do not move the page on show
        QTest::keyClick(bar->wordBox(), Qt::Key_F3);
        EXPECT_EQ(viewer->currentPage(), 4);
        EXPECT_EQ(child<QLabel>(*bar, "lblOcorrencias")->text(), QStringLiteral("2 de 3"));
    });
}

// A layout that would never end: only the window's stop ends it.
TEST(PreviewWhilePagesArrive, ClosingStopsTheLayoutBeforeExecuteReturns)
{
    for (const bool escape : {true, false}) {
        std::atomic<bool> layoutReturned{false};
        preview::PreviewReport endless{[&](reporting::PageSink &sink) {
            struct Returned {
                std::atomic<bool> &flag;
                ~Returned() { flag = true; }
            } returned{layoutReturned};
            for (int n = 1;; ++n) {
                reporting::Page page;
                page.number = n;
                page.paperMm = QSizeF(210, 297);
                sink.addPage(std::move(page));
            }
        }};
        auto window = std::make_unique<preview::TCF_Preview7>();
        QTimer::singleShot(0, window.get(), [&] {
            if (!QTest::qWaitForWindowActive(window.get()) ||
                !QTest::qWaitFor([&] { return window->viewer()->pageCount() > 1; }))
                ADD_FAILURE() << "no pages arrived";
            if (escape)
                QTest::keyClick(pageBox(*window), Qt::Key_Escape);
            else
                button(*window, "B_Sair")->click();
        });
        EXPECT_EQ(window->Execute(endless), QDialog::Rejected);
        EXPECT_TRUE(layoutReturned) << escape;
        EXPECT_FALSE(window->Executed);
        window.reset(); // nothing of the layout is left to reach the window
        QCoreApplication::processEvents();
    }
}

} // namespace
