// The R20 window on a small plant: controls and tab order, showing, the date switches, the memo
// labels, the product lookup and the three searches.

#include "plant.h"

#include "reports/r20/window/report_window.h"

#include "controls/num_edit.h"
#include "data/shared_queries.h"
#include "search/instances.h"
#include "search/pesquisa_global7_report.h"
#include "tests/forms/gui_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace testsupport;
using testsupport::MessageLog;

namespace {

// Orders 100, 101 (line 10) and 102 (line 11) programmed on D; order 200 (line 10) programmed
// on the slaughter day S. The server's clock is on D at noon.
class ReportWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        plant_ = new Plant;
        plant_->order(100);
        plant_->order(101);
        plant_->order(102, 11);
        plant_->insert("TULMO_PCP.TABELA_PCP", {{"ID_TABELA_PCP", 200},
                                                {"DESCRICAO", "OP 200"},
                                                {"ORIGEM", "P"},
                                                {"DATA_PROGRAMACAO", kS},
                                                {"ID_LINHA_PRODUCAO", 10}});
        plant_->setServerDay(kD);
        plant_->connect();
    }
    static void TearDownTestSuite() { delete plant_; }

    void SetUp() override
    {
        window_ =
            std::make_unique<r20::TF_RRastreabilidadeSinteseDesossaV6>(nullptr, &plant_->connection());
        // Stands in for a user who marks every row offered: the keys of all rows.
        window_->runSearch = [this](const QString &sql, const db::Params &params,
                                    bool multiple) -> std::optional<QStringList> {
            searches_ << sql;
            searchParams_ = params;
            if (cancelSearch_)
                return std::nullopt;
            db::DataSet rows = plant_->connection().query(sql, params);
            QStringList keys;
            for (int r = 0; r < rows.recordCount(); ++r)
                keys << rows.at(r, multiple ? 1 : 0).toString();
            return keys;
        };
        ASSERT_TRUE(testsupport::showActive(window_.get()));
    }

    r20::TF_RRastreabilidadeSinteseDesossaV6 &w() { return *window_; }
    void leave(QWidget *field)
    {
        field->setFocus();
        w().dblLinhaProducao->setFocus();
    }

    static Plant *plant_;
    std::unique_ptr<r20::TF_RRastreabilidadeSinteseDesossaV6> window_;
    QStringList searches_;
    db::Params searchParams_;
    bool cancelSearch_ = false;
};

Plant *ReportWindowTest::plant_ = nullptr;

QRect geometryOf(QWidget *w)
{
    return w->geometry();
}

} // namespace

TEST_F(ReportWindowTest, ControlsSitWhereTheFormPlacesThem)
{
    struct Case {
        QWidget *control;
        int left, top, width, height;
    }; // 0: not fixed
    const Case cases[] = {
        {w().dblLinhaProducao, 128, 61, 353, 0},    {w().dtDataInicio, 128, 86, 109, 0},
        {w().dtDataFim, 247, 86, 112, 0},           {w().cbFiltrarDataProducao, 361, 89, 15, 17},
        {w().dtDataAbateInicio, 128, 110, 109, 0},  {w().dtDataAbateFim, 247, 110, 112, 0},
        {w().cbFiltrarDataAbate, 361, 112, 15, 17}, {w().cbTraseiro, 128, 138, 0, 0},
        {w().cbPontaAgulha, 200, 138, 0, 0},        {w().cbDianteiro, 308, 139, 0, 0},
        {w().edtOrdemProducao, 128, 164, 81, 55},   {w().edtDestinos, 128, 222, 81, 55},
        {w().edtProduto, 128, 280, 81, 21},         {w().chkTotalizarPorHabilitacao, 128, 312, 0, 0},
        {w().chkAssinaturas, 128, 331, 0, 0},       {w().cbQuebraLoteEUA, 128, 350, 0, 0},
        {w().chkRendimento, 128, 369, 0, 0},        {w().btnOrdemProducao, 212, 164, 21, 21},
        {w().b_pesquisaDestino, 212, 222, 21, 22},  {w().btnProduto, 212, 280, 21, 20},
        {w().lblOrdemProducao, 235, 168, 0, 0},     {w().lblDestinos, 235, 226, 0, 0},
        {w().txtProduto, 235, 284, 254, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        const QRect g = geometryOf(c.control);
        EXPECT_EQ(g.left(), c.left);
        EXPECT_EQ(g.top(), c.top);
        if (c.width) {
            EXPECT_EQ(g.width(), c.width);
        }
        if (c.height) {
            EXPECT_EQ(g.height(), c.height);
        }
    }
    for (QLabel *label :
         {w().Label1, w().Label2, w().lblDataAbate, w().Label4, w().Label3, w().lblDestino, w().Label7})
        EXPECT_EQ(label->geometry().right() + 1, 124) << label->text().toStdString();
    EXPECT_EQ(w().size(), QSize(507, 402));
    EXPECT_FALSE(w().ChkOpsSemSaida->isVisible());
    EXPECT_TRUE(w().ChkOpsSemSaida->isChecked());
    EXPECT_FALSE(w().chkRendimento->isChecked());
    EXPECT_EQ(w().edtProduto->Value(), 0);
}

TEST_F(ReportWindowTest, TabVisitsTheInputsInTheFormsOrder)
{
    const QStringList expected = {"dblLinhaProducao",   "dtDataInicio",
                                  "dtDataFim",          "cbFiltrarDataProducao",
                                  "dtDataAbateInicio",  "dtDataAbateFim",
                                  "cbFiltrarDataAbate", "cbTraseiro",
                                  "cbPontaAgulha",      "cbDianteiro",
                                  "edtOrdemProducao",   "edtDestinos",
                                  "edtProduto",         "chkTotalizarPorHabilitacao",
                                  "chkAssinaturas",     "cbQuebraLoteEUA",
                                  "chkRendimento"};
    w().cbFiltrarDataAbate->click(); // both ranges enabled, so every input takes the focus
    w().dblLinhaProducao->setFocus();
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        QWidget *focus = QApplication::focusWidget();
        while (focus && focus->objectName().isEmpty())
            focus = focus->parentWidget(); // the date edits' inner line edit
        visited << (focus ? focus->objectName() : QString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited, expected);
}

TEST_F(ReportWindowTest, ShowingLoadsLinesClearsKeyOneAndSetsTheDatesFromTheServer)
{
    EXPECT_EQ(w().dblLinhaProducao->currentText(), "<Todas>");
    EXPECT_EQ(w().dblLinhaProducao->itemText(0), "<Todas>");
    EXPECT_EQ(w().dblLinhaProducao->findText("10 - DESOSSA A"), 1);
    EXPECT_EQ(w().dtDataInicio->date(), kD);
    EXPECT_EQ(w().dtDataFim->date(), kD);
    EXPECT_EQ(w().dtDataAbateInicio->date(), kD.addDays(-1));
    EXPECT_EQ(w().dtDataAbateFim->date(), kD.addDays(-1));
    EXPECT_TRUE(w().filters().filterProductionDates);
    EXPECT_FALSE(w().filters().filterSlaughterDates);

    // A second showing resets the line, the dates and key 1 and keeps memos and product.
    w().dblLinhaProducao->setCurrentIndex(1);
    w().dtDataInicio->setDate(kS);
    w().edtOrdemProducao->setPlainText("100");
    w().edtDestinos->setPlainText("UE");
    w().edtProduto->setValue(1001);
    w().cbDianteiro->setChecked(false);
    data::InsereClausulaIn(plant_->connection(), 1, db::Value::int32(100));
    w().hide();
    ASSERT_TRUE(testsupport::showActive(&w()));
    EXPECT_EQ(w().dblLinhaProducao->currentData().toInt(), 0);
    EXPECT_EQ(w().dtDataInicio->date(), kD);
    EXPECT_TRUE(plant_->key(1).isEmpty());
    EXPECT_EQ(w().edtOrdemProducao->toPlainText(), "100");
    EXPECT_EQ(w().edtDestinos->toPlainText(), "UE");
    EXPECT_EQ(w().edtProduto->Value(), 1001);
    EXPECT_FALSE(w().cbDianteiro->isChecked());
}

TEST_F(ReportWindowTest, DateSwitchesEnableTheirRangeColourItAndSetTheirFlag)
{
    struct Case {
        QCheckBox *box;
        QDateEdit *from, *to;
        bool r20::ReportFilters::*flag;
    };
    const Case cases[] = {
        {w().cbFiltrarDataProducao, w().dtDataInicio, w().dtDataFim,
         &r20::ReportFilters::filterProductionDates},
        {w().cbFiltrarDataAbate, w().dtDataAbateInicio, w().dtDataAbateFim,
         &r20::ReportFilters::filterSlaughterDates},
    };
    const QColor buttonFace = QPalette().color(QPalette::Button);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        for (int click = 0; click < 2; ++click) {
            c.box->click();
            const bool on = c.box->isChecked();
            EXPECT_EQ(w().filters().*c.flag, on);
            for (QDateEdit *edit : {c.from, c.to}) {
                EXPECT_EQ(edit->isEnabled(), on);
                EXPECT_EQ(edit->palette().color(QPalette::Base), on ? QColor(Qt::white) : buttonFace);
            }
        }
    }
}

TEST_F(ReportWindowTest, MemoLabelsShowAllOnlyWhileTheMemoIsBlank)
{
    struct Case {
        QPlainTextEdit *memo;
        QLabel *label;
        const char *all;
    };
    for (const Case &c : {Case{w().edtOrdemProducao, w().lblOrdemProducao, "<Todas>"},
                          Case{w().edtDestinos, w().lblDestinos, "<Todos>"}}) {
        for (const char *text : {"  \n\r\n ", "1", " \nx\n", ""}) {
            c.memo->setPlainText(QString::fromLatin1(text));
            leave(c.memo);
            EXPECT_EQ(c.label->text(), QString(text).trimmed().isEmpty() ? c.all : "") << text;
        }
    }
}

TEST_F(ReportWindowTest, F3InAMemoOrTheProductOpensItsSearch)
{
    struct Case {
        QWidget *field;
        const char *columns;
    };
    const Case cases[] = {{w().edtOrdemProducao, "\"Ordem de Produção\""},
                          {w().edtDestinos, "d.sigla \"Destino\""},
                          {w().edtProduto, "p.codigo_produto \"Código\""}};
    cancelSearch_ = true;
    for (const Case &c : cases) {
        for (Qt::KeyboardModifiers mod :
             {Qt::KeyboardModifiers(), Qt::ShiftModifier | Qt::ControlModifier}) {
            searches_.clear();
            c.field->setFocus();
            QTest::keyClick(c.field, Qt::Key_F3, mod);
            ASSERT_EQ(searches_.size(), 1) << c.field->objectName().toStdString();
            EXPECT_TRUE(searches_[0].contains(QString::fromUtf8(c.columns)));
        }
    }
}

TEST_F(ReportWindowTest, OrderSearchAppendsOrdersAndNeverOffersOneTwice)
{
    w().edtOrdemProducao->setPlainText("101");
    w().btnOrdemProducao->click();
    // 101 is in the memo; 200 is programmed on another day; 102 is of line 11 (all lines).
    EXPECT_EQ(w().edtOrdemProducao->toPlainText(), "101\n100\n102");
    EXPECT_EQ(w().lblOrdemProducao->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), w().edtOrdemProducao);

    w().btnOrdemProducao->click(); // everything offered is in the memo now
    EXPECT_EQ(w().edtOrdemProducao->toPlainText(), "101\n100\n102");
    EXPECT_EQ(plant_->key(1), QStringList({"101", "100", "102"}));

    // One line, and a cleared memo: the line restricts the offer, the label comes back.
    w().edtOrdemProducao->clear();
    w().dblLinhaProducao->setCurrentIndex(w().dblLinhaProducao->findData(11));
    w().btnOrdemProducao->click();
    EXPECT_EQ(w().edtOrdemProducao->toPlainText(), "102");
    w().edtOrdemProducao->clear();
    leave(w().edtOrdemProducao);
    EXPECT_EQ(w().lblOrdemProducao->text(), "<Todas>");
}

TEST_F(ReportWindowTest, OrderSearchFallsBackToTheSlaughterRangeWithTheProductionRangeOff)
{
    w().cbFiltrarDataProducao->click(); // off; the slaughter range is off too
    w().dtDataAbateInicio->setDate(kS);
    w().dtDataAbateFim->setDate(kS);
    w().btnOrdemProducao->click();
    EXPECT_EQ(w().edtOrdemProducao->toPlainText(), "200");
    // The days are bound, the last one to its last second; the text holds no value.
    EXPECT_FALSE(searches_.last().contains("2024"));
    ASSERT_NE(searchParams_.find(u"data_programacao_inicial"), nullptr);
    EXPECT_EQ(searchParams_.find(u"data_programacao_inicial")->toDateTime().toIso(),
              "2024-05-01 00:00:00");
    EXPECT_EQ(searchParams_.find(u"data_programacao_final")->toDateTime().toIso(),
              "2024-05-01 23:59:59");
}

TEST_F(ReportWindowTest, OrderSearchStopsAtAnOrderLineThatIsNoNumber)
{
    MessageLog log;
    w().edtOrdemProducao->setPlainText("100\nabc\n101");
    w().btnOrdemProducao->click();
    EXPECT_TRUE(searches_.isEmpty());
    ASSERT_EQ(log.boxes.size(), 1);
    EXPECT_TRUE(log.boxes[0].contains("abc"));
    EXPECT_EQ(plant_->key(1), QStringList({"100"}));
}

TEST_F(ReportWindowTest, DestinationSearchOffersWhatTheMemoDoesNotHold)
{
    w().edtDestinos->setPlainText(" UE ");
    w().b_pesquisaDestino->click();
    EXPECT_EQ(w().edtDestinos->toPlainText(), " UE \nCN");
    w().b_pesquisaDestino->click(); // nothing left to offer
    EXPECT_EQ(w().edtDestinos->toPlainText(), " UE \nCN");

    // A destination removed by hand is offered again.
    w().edtDestinos->setPlainText("CN");
    w().b_pesquisaDestino->click();
    EXPECT_EQ(w().edtDestinos->toPlainText(), "CN\nUE");
    EXPECT_EQ(plant_->key(3), QStringList({"CN", "UE"}));
    EXPECT_EQ(w().lblDestinos->text(), "");
}

TEST_F(ReportWindowTest, CancelledSearchesChangeNothingButTheirFirstSteps)
{
    cancelSearch_ = true;
    w().edtOrdemProducao->setPlainText("100");
    w().edtDestinos->setPlainText("UE");
    w().btnOrdemProducao->click();
    w().b_pesquisaDestino->click();
    w().btnProduto->click();
    EXPECT_EQ(searches_.size(), 3);
    EXPECT_EQ(w().edtOrdemProducao->toPlainText(), "100");
    EXPECT_EQ(w().edtDestinos->toPlainText(), "UE");
    EXPECT_EQ(plant_->key(1), QStringList({"100"}));
    EXPECT_EQ(w().edtProduto->Value(), 0);
}

TEST_F(ReportWindowTest, ProductLookupShowsTheDescriptionOrSaysItIsUnknown)
{
    MessageLog log;
    struct Case {
        double value;
        const char *shown;
        bool message;
    };
    const Case cases[] = {{1001, "PICANHA", false},
                          {0, "<Todos>", false},
                          {-5, "<Todos>", false},
                          {1002, "ACEM", false},
                          {9999, "ACEM", true}};
    for (const Case &c : cases) {
        log.boxes.clear();
        w().edtProduto->setValue(c.value);
        leave(w().edtProduto);
        EXPECT_EQ(w().txtProduto->text(), c.shown) << c.value;
        EXPECT_EQ(log.boxes.size(), c.message ? 1 : 0) << c.value;
        EXPECT_EQ(QApplication::focusWidget() == w().edtProduto, c.message) << c.value;
    }
    EXPECT_EQ(log.boxes.value(0),
              QString::fromUtf8("error: ATENÇÃO! Produto não localizado. Por favor verifique."));
}

// As a user corrects an unknown code: the focus stayed in the field, the code is typed again and
// Tab leaves the field with the new description.
TEST_F(ReportWindowTest, AnUnknownProductCanBeCorrectedByTyping)
{
    MessageLog log;
    w().edtProduto->setFocus();
    QTest::keyClicks(w().edtProduto, "9999");
    QTest::keyClick(w().edtProduto, Qt::Key_Tab);
    ASSERT_EQ(log.boxes.size(), 1);
    ASSERT_EQ(QApplication::focusWidget(), w().edtProduto);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(w().edtProduto, Qt::Key_Backspace);
    QTest::keyClicks(w().edtProduto, "1001");
    QTest::keyClick(w().edtProduto, Qt::Key_Tab);
    EXPECT_EQ(w().txtProduto->text(), "PICANHA");
    EXPECT_EQ(QApplication::focusWidget(), w().chkTotalizarPorHabilitacao);
    EXPECT_EQ(log.boxes.size(), 1);
}

TEST_F(ReportWindowTest, ProductSearchTakesTheChosenCodeAndLooksItUp)
{
    w().btnProduto->click(); // the stand-in picks the first row: the lowest code
    EXPECT_EQ(w().edtProduto->Value(), 1001);
    EXPECT_EQ(w().txtProduto->text(), "PICANHA");
    EXPECT_TRUE(searches_.last().contains("order by p.codigo_produto"));
}

// The module's own search dialog: every order offered is marked and confirmed.
TEST_F(ReportWindowTest, OrderSearchThroughTheModulesDialog)
{
    search::TF_PesquisaGlobal7Report dialog(&plant_->connection());
    search::F_PesquisaGlobal7Report = &dialog;
    window_ =
        std::make_unique<r20::TF_RRastreabilidadeSinteseDesossaV6>(nullptr, &plant_->connection());
    ASSERT_TRUE(testsupport::showActive(window_.get()));
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.b_SelecionarTodos->click();
        dialog.B_OK->click();
    });
    w().edtOrdemProducao->setPlainText("100");
    w().btnOrdemProducao->click();
    search::F_PesquisaGlobal7Report = nullptr;
    EXPECT_EQ(w().edtOrdemProducao->toPlainText(), "100\n101\n102");
    EXPECT_EQ(w().lblOrdemProducao->text(), "");
}

// Each window is drawn with the palettes the first one was: no style pixmaps added per window.
TEST_F(ReportWindowTest, ASecondWindowPaintsWithTheFirstWindowsPalettes)
{
    for (bool rangesOn : {true, false}) {
        SCOPED_TRACE(rangesOn ? "date ranges on" : "slaughter range switched off");
        const QSet<qint64> first = paletteKeys(window_.get());
        window_ =
            std::make_unique<r20::TF_RRastreabilidadeSinteseDesossaV6>(nullptr, &plant_->connection());
        ASSERT_TRUE(testsupport::showActive(window_.get()));
        if (!rangesOn)
            w().cbFiltrarDataAbate->click();
        EXPECT_EQ(withNewPalettes(window_.get(), first), QStringList());
    }
}
