// The window's paths with the right and with a wrong role password: neither password shows in a
// message, the search dialog, the preview's pages, the printed PDF or the workbook.

#include "plant.h"

#include "reports/r20/window/report_window.h"

#include "controls/num_edit.h"
#include "search/instances.h"
#include "search/pesquisa_global7_report.h"
#include "tests/forms/gui_support.h"
#include "tests/support/pdf_text.h"

#include <QAbstractItemModel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

using namespace testsupport;

namespace {

QString pagesText(const std::vector<reporting::Page> &pages)
{
    QString text;
    for (const reporting::Page &page : pages)
        for (const reporting::TextItem *t : page.texts())
            text += t->text + u'\n';
    return text;
}

QString gridText(const QAbstractItemModel &model)
{
    QString text;
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            text += model.index(r, c).data().toString() + u'\n';
    return text;
}

} // namespace

TEST(WindowSecrets, NoPasswordInAnythingTheWindowShowsOrWrites)
{
    Plant plant;
    plant.order(100);
    plant.item(1000, 100, 101);
    plant.lot(1, 1000, kD, 10, 21);
    plant.setServerDay(kD);
    const QString password = plant.fixture().password();
    const QString rolePassword = plant.fixture().rolePassword();
    const QString wrongRole =
        (rolePassword.startsWith(u'Z') ? QStringLiteral("Y") : QStringLiteral("Z")) +
        rolePassword.mid(1); // well formed, so SET ROLE is sent and refused
    QTemporaryDir out;
    QString seen;
    testsupport::MessageLog log;

    // The right passwords: a search, the preview with its workbook, and a print.
    plant.connect();
    {
        search::TF_PesquisaGlobal7Report dialog(&plant.connection());
        search::F_PesquisaGlobal7Report = &dialog;
        r20::TF_RRastreabilidadeSinteseDesossaV6 window(nullptr, &plant.connection());
        window.showPreview = [&](const preview::PreviewReport &report) {
            seen += pagesText(report.pages());
            report.exportWorkbook(out.filePath("r20.xlsx"));
        };
        window.choosePrinter = [&](QPrinter &printer, int, QWidget *) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(out.filePath("printed.pdf"));
            return true;
        };
        ASSERT_TRUE(testsupport::showActive(&window));
        QTimer::singleShot(0, &dialog, [&] {
            seen += gridText(*dialog.cxGrid1->model());
            dialog.B_OK->click();
        });
        window.btnOrdemProducao->click();
        search::F_PesquisaGlobal7Report = nullptr;
        window.B_Visualiza->click();
        window.B_Imprime->click();
    }
    seen += testsupport::pdfText(out.filePath("printed.pdf"));
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), out.filePath("r20.xlsx")});
    unzip.waitForFinished(30000);
    seen += QString::fromUtf8(unzip.readAllStandardOutput());
    EXPECT_TRUE(seen.contains(QStringLiteral("PICANHA")));

    // A wrong role password: the connect fails and the window's queries fail after it.
    plant.connection().close();
    plant.connection().setPassword(password); // the connect wiped it
    qputenv("R20_ROLE_PASSWORD", wrongRole.toUtf8());
    EXPECT_THROW(plant.connection().open(), std::exception);
    {
        r20::TF_RRastreabilidadeSinteseDesossaV6 window(nullptr, &plant.connection());
        ASSERT_TRUE(testsupport::showActive(&window));
        window.B_Visualiza->click();
    }
    plant.fixture().exportRolePassword();
    EXPECT_GE(log.boxes.size(), 2); // the line list, then the request
    seen += log.boxes.join(u'\n');
    for (const QString &secret : {password, rolePassword, wrongRole})
        EXPECT_FALSE(seen.contains(secret)) << "a password shows: " << seen.toStdString();
}
