// Printing and saving the previewed pages, read back from the PDF files written.

#include "preview_fixture.h"

#include "../forms/gui_support.h"
#include "controls/num_edit.h"
#include "preview/page_viewer.h"
#include "tests/support/pdf_text.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace testsupport;

TEST(PreviewPrint, PrintsThePagesChosenInThePrintDialog)
{
    const struct {
        int from, to; // 0: all
        QStringList pages;
    } cases[] = {
        {0, 0, {"Página 1", "Página 2", "Página 3"}},
        {2, 3, {"Página 2", "Página 3"}},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        const QString path = dir.filePath(QStringLiteral("printed-%1.pdf").arg(c.from));
        preview::TCF_Preview7 window;
        int offered = 0;
        window.ChoosePrinter = [&](QPrinter &printer, int pageCount) {
            offered = pageCount;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            if (c.from) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(c.from, c.to);
            }
            return true;
        };
        executeWith(window, sampleReport(3), [&] { button(window, "B_Imprime")->click(); });
        EXPECT_EQ(offered, 3);
        const QStringList pages = pdfPages(path);
        ASSERT_EQ(pages.size(), c.pages.size()) << path.toStdString();
        for (int i = 0; i < pages.size(); ++i) {
            EXPECT_TRUE(pages[i].contains(c.pages[i])) << pages[i].toStdString();
            EXPECT_TRUE(pages[i].contains(QStringLiteral("Linha 40 da ") + c.pages[i].toLower()));
        }
    }
}

TEST(PreviewPrint, CancelledPrintDialogPrintsNothing)
{
    preview::TCF_Preview7 window;
    window.ChoosePrinter = [](QPrinter &, int) { return false; };
    executeWith(window, sampleReport(3), [&] {
        button(window, "B_Imprime")->click();
        EXPECT_EQ(statusLabel(window)->text(), QStringLiteral("Página 1 de 3"));
    });
}

TEST(PreviewSavePdf, CtrlSWritesThePreviewedPagesToTheChosenFile)
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("saída.pdf"));
    preview::TCF_Preview7 window;
    QString suggested;
    window.ChooseSaveFile = [&](const QString &offered) {
        suggested = offered;
        return path;
    };
    executeWith(window, sampleReport(3), [&] {
        QTest::keyClick(pageBox(window), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(statusLabel(window)->text(),
                  QStringLiteral("PDF salvo em %1").arg(QDir::toNativeSeparators(path)));
    });
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(suggested,
              QDir(documents.isEmpty() ? QDir::homePath() : documents).filePath("Report.pdf"));
    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Fim da página 3")));
}

TEST(PreviewSavePdf, TheNextSuggestionIsTheReportsFileNameInTheFolderLastSavedTo)
{
    QTemporaryDir dir;
    QStringList suggested;
    for (int opening = 0; opening < 2; ++opening) {
        preview::TCF_Preview7 window;
        window.ChooseSaveFile = [&](const QString &offered) {
            suggested << offered;
            return dir.filePath(QStringLiteral("chosen") + QFileInfo(offered).fileName());
        };
        preview::PreviewReport report = sampleReport(1);
        report.fileName = QStringLiteral("R20_2026-12-01_2026-12-02");
        executeWith(window, std::move(report), [&] { button(window, "B_SalvaPdf")->click(); });
    }
    ASSERT_EQ(suggested.size(), 2);
    EXPECT_EQ(QFileInfo(suggested[0]).fileName(), QStringLiteral("R20_2026-12-01_2026-12-02.pdf"));
    EXPECT_EQ(suggested[1], dir.filePath(QStringLiteral("R20_2026-12-01_2026-12-02.pdf")));
}

TEST(PreviewSavePdf, FileThatCannotBeWrittenIsAnErrorAndLeavesNothing)
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("missing/Report.pdf"));
    preview::TCF_Preview7 window;
    window.ChooseSaveFile = [&](const QString &) { return path; };
    testsupport::MessageLog log;
    executeWith(window, sampleReport(3), [&] {
        button(window, "B_SalvaPdf")->click();
        EXPECT_EQ(statusLabel(window)->text(), QStringLiteral("Página 1 de 3"));
    });
    ASSERT_EQ(log.boxes.size(), 1);
    EXPECT_TRUE(
        log.boxes[0].startsWith(QStringLiteral("error: Não foi possível criar o arquivo ") + path))
        << log.boxes[0].toStdString();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}
