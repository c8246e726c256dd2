// Cancel at every stage of a report: the request's statement stopped in the database (Cancel
// or closing the window), the printer dialog, and the preview's print, PDF and workbook
// dialogs. Each time nothing is reported, no file is left or replaced, and the window's next
// request works.

#include "plant.h"

#include "reports/r20/window/report_window.h"

#include "db/sqlite/database_folder.h"
#include "db/sqlite/sqlite_handle.h"
#include "preview/preview_window.h"
#include "tests/forms/gui_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace {

// TULMO_PEC.PARAMETROS, which the request reads right after it writes key 1, made a view that
// counts to 300 million first: the statement runs for a minute unless it is interrupted.
class SlowParameters {
public:
    explicit SlowParameters(const QString &folder)
        : file_(db::sqlite::schemaFilePath(folder, QStringLiteral("TULMO_PEC")))
    {
        db::sqlite::Database(file_).exec(QStringLiteral(
            "ALTER TABLE PARAMETROS RENAME TO PARAMETROS_AGORA;"
            "CREATE VIEW PARAMETROS AS SELECT P.* FROM PARAMETROS_AGORA P WHERE (WITH RECURSIVE "
            "N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 300000000) "
            "SELECT COUNT(*) FROM N) > 0;"));
    }
    ~SlowParameters()
    {
        db::sqlite::Database(file_).exec(
            QStringLiteral("DROP VIEW PARAMETROS; ALTER TABLE PARAMETROS_AGORA RENAME TO PARAMETROS;"));
    }

private:
    QString file_;
};

class ReportWindowCancelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        plant_ = new Plant;
        plant_->twoOrdersWithOutputs();
        plant_->setServerDay(kD);
        plant_->connect();
    }
    static void TearDownTestSuite() { delete plant_; }

    void SetUp() override
    {
        ASSERT_TRUE(out_.isValid());
        window_ =
            std::make_unique<r20::TF_RRastreabilidadeSinteseDesossaV6>(nullptr, &plant_->connection());
        window_->showPreview = [this](preview::PreviewReport report) {
            ++previews_;
            if (inPreview_) {
                preview::TCF_Preview7 preview;
                int asked = 0; // the dialog was really put to the user, and cancelled
                preview.ChoosePrinter = [&](QPrinter &, int) { return ++asked, false; };
                preview.ChooseSaveFile = [&](const QString &) { return ++asked, QString(); };
                QTimer poll; // the commands wait for the last page to be laid out
                QObject::connect(&poll, &QTimer::timeout, &preview, [&] {
                    if (!preview.B_SalvaPdf->isEnabled())
                        return;
                    poll.stop();
                    inPreview_(preview);
                    preview.close();
                });
                poll.start(10);
                preview.Execute(std::move(report));
                EXPECT_EQ(asked, 1);
            }
        };
        window_->choosePrinter = [](QPrinter &, int, QWidget *) { return false; };
        ASSERT_TRUE(showActive(window_.get()));
        QFile earlier(out_.filePath(QStringLiteral("R20.pdf")));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }

    // The output folder holds only the earlier file, as it was.
    void expectOnlyTheEarlierFile()
    {
        EXPECT_EQ(QDir(out_.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("R20.pdf")});
        QFile earlier(out_.filePath(QStringLiteral("R20.pdf")));
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
    }

    r20::TF_RRastreabilidadeSinteseDesossaV6 &w() { return *window_; }

    static Plant *plant_;
    QTemporaryDir out_;
    std::unique_ptr<r20::TF_RRastreabilidadeSinteseDesossaV6> window_;
    int previews_ = 0;
    std::function<void(preview::TCF_Preview7 &)> inPreview_; // what the user does in the preview
};

Plant *ReportWindowCancelTest::plant_ = nullptr;

} // namespace

// Cancel in the progress dialog, or the window closed, while a statement runs: the statement
// stops within half a second, silently; key 1 (written before it) holds this request's orders,
// key 3 (after it) the previous request's destinations; the next request works.
TEST_F(ReportWindowCancelTest, CancelOrClosingStopsTheRunningStatement)
{
    const struct {
        const char *how;
        std::function<void(r20::TF_RRastreabilidadeSinteseDesossaV6 &)> cancel;
    } cases[] = {
        {"Cancelar",
         [](auto &window) {
             window.template findChild<QProgressDialog *>()
                 ->template findChild<QPushButton *>()
                 ->click();
         }},
        {"closing the window", [](auto &window) { window.close(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        MessageLog log;
        w().edtOrdemProducao->setPlainText(QStringLiteral("100"));
        w().edtDestinos->setPlainText(QStringLiteral("UE"));
        w().B_Visualiza->click();
        ASSERT_EQ(previews_, 1);

        w().edtOrdemProducao->setPlainText(QStringLiteral("101"));
        w().edtDestinos->setPlainText(QStringLiteral("MI"));
        QElapsedTimer sinceCancel;
        {
            const SlowParameters slow(plant_->fixture().folder());
            QTimer::singleShot(700, &w(), [&] { // once the dialog shows
                sinceCancel.start();
                c.cancel(w());
            });
            w().B_Visualiza->click();
            EXPECT_LT(sinceCancel.elapsed(), 500);
        }
        EXPECT_EQ(previews_, 1);
        EXPECT_TRUE(log.boxes.isEmpty()) << log.boxes.join(u'\n').toStdString();
        EXPECT_EQ(plant_->key(1), QStringList{QStringLiteral("101")});
        EXPECT_EQ(plant_->key(3), QStringList{QStringLiteral("UE")});
        EXPECT_EQ(plant_->connection().openStatements(), 0);

        QCoreApplication::processEvents(); // the close asked for during the request
        if (!w().isVisible()) {
            ASSERT_TRUE(showActive(window_.get()));
        }
        w().B_Visualiza->click();
        EXPECT_EQ(previews_, 2);
        EXPECT_EQ(plant_->key(3), QStringList{QStringLiteral("MI")});
        EXPECT_TRUE(log.boxes.isEmpty());
        previews_ = 0;
    }
}

// The later stages: the printer dialog, and in the preview its print, PDF and workbook
// dialogs, each cancelled. No file appears, the earlier one stays, nothing is reported.
TEST_F(ReportWindowCancelTest, CancelledDialogsLeaveNoFileAndNoMessage)
{
    const struct {
        const char *stage;
        QToolButton *r20::TF_RRastreabilidadeSinteseDesossaV6::*command;
        std::function<void(preview::TCF_Preview7 &)> inPreview;
    } cases[] = {
        {"printer dialog", &r20::TF_RRastreabilidadeSinteseDesossaV6::B_Imprime, nullptr},
        {"preview: print", &r20::TF_RRastreabilidadeSinteseDesossaV6::B_Visualiza,
         [](preview::TCF_Preview7 &p) { p.B_Imprime->click(); }},
        {"preview: Salvar PDF", &r20::TF_RRastreabilidadeSinteseDesossaV6::B_Visualiza,
         [](preview::TCF_Preview7 &p) { p.B_SalvaPdf->click(); }},
        {"preview: Exportar Excel", &r20::TF_RRastreabilidadeSinteseDesossaV6::B_Visualiza,
         [](preview::TCF_Preview7 &p) { p.B_ExportaExcel->click(); }},
    };
    const QString current = QDir::currentPath();
    QDir::setCurrent(out_.path()); // where a file without a folder would go
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stage);
        MessageLog log;
        inPreview_ = c.inPreview;
        (w().*c.command)->click();
        EXPECT_TRUE(log.boxes.isEmpty()) << log.boxes.join(u'\n').toStdString();
        expectOnlyTheEarlierFile();
        EXPECT_FALSE(w().commandRunning());
    }
    QDir::setCurrent(current);
    inPreview_ = nullptr;
    const int before = previews_;
    w().B_Visualiza->click();
    EXPECT_EQ(previews_, before + 1);
}
