// The preview window: how it opens, generation, the zoom list, status, menu shortcuts,
// navigation buttons and thumbnails.

#include "preview_fixture.h"

#include "../forms/gui_support.h"
#include "controls/num_edit.h"
#include "preview/find_bar.h"
#include "preview/page_thumbnails.h"
#include "preview/page_viewer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using preview::Zoom;
using preview::ZoomMode;
using namespace testsupport;

TEST(PreviewWindow, OpensMaximisedOnPageOneWithTheReportGeneratedOnce)
{
    preview::TCF_Preview7 window;
    int generations = 0;
    const int result = executeWith(window, sampleReport(5, &generations), [&] {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Visualização"));
        EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(window.normalGeometry().size(), QSize(941, 658));
        EXPECT_TRUE(window.isModal());
        EXPECT_EQ(zoomList(window)->currentText(), QStringLiteral("Largura da Página"));
        EXPECT_EQ(window.viewer()->zoom(), Zoom{ZoomMode::PageWidth});
        EXPECT_TRUE(pageBox(window)->hasFocus());
        EXPECT_EQ(pageBox(window)->Value(), 1);
        EXPECT_EQ(statusLabel(window)->text(), QStringLiteral("Página 1 de 5"));
        // Later visits to the page box do not generate again.
        zoomList(window)->setFocus();
        pageBox(window)->setFocus();
    });
    EXPECT_EQ(generations, 1);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(window.isVisible()); // closed, not freed: the caller owns it
}

// Each preview is drawn with the palettes the first one was: no style pixmaps added per report.
TEST(PreviewWindow, ASecondPreviewPaintsWithTheFirstPreviewsPalettes)
{
    QSet<qint64> first;
    {
        preview::TCF_Preview7 window;
        executeWith(window, sampleReport(3), [&] { first = testsupport::paletteKeys(&window); });
    }
    preview::TCF_Preview7 window;
    executeWith(window, sampleReport(3),
                [&] { EXPECT_EQ(testsupport::withNewPalettes(&window, first), QStringList()); });
}

TEST(PreviewWindow, EveryExecuteGeneratesTheReportAgain)
{
    preview::TCF_Preview7 window;
    int generations = 0;
    executeWith(window, sampleReport(5, &generations), [&] { window.viewer()->gotoPage(4); });
    executeWith(window, sampleReport(3, &generations), [&] {
        EXPECT_EQ(window.viewer()->pageCount(), 3);
        EXPECT_EQ(pageBox(window)->Value(), 1);
    });
    EXPECT_EQ(generations, 2);
}

// Before the first page, and after some pages were shown.
TEST(PreviewWindow, GenerationErrorClosesTheWindowAndLeavesExecute)
{
    for (const int pagesBefore : {0, 2}) {
        preview::TCF_Preview7 window;
        testsupport::MessageLog log;
        preview::PreviewReport failing{[pagesBefore](reporting::PageSink &sink) {
            for (reporting::Page &page : testsupport::samplePages(pagesBefore))
                sink.addPage(std::move(page));
            throw std::runtime_error("ORA-01013: user requested cancel");
        }};
        try {
            window.Execute(failing);
            ADD_FAILURE() << "Execute returned";
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), "ORA-01013: user requested cancel");
        }
        EXPECT_FALSE(window.isVisible()) << pagesBefore;
        EXPECT_TRUE(log.boxes.isEmpty()); // the caller shows it
    }
}

TEST(PreviewWindow, ZoomListSetsTheViewersZoomAndGivesThePageBoxTheFocus)
{
    const struct {
        const char *item;
        Zoom zoom;
    } cases[] = {
        {"Página Inteira", {ZoomMode::WholePage}},    {"Tamanho Normal", {ZoomMode::Percentage, 100}},
        {"10%", {ZoomMode::Percentage, 10}},          {"25%", {ZoomMode::Percentage, 25}},
        {"50%", {ZoomMode::Percentage, 50}},          {"75%", {ZoomMode::Percentage, 75}},
        {"100%", {ZoomMode::Percentage, 100}},        {"150%", {ZoomMode::Percentage, 150}},
        {"Largura da Página", {ZoomMode::PageWidth}},
    };
    preview::TCF_Preview7 window;
    executeWith(window, sampleReport(5), [&] {
        QComboBox *list = zoomList(window);
        ASSERT_EQ(list->count(), 9);
        for (const auto &c : cases) {
            list->setFocus();
            list->setCurrentText(QString::fromUtf8(c.item));
            ASSERT_EQ(list->currentText(), QString::fromUtf8(c.item));
            EXPECT_EQ(window.viewer()->zoom(), c.zoom) << c.item;
            EXPECT_TRUE(pageBox(window)->hasFocus()) << c.item;
        }
        list->setCurrentText(QStringLiteral("Tamanho Normal"));
        const double normal = window.viewer()->scale();
        list->setCurrentText(QStringLiteral("100%"));
        EXPECT_EQ(window.viewer()->scale(), normal);
        // The list follows a zoom made with Ctrl and the wheel.
        window.viewer()->setZoom({ZoomMode::Percentage, 50});
        EXPECT_EQ(list->currentText(), QStringLiteral("50%"));
    });
}

TEST(PreviewWindow, ButtonsStopAtTheEndsAndTheStatusFollowsThePage)
{
    preview::TCF_Preview7 window;
    executeWith(window, sampleReport(5), [&] {
        const struct {
            int from;
            QToolButton *button;
            int to;
        } cases[] = {
            {1, button(window, "SpeedButton4"), 1}, {1, button(window, "SpeedButton3"), 1},
            {5, button(window, "SpeedButton5"), 5}, {5, button(window, "SpeedButton6"), 5},
            {3, button(window, "SpeedButton3"), 1}, {3, button(window, "SpeedButton4"), 2},
            {3, button(window, "SpeedButton5"), 4}, {3, button(window, "SpeedButton6"), 5},
        };
        for (const auto &c : cases) {
            window.viewer()->gotoPage(c.from);
            c.button->click();
            const std::string label =
                c.button->toolTip().toStdString() + " from " + std::to_string(c.from);
            EXPECT_EQ(window.viewer()->currentPage(), c.to) << label;
            EXPECT_EQ(pageBox(window)->Value(), c.to) << label;
            EXPECT_EQ(statusLabel(window)->text(), QStringLiteral("Página %1 de 5").arg(c.to)) << label;
            EXPECT_TRUE(pageBox(window)->hasFocus()) << label;
        }
    });
}

TEST(PreviewWindow, ReportWithoutPagesSaysSo)
{
    preview::TCF_Preview7 window;
    executeWith(window, sampleReport(0), [&] {
        EXPECT_EQ(statusLabel(window)->text(), QStringLiteral("O relatório não tem páginas"));
        button(window, "SpeedButton6")->click();
        QTest::keyClick(pageBox(window), Qt::Key_PageDown);
        EXPECT_EQ(window.viewer()->currentPage(), 0);
    });
}

TEST(PreviewWindow, MenuShortcutsWorkWhereverTheFocusIs)
{
    preview::TCF_Preview7 window;
    int printDialogs = 0;
    window.ChoosePrinter = [&](QPrinter &, int) {
        ++printDialogs;
        return false;
    };
    bool closedByEsc = false;
    executeWith(window, sampleReport(5), [&] {
        QStringList entries;
        for (const QAction *a : child<QMenu>(window, "PopupMenu1")->actions())
            entries << (a->isSeparator() ? QStringLiteral("-")
                                         : a->text() + u' ' + a->shortcut().toString());
        EXPECT_EQ(entries,
                  (QStringList{"Rastrear ", "-", // over a row with a key only
                               "Imprime Ctrl+P", "Salvar PDF Ctrl+S",
                               "Salvar PDF assinado… ", // with a certificate set only
                               "Exportar Excel Ctrl+E", "-", "Ir para página ... Ctrl+G", "Zoom Ctrl+Z",
                               "-", "Localizar ... Ctrl+F", "Localizar próxima F3",
                               "Localizar anterior Shift+F3", "-", "Sair Esc"}))
            << entries.join(u',').toStdString();

        QTest::keyClick(pageBox(window), Qt::Key_Z, Qt::ControlModifier); // not the box's undo
        EXPECT_TRUE(zoomList(window)->hasFocus());
        QTest::keyClick(zoomList(window), Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(pageBox(window)->hasFocus());
        QTest::keyClick(pageBox(window), Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(printDialogs, 1);
        QTest::keyClick(pageBox(window), Qt::Key_Escape);
        closedByEsc = !window.isVisible();
    });
    EXPECT_TRUE(closedByEsc);
}

TEST(PreviewWindow, EscClosesWhatIsOpenFirst)
{
    preview::TCF_Preview7 window;
    bool openAfterZoomList = false, openAfterFindBar = false, closedAtLast = false;
    executeWith(window, sampleReport(5), [&] {
        zoomList(window)->setFocus();
        zoomList(window)->showPopup();
        QWidget *list = zoomList(window)->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : list,
                        Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }));
        openAfterZoomList = window.isVisible();

        QTest::keyClick(pageBox(window), Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(findBar(window)->isVisible());
        QTest::keyClick(findBar(window)->wordBox(), Qt::Key_Escape);
        EXPECT_FALSE(findBar(window)->isVisible());
        openAfterFindBar = window.isVisible();
        EXPECT_TRUE(pageBox(window)->hasFocus());

        QTest::keyClick(pageBox(window), Qt::Key_Escape);
        closedAtLast = !window.isVisible();
    });
    EXPECT_TRUE(openAfterZoomList);
    EXPECT_TRUE(openAfterFindBar);
    EXPECT_TRUE(closedAtLast);
}

TEST(PreviewWindow, TheZoomChosenIsTheZoomOfTheNextOpening)
{
    {
        preview::TCF_Preview7 first;
        executeWith(first, sampleReport(2),
                    [&] { zoomList(first)->setCurrentText(QStringLiteral("75%")); });
    }
    preview::TCF_Preview7 second;
    executeWith(second, sampleReport(2), [&] {
        EXPECT_EQ(zoomList(second)->currentText(), QStringLiteral("75%"));
        EXPECT_EQ(second.viewer()->zoom(), (Zoom{ZoomMode::Percentage, 75}));
    });
}

TEST(PreviewWindow, RememberedValuesThatMakeNoSenseAreIgnored)
{
    QFile settings(qEnvironmentVariable("R20_SETTINGS"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Preview]\nZoom=banana\nGeometry=@ByteArray(not a geometry)\n\x01\xff[[[\n");
    settings.close();
    preview::TCF_Preview7 window;
    executeWith(window, sampleReport(2), [&] {
        EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(zoomList(window)->currentText(), QStringLiteral("Largura da Página"));
        EXPECT_EQ(window.viewer()->zoom(), Zoom{ZoomMode::PageWidth});
    });
}

TEST(PreviewThumbnails, ClickGoesToThePageAndThePageOnShowIsMarked)
{
    preview::TCF_Preview7 window;
    executeWith(window, sampleReport(5), [&] {
        preview::PageThumbnails *thumbnails = testsupport::thumbnails(window);
        ASSERT_TRUE(thumbnails->isVisible());
        ASSERT_EQ(thumbnails->model()->rowCount(), 5);
        EXPECT_EQ(thumbnails->currentIndex().row(), 0);
        const QModelIndex third = thumbnails->model()->index(2, 0);
        QTest::mouseClick(thumbnails->viewport(), Qt::LeftButton, {},
                          thumbnails->visualRect(third).center());
        EXPECT_EQ(window.viewer()->currentPage(), 3);
        EXPECT_EQ(pageBox(window)->Value(), 3);
        EXPECT_TRUE(pageBox(window)->hasFocus());
        button(window, "SpeedButton6")->click();
        EXPECT_EQ(thumbnails->currentIndex().row(), 4);
        EXPECT_TRUE(thumbnails->viewport()->rect().intersects(
            thumbnails->visualRect(thumbnails->currentIndex())));
    });
}
