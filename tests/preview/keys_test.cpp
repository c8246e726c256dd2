// The keys of the page box: each scrolls or turns the pages of the viewer; none is lost to the
// box (its caret moves too) except Enter, which only goes to the typed page.

#include "preview_fixture.h"

#include "../forms/gui_support.h"
#include "controls/num_edit.h"
#include "preview/page_viewer.h"

#include <QComboBox>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

constexpr int kBottom = -1; // the scroll bar's end, V = range - client height

struct Place {
    int page;
    int v; // pixels, or kBottom
};

} // namespace

TEST(PreviewKeys, KeyTableOfThePageBox)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Place before, after;
    } cases[] = {
        {Qt::Key_Down, Qt::NoModifier, {1, 0}, {1, 20}},
        {Qt::Key_Up, Qt::NoModifier, {1, 60}, {1, 40}},
        {Qt::Key_Up, Qt::NoModifier, {1, 0}, {1, 0}},
        {Qt::Key_PageDown, Qt::NoModifier, {1, 0}, {1, 200}},
        {Qt::Key_PageDown, Qt::NoModifier, {1, kBottom}, {2, 0}},
        {Qt::Key_PageDown, Qt::NoModifier, {5, kBottom}, {5, kBottom}}, // no page after the last
        {Qt::Key_PageUp, Qt::NoModifier, {2, 300}, {2, 100}},
        {Qt::Key_PageUp, Qt::NoModifier, {2, 0}, {1, kBottom}},
        {Qt::Key_PageUp, Qt::NoModifier, {1, 0}, {1, 0}}, // no page before the first
        {Qt::Key_Home, Qt::ControlModifier, {3, 100}, {1, 0}},
        {Qt::Key_Home, Qt::NoModifier, {3, 100}, {3, 0}},
        {Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, {3, 100}, {3, 0}},
        {Qt::Key_End, Qt::ControlModifier, {2, 100}, {5, 0}},
        {Qt::Key_End, Qt::NoModifier, {2, 100}, {2, kBottom}},
        {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, {2, 0}, {2, kBottom}},
    };
    preview::TCF_Preview7 window;
    executeWith(window, sampleReport(5), [&] {
        zoomList(window)->setCurrentText(QStringLiteral("Tamanho Normal"));
        preview::PageViewer *viewer = window.viewer();
        QScrollBar *v = viewer->verticalScrollBar();
        ASSERT_EQ(v->singleStep(), 20);
        ASSERT_GT(v->maximum(), 400);
        const auto position = [&](int value) { return value == kBottom ? v->maximum() : value; };
        for (const auto &c : cases) {
            viewer->gotoPage(c.before.page);
            v->setValue(position(c.before.v));
            QTest::keyClick(pageBox(window), c.key, c.modifiers);
            const QString label =
                QKeySequence(c.key | c.modifiers).toString() +
                QStringLiteral(" on page %1 at %2").arg(c.before.page).arg(c.before.v);
            EXPECT_EQ(viewer->currentPage(), c.after.page) << label.toStdString();
            EXPECT_EQ(v->value(), position(c.after.v)) << label.toStdString();
            EXPECT_EQ(pageBox(window)->Value(), c.after.page) << label.toStdString();
        }
    });
}

TEST(PreviewKeys, ArrowsScrollSidewaysAndStillMoveTheCaret)
{
    preview::TCF_Preview7 window;
    executeWith(window, sampleReport(5), [&] {
        zoomList(window)->setCurrentText(QStringLiteral("150%"));
        QScrollBar *h = window.viewer()->horizontalScrollBar();
        ASSERT_GT(h->maximum(), 40);
        ASSERT_TRUE(pageBox(window)->hasFocus());
        pageBox(window)->setText(QStringLiteral("12"));
        pageBox(window)->setCursorPosition(2);
        QTest::keyClick(pageBox(window), Qt::Key_Right);
        EXPECT_EQ(h->value(), 20);
        QTest::keyClick(pageBox(window), Qt::Key_Left);
        QTest::keyClick(pageBox(window), Qt::Key_Left);
        EXPECT_EQ(h->value(), 0);
        EXPECT_EQ(pageBox(window)->cursorPosition(), 0);
    });
}

TEST(PreviewKeys, TypedPageGoesThereAndOutOfRangeGoesToTheEnds)
{
    const struct {
        const char *typed;
        int page;
    } cases[] = {{"3", 3}, {"5", 5}, {"0", 1}, {"99", 5}, {"-2", 1}, {"[Del]", 1}};
    preview::TCF_Preview7 window;
    testsupport::MessageLog log;
    executeWith(window, sampleReport(5), [&] {
        for (const auto &c : cases) {
            window.viewer()->gotoPage(2);
            pageBox(window)->selectAll();
            testsupport::typeKeys(pageBox(window),
                                  QString::fromUtf8(c.typed) + QStringLiteral("[Enter]"));
            EXPECT_EQ(window.viewer()->currentPage(), c.page) << c.typed;
            EXPECT_EQ(pageBox(window)->Value(), c.page) << c.typed;
            // Enter stays in the box.
            EXPECT_TRUE(pageBox(window)->hasFocus()) << c.typed;
        }
        EXPECT_TRUE(window.isVisible());
    });
    EXPECT_EQ(log.beeps, 0); // Enter is not refused as a character of the box either
    EXPECT_TRUE(log.boxes.isEmpty()) << log.boxes.join(u'\n').toStdString();
}

TEST(PreviewKeys, PageNumberThatIsNotWholeIsAnErrorAndThePageStays)
{
    preview::TCF_Preview7 window;
    testsupport::MessageLog log;
    executeWith(window, sampleReport(5), [&] {
        window.viewer()->gotoPage(2);
        pageBox(window)->setText(QStringLiteral("1") + QLocale().decimalPoint() + QStringLiteral("5"));
        QTest::keyClick(pageBox(window), Qt::Key_Return);
        EXPECT_EQ(window.viewer()->currentPage(), 2);
        EXPECT_TRUE(pageBox(window)->hasFocus());
    });
    ASSERT_EQ(log.boxes.size(), 1);
    EXPECT_EQ(log.boxes[0], QStringLiteral("error: '1") + QLocale().decimalPoint() +
                                QStringLiteral("5' não é um número de página válido."));
}
