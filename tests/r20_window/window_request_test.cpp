// The R20 window's toolbar: the request to the preview or the printer, the same report as the
// command line's, and the commands that must not run.

#include "plant.h"

#include "reports/r20/window/report_window.h"
#include "reports/r20/window/request_progress.h"

#include "cli/commands.h"
#include "controls/num_edit.h"
#include "forms/abort.h"
#include "preview/preview_window.h"
#include "tests/forms/gui_support.h"
#include "tests/support/pdf_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

using namespace testsupport;
using testsupport::MessageLog;

namespace {

// The module's preview window while one is open.
preview::TCF_Preview7 *openPreview()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<preview::TCF_Preview7 *>(widget))
            return window;
    return nullptr;
}

// Orders 100 and 101 with lots on D, 100 with a weighed piece; the server's clock is on D.
class ReportWindowRequestTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        plant_ = new Plant;
        plant_->twoOrdersWithOutputs();
        plant_->setServerDay(kD);
        plant_->connect();
        connectionFile_ = plant_->writeConnectionFile();
    }
    static void TearDownTestSuite() { delete plant_; }

    void SetUp() override
    {
        ASSERT_TRUE(out_.isValid());
        window_ =
            std::make_unique<r20::TF_RRastreabilidadeSinteseDesossaV6>(nullptr, &plant_->connection());
        window_->showPreview = [this](const preview::PreviewReport &report) {
            previews_.push_back(report.pages());
            if (exportWorkbookTo_.size())
                report.exportWorkbook(exportWorkbookTo_);
        };
        window_->choosePrinter = [this](QPrinter &printer, int pageCount, QWidget *) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(out_.filePath("printed.pdf"));
            printedPages_ = pageCount;
            return true;
        };
        ASSERT_TRUE(testsupport::showActive(window_.get()));
    }

    r20::TF_RRastreabilidadeSinteseDesossaV6 &w() { return *window_; }

    int exportPdf(const QStringList &options, const QString &pdf)
    {
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        cli::Io io{outStream, errStream};
        return cli::run(
            QStringList{"export", "--connection-file", connectionFile_, "--pdf", pdf} + options, io);
    }

    static Plant *plant_;
    static QString connectionFile_;
    QTemporaryDir out_;
    std::unique_ptr<r20::TF_RRastreabilidadeSinteseDesossaV6> window_;
    std::vector<std::vector<reporting::Page>> previews_;
    int printedPages_ = 0;
    QString exportWorkbookTo_; // the preview's "Exportar Excel" to this file, when set
};

Plant *ReportWindowRequestTest::plant_ = nullptr;
QString ReportWindowRequestTest::connectionFile_;

QStringList texts(const reporting::Page &page)
{
    QStringList list;
    for (const reporting::TextItem *t : page.texts())
        list << t->text;
    return list;
}

} // namespace

TEST_F(ReportWindowRequestTest, PrintGivesTheCommandLinesReportForTheSameFilters)
{
    w().dblLinhaProducao->setCurrentIndex(w().dblLinhaProducao->findData(10));
    w().edtOrdemProducao->setPlainText("100\n101");
    w().edtDestinos->setPlainText("UE");
    w().cbTraseiro->setChecked(false);
    w().edtProduto->setValue(1001);
    w().chkAssinaturas->setChecked(false);
    w().chkRendimento->setChecked(true);
    w().edtOrdemProducao->setFocus();
    w().edtDestinos->setFocus();
    w().edtProduto->setFocus();
    w().B_Imprime->click();
    ASSERT_TRUE(previews_.empty());
    ASSERT_GT(printedPages_, 0);

    const QString exported = out_.filePath("exported.pdf");
    ASSERT_EQ(exportPdf({"--line", "10", "--orders", "100,101", "--destinations", "UE", "--pieces",
                         "ponta,dianteiro", "--product", "1001", "--no-signatures", "--yield",
                         "--production", "2024-05-06"},
                        exported),
              0);
    const QString printed = testsupport::pdfText(out_.filePath("printed.pdf"));
    EXPECT_TRUE(printed.contains("PICANHA"));
    EXPECT_TRUE(printed.contains("10 - DESOSSA A"));
    EXPECT_FALSE(printed.contains("Rendimento")); // nothing found: no summary with the yield either
    EXPECT_EQ(printed, testsupport::pdfText(exported));
}

TEST_F(ReportWindowRequestTest, ViewHandsThePagesToThePreviewAndCanRunAgain)
{
    for (int run = 0; run < 2; ++run) {
        w().B_Visualiza->click();
        ASSERT_EQ(previews_.size(), std::size_t(run + 1));
        ASSERT_FALSE(previews_.back().empty());
        EXPECT_TRUE(texts(previews_.back()[0]).contains("PICANHA"));
        EXPECT_FALSE(w().commandRunning());
    }
    EXPECT_EQ(printedPages_, 0);
    EXPECT_EQ(plant_->key(1), QStringList({"100", "101"})); // the orders of the period
}

// "Visualiza" on the module's own preview: the report's pages are shown, and the window is
// released when the user closes it.
TEST_F(ReportWindowRequestTest, ViewOpensTheModulesPreviewAndReleasesItWhenClosed)
{
    r20::TF_RRastreabilidadeSinteseDesossaV6 window(nullptr, &plant_->connection());
    ASSERT_TRUE(testsupport::showActive(&window));
    QString status;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        preview::TCF_Preview7 *preview = openPreview();
        if (!preview || !preview->isVisible() || !preview->B_SalvaPdf->isEnabled()) // laid out
            return;
        status = preview->L_Status->text();
        preview->B_Sair->click();
    });
    poll.start(20);
    window.B_Visualiza->click();
    EXPECT_EQ(status, QString::fromUtf8("Página 1 de 2"));
    EXPECT_EQ(openPreview(), nullptr);
}

// The module's preview tells, in the module's words, that a workbook or a PDF could not be
// saved, and names the file.
TEST_F(ReportWindowRequestTest, ThePreviewReportsAFileItCannotSaveInTheModulesWords)
{
    r20::TF_RRastreabilidadeSinteseDesossaV6 window(nullptr, &plant_->connection());
    ASSERT_TRUE(testsupport::showActive(&window));
    const QString workbook = out_.filePath("missing/r20.xlsx");
    const QString pdf = out_.filePath("missing/r20.pdf");
    MessageLog log;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        preview::TCF_Preview7 *preview = openPreview();
        if (!preview || !preview->isVisible() || !preview->B_SalvaPdf->isEnabled()) // laid out
            return;
        poll.stop();
        preview->ChooseSaveFile = [&](const QString &suggested) {
            return suggested.endsWith(".pdf") ? pdf : workbook;
        };
        preview->B_ExportaExcel->click();
        preview->B_SalvaPdf->click();
        preview->B_Sair->click();
    });
    poll.start(20);
    window.B_Visualiza->click();
    ASSERT_EQ(log.boxes.size(), 2) << log.boxes.join(u'\n').toStdString();
    EXPECT_TRUE(log.boxes[0].startsWith("error: Não foi possível criar o arquivo " + workbook + ": "))
        << log.boxes[0].toStdString();
    EXPECT_TRUE(log.boxes[1].startsWith("error: Não foi possível criar o arquivo " + pdf + ": "))
        << log.boxes[1].toStdString();
    EXPECT_FALSE(QFileInfo::exists(out_.filePath("missing")));
}

// The preview's "Exportar Excel" writes the workbook of the request it shows.
TEST_F(ReportWindowRequestTest, PreviewExportsTheShownRequestAsAWorkbook)
{
    exportWorkbookTo_ = out_.filePath("r20.xlsx");
    w().edtOrdemProducao->setPlainText("101");
    w().B_Visualiza->click();
    QProcess unzip;
    unzip.start("unzip", {"-p", exportWorkbookTo_, "xl/sharedStrings.xml"});
    unzip.waitForFinished(30000);
    const QByteArray strings = unzip.readAllStandardOutput();
    EXPECT_TRUE(strings.contains("ACEM")) << strings.toStdString();
    EXPECT_FALSE(strings.contains("PICANHA")); // order 100's product is not in the request
}

TEST_F(ReportWindowRequestTest, AnUnknownProductStopsTheCommandThatTookTheFocus)
{
    MessageLog log;
    w().edtProduto->setFocus();
    w().edtProduto->setValue(9999);
    w().B_Visualiza->click(); // leaving the field runs the lookup first
    EXPECT_EQ(log.boxes, QStringList({"error: ATENÇÃO! Produto não localizado. Por favor verifique."}));
    EXPECT_TRUE(previews_.empty());

    w().edtProduto->setValue(1001);
    w().B_Visualiza->click();
    EXPECT_EQ(previews_.size(), 1u);
}

TEST_F(ReportWindowRequestTest, AnOrderLineThatIsNoNumberEndsTheRequestWithItsMessage)
{
    MessageLog log;
    w().edtOrdemProducao->setPlainText("100\n12x");
    w().B_Visualiza->click();
    ASSERT_EQ(log.boxes.size(), 1);
    EXPECT_TRUE(log.boxes[0].startsWith("error: ")) << log.boxes[0].toStdString();
    EXPECT_TRUE(log.boxes[0].contains("12x"));
    EXPECT_TRUE(previews_.empty());
    EXPECT_FALSE(w().commandRunning());
}

TEST(ReportWindowProgress, TheDialogIsGoneOnceThePagesAreTaken)
{
    QWidget window;
    r20::RequestProgress progress(&window);
    auto *dialog = window.findChild<QProgressDialog *>();
    dialog->show(); // as after half a second
    progress.addPage(reporting::Page{});
    EXPECT_EQ(progress.takePages().size(), 1u);
    EXPECT_FALSE(dialog->isVisible());
}

TEST(ReportWindowProgress, CancelEndsTheRequestAtTheNextStepOrPage)
{
    QWidget window;
    for (bool atPage : {false, true}) {
        r20::RequestProgress progress(&window);
        progress.step(QStringLiteral("first"));
        window.findChild<QProgressDialog *>()->cancel();
        if (atPage)
            EXPECT_THROW(progress.addPage(reporting::Page{}), forms::SilentAbort);
        else
            EXPECT_THROW(progress.step(QStringLiteral("second")), forms::SilentAbort);
    }
}
