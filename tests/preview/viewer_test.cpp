// The page viewer on its own: the scale of each zoom mode, where the page stands, the wheel.

#include "preview_fixture.h"

#include "preview/page_viewer.h"

#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using preview::PageViewer;
using preview::Zoom;
using preview::ZoomMode;

namespace {

constexpr double kScreenMmPerInch = 25.4;

class PreviewViewer : public testing::Test {
protected:
    void SetUp() override
    {
        viewer.setPages(testsupport::samplePages(3));
        viewer.resize(700, 400);
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    }

    void wheel(int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF at(100, 100);
        QWheelEvent event(at, viewer.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewer.viewport(), &event);
    }

    QScrollBar *v() { return viewer.verticalScrollBar(); }

    PageViewer viewer;
};

} // namespace

TEST(PreviewZoom, ScaleOfEachModeForGivenAreas)
{
    const QSizeF a4(210, 297);
    const int bar = 15;
    const struct {
        Zoom zoom;
        QSize area;
        double pixelsPerMm;
    } cases[] = {
        // Page width: the page and its two margins of 30 fill the width...
        {{ZoomMode::PageWidth}, {700, 2000}, 640.0 / 210},
        // ... less the vertical scroll bar when the page is taller than the area.
        {{ZoomMode::PageWidth}, {700, 400}, 625.0 / 210},
        // Whole page: the page and its margins fit both ways.
        {{ZoomMode::WholePage}, {700, 400}, 340.0 / 297},
        {{ZoomMode::WholePage}, {400, 2000}, 340.0 / 210},
        // Percentages of the paper's real size at the screen's resolution.
        {{ZoomMode::Percentage, 100}, {700, 400}, 96 / kScreenMmPerInch},
        {{ZoomMode::Percentage, 150}, {300, 300}, 1.5 * 96 / kScreenMmPerInch},
        {{ZoomMode::Percentage, 10}, {300, 300}, 0.1 * 96 / kScreenMmPerInch},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(preview::zoomScale(c.zoom, a4, c.area, 96, bar), c.pixelsPerMm, 1e-9)
            << int(c.zoom.mode) << " " << c.zoom.percent << " " << c.area.width() << "x"
            << c.area.height();
}

TEST_F(PreviewViewer, PageStandsThirtyPixelsInsideItsAreaOrCentred)
{
    const int bar = v()->sizeHint().width();
    const double dpi = viewer.logicalDpiY();

    viewer.setZoom({ZoomMode::PageWidth});
    EXPECT_NEAR(viewer.scale(), (700 - bar - 60) / 210.0, 1e-9);
    EXPECT_EQ(viewer.pageRect(),
              QRect(30, 30, qRound(210 * viewer.scale()), qRound(297 * viewer.scale())));
    EXPECT_EQ(v()->maximum(), viewer.pageRect().height() + 60 - viewer.viewport()->height());
    EXPECT_EQ(viewer.horizontalScrollBar()->maximum(), 0);

    viewer.setZoom({ZoomMode::WholePage});
    QCoreApplication::processEvents(); // the scroll bars show or hide once back in the event loop
    EXPECT_NEAR(viewer.scale(), 340.0 / 297, 1e-9);
    EXPECT_EQ(viewer.viewport()->width(), 700);
    EXPECT_EQ(viewer.pageRect().left(), (700 - viewer.pageRect().width()) / 2);
    EXPECT_EQ(viewer.pageRect().top(), 30);
    EXPECT_EQ(v()->maximum(), 0);

    viewer.setZoom({ZoomMode::Percentage, 150});
    EXPECT_NEAR(viewer.scale(), 1.5 * dpi / kScreenMmPerInch, 1e-9);
    EXPECT_EQ(viewer.horizontalScrollBar()->maximum(),
              viewer.pageRect().width() + 60 - viewer.viewport()->width());
    viewer.horizontalScrollBar()->setValue(100);
    v()->setValue(200);
    EXPECT_EQ(viewer.pageRect().topLeft(), QPoint(30 - 100, 30 - 200));
}

TEST_F(PreviewViewer, WheelScrollsAndCrossesPagesAtTheEdges)
{
    viewer.setZoom({ZoomMode::PageWidth});
    wheel(-1);
    EXPECT_EQ(v()->value(), 3 * v()->singleStep());
    v()->setValue(v()->maximum());
    wheel(-1);
    EXPECT_EQ(viewer.currentPage(), 2);
    EXPECT_EQ(v()->value(), 0);
    wheel(1);
    EXPECT_EQ(viewer.currentPage(), 1);
    EXPECT_EQ(v()->value(), v()->maximum());
    // A part of a notch (a touchpad) waits for the rest.
    QWheelEvent half(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, -60), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewer.viewport(), &half);
    EXPECT_EQ(viewer.currentPage(), 1);
    QCoreApplication::sendEvent(viewer.viewport(), &half);
    EXPECT_EQ(viewer.currentPage(), 2);
}

TEST_F(PreviewViewer, CtrlWheelZoomsThroughThePercentages)
{
    viewer.setZoom({ZoomMode::PageWidth});
    const int start = viewer.percentShown();
    ASSERT_GT(start, 75);
    ASSERT_LT(start, 100);
    const struct {
        int notches;
        int percent;
    } steps[] = {{1, 100}, {1, 150}, {1, 150}, {-1, 100}, {-2, 50}, {-3, 10}, {-1, 10}};
    for (const auto &s : steps) {
        wheel(s.notches, Qt::ControlModifier);
        EXPECT_EQ(viewer.zoom(), (Zoom{ZoomMode::Percentage, s.percent})) << s.notches;
    }
    EXPECT_EQ(viewer.currentPage(), 1);
}
