// The R20 window on a small plant: controls and tab order, showing, the date switches, the memo
// labels, the product lookup and the three searches.

#include "plant.h"

#include "reports/r20/window/report_window.h"
#include "tests/r20_window/form_controls.h"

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

#include <algorithm>
#include <vector>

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
    testsupport::FormControls form() const { return testsupport::FormControls(*window_); }
    void leave(QWidget *field)
    {
        field->setFocus();
        form().dblLinhaProducao->setFocus();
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

// The baseline of the text in `area` of `image`: the lowest row whose ink covers at least a
// quarter of the fullest row's (descenders, frames' corners and antialiasing cover less).
int baselineIn(const QImage &image, const QRect &area)
{
    std::vector<int> ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int n = 0;
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 100;
        ink.push_back(n);
    }
    const int full = *std::max_element(ink.begin(), ink.end());
    for (int i = int(ink.size()) - 1; i >= 0; --i)
        if (full > 0 && ink[std::size_t(i)] * 4 >= full)
            return area.top() + i;
    return -1;
}

} // namespace

TEST_F(ReportWindowTest, ControlsSitWhereTheFormPlacesThem)
{
    struct Case {
        QWidget *control;
        int left, top, width, height;
    }; // 0: not fixed
    const Case cases[] = {
        {form().dblLinhaProducao, 128, 61, 353, 0},
        {form().dtDataInicio, 128, 86, 109, 0},
        {form().dtDataFim, 247, 86, 112, 0},
        {form().cbFiltrarDataProducao, 361, 89, 15, 17},
        {form().dtDataAbateInicio, 128, 110, 109, 0},
        {form().dtDataAbateFim, 247, 110, 112, 0},
        {form().cbFiltrarDataAbate, 361, 112, 15, 17},
        {form().cbTraseiro, 128, 138, 0, 0},
        {form().cbPontaAgulha, 200, 138, 0, 0},
        {form().cbDianteiro, 308, 139, 0, 0},
        {form().edtOrdemProducao, 128, 164, 81, 55},
        {form().edtDestinos, 128, 222, 81, 55},
        {form().edtProduto, 128, 280, 81, 21},
        {form().chkTotalizarPorHabilitacao, 128, 312, 0, 0},
        {form().chkAssinaturas, 128, 331, 0, 0},
        {form().cbQuebraLoteEUA, 128, 350, 0, 0},
        {form().chkRendimento, 128, 369, 0, 0},
        {form().btnOrdemProducao, 212, 164, 21, 21},
        {form().b_pesquisaDestino, 212, 222, 21, 22},
        {form().btnProduto, 212, 280, 21, 20},
        {form().lblOrdemProducao, 235, 168, 0, 0},
        {form().lblDestinos, 235, 226, 0, 0},
        {form().txtProduto, 235, 284, 254, 0},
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
    for (const char *name :
         {"Label1", "Label2", "lblDataAbate", "Label4", "Label3", "lblDestino", "Label7"}) {
        const QLabel *label = child<QLabel>(w(), name);
        EXPECT_EQ(label->geometry().right() + 1, 124) << label->text().toStdString();
    }
    EXPECT_EQ(w().size(), QSize(507, 402));
    EXPECT_FALSE(form().ChkOpsSemSaida->isVisible());
    EXPECT_TRUE(form().ChkOpsSemSaida->isChecked());
    EXPECT_FALSE(form().chkRendimento->isChecked());
    EXPECT_EQ(form().edtProduto->Value(), 0);
}

// Every caption's text stands on its control's baseline, as the row of check boxes does.
TEST_F(ReportWindowTest, CaptionsStandLevelWithTheirControlsText)
{
    form().cbFiltrarDataAbate->click(); // its dates drawn enabled, in black
    form().edtOrdemProducao->setPlainText("5285");
    form().edtDestinos->setPlainText("EUA");
    const QImage image = w().grab().toImage();
    // Where each control's text stands: `from` pixels in, `width` wide, clear of frames, buttons,
    // arrows and scroll bars; in the list box the "T" of "<Todas>", whose stem ends on the line
    // (the list box sets its text half a pixel lower, and its round letters show it).
    const auto textOf = [](QWidget *control, int from, int width) {
        const QRect g = control->geometry();
        return QRect(g.left() + from, g.top() + 3, width, std::min(g.height(), 21) - 6);
    };
    const struct {
        QLabel *label;
        QWidget *control;
        int from, width;
    } cases[] = {
        {child<QLabel>(w(), "Label1"), form().dblLinhaProducao, 6, 6},
        {child<QLabel>(w(), "Label2"), form().dtDataInicio, 3, 50},
        {child<QLabel>(w(), "lblDataAbate"), form().dtDataAbateInicio, 3, 50},
        {child<QLabel>(w(), "Label4"), form().cbTraseiro, 18, 40},
        {child<QLabel>(w(), "Label3"), form().edtOrdemProducao, 3, 40},
        {child<QLabel>(w(), "lblDestino"), form().edtDestinos, 3, 40},
        {child<QLabel>(w(), "Label7"), form().edtProduto, 60, 18},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label->text().toStdString());
        const int control = baselineIn(image, textOf(c.control, c.from, c.width));
        ASSERT_GT(control, 0);
        EXPECT_EQ(baselineIn(image, c.label->geometry()), control);
    }
    // The check boxes of one row share a baseline ("Dianteiro" stands a pixel lower by design).
    EXPECT_EQ(baselineIn(image, textOf(form().cbPontaAgulha, 18, 40)),
              baselineIn(image, textOf(form().cbTraseiro, 18, 40)));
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
    form().cbFiltrarDataAbate->click(); // both ranges enabled, so every input takes the focus
    form().dblLinhaProducao->setFocus();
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
    EXPECT_EQ(form().dblLinhaProducao->currentText(), "<Todas>");
    EXPECT_EQ(form().dblLinhaProducao->itemText(0), "<Todas>");
    EXPECT_EQ(form().dblLinhaProducao->findText("10 - DESOSSA A"), 1);
    EXPECT_EQ(form().dtDataInicio->date(), kD);
    EXPECT_EQ(form().dtDataFim->date(), kD);
    EXPECT_EQ(form().dtDataAbateInicio->date(), kD.addDays(-1));
    EXPECT_EQ(form().dtDataAbateFim->date(), kD.addDays(-1));
    EXPECT_TRUE(w().filters().filterProductionDates);
    EXPECT_FALSE(w().filters().filterSlaughterDates);

    // A second showing resets the line, the dates and key 1 and keeps memos and product.
    form().dblLinhaProducao->setCurrentIndex(1);
    form().dtDataInicio->setDate(kS);
    form().edtOrdemProducao->setPlainText("100");
    form().edtDestinos->setPlainText("UE");
    form().edtProduto->setValue(1001);
    form().cbDianteiro->setChecked(false);
    data::InsereClausulaIn(plant_->connection(), 1, db::Value::int32(100));
    w().hide();
    ASSERT_TRUE(testsupport::showActive(&w()));
    EXPECT_EQ(form().dblLinhaProducao->currentData().toInt(), 0);
    EXPECT_EQ(form().dtDataInicio->date(), kD);
    EXPECT_TRUE(plant_->key(1).isEmpty());
    EXPECT_EQ(form().edtOrdemProducao->toPlainText(), "100");
    EXPECT_EQ(form().edtDestinos->toPlainText(), "UE");
    EXPECT_EQ(form().edtProduto->Value(), 1001);
    EXPECT_FALSE(form().cbDianteiro->isChecked());
}

TEST_F(ReportWindowTest, DateSwitchesEnableTheirRangeColourItAndSetTheirFlag)
{
    struct Case {
        QCheckBox *box;
        QDateEdit *from, *to;
        bool r20::ReportFilters::*flag;
    };
    const Case cases[] = {
        {form().cbFiltrarDataProducao, form().dtDataInicio, form().dtDataFim,
         &r20::ReportFilters::filterProductionDates},
        {form().cbFiltrarDataAbate, form().dtDataAbateInicio, form().dtDataAbateFim,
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
    for (const Case &c : {Case{form().edtOrdemProducao, form().lblOrdemProducao, "<Todas>"},
                          Case{form().edtDestinos, form().lblDestinos, "<Todos>"}}) {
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
    const Case cases[] = {{form().edtOrdemProducao, "\"Ordem de Produção\""},
                          {form().edtDestinos, "d.sigla \"Destino\""},
                          {form().edtProduto, "p.codigo_produto \"Código\""}};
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
    form().edtOrdemProducao->setPlainText("101");
    form().btnOrdemProducao->click();
    // 101 is in the memo; 200 is programmed on another day; 102 is of line 11 (all lines).
    EXPECT_EQ(form().edtOrdemProducao->toPlainText(), "101\n100\n102");
    EXPECT_EQ(form().lblOrdemProducao->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), form().edtOrdemProducao);

    form().btnOrdemProducao->click(); // everything offered is in the memo now
    EXPECT_EQ(form().edtOrdemProducao->toPlainText(), "101\n100\n102");
    EXPECT_EQ(plant_->key(1), QStringList({"101", "100", "102"}));

    // One line, and a cleared memo: the line restricts the offer, the label comes back.
    form().edtOrdemProducao->clear();
    form().dblLinhaProducao->setCurrentIndex(form().dblLinhaProducao->findData(11));
    form().btnOrdemProducao->click();
    EXPECT_EQ(form().edtOrdemProducao->toPlainText(), "102");
    form().edtOrdemProducao->clear();
    leave(form().edtOrdemProducao);
    EXPECT_EQ(form().lblOrdemProducao->text(), "<Todas>");
}

TEST_F(ReportWindowTest, OrderSearchFallsBackToTheSlaughterRangeWithTheProductionRangeOff)
{
    form().cbFiltrarDataProducao->click(); // off; the slaughter range is off too
    form().dtDataAbateInicio->setDate(kS);
    form().dtDataAbateFim->setDate(kS);
    form().btnOrdemProducao->click();
    EXPECT_EQ(form().edtOrdemProducao->toPlainText(), "200");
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
    form().edtOrdemProducao->setPlainText("100\nabc\n101");
    form().btnOrdemProducao->click();
    EXPECT_TRUE(searches_.isEmpty());
    ASSERT_EQ(log.boxes.size(), 1);
    EXPECT_TRUE(log.boxes[0].contains("abc"));
    EXPECT_EQ(plant_->key(1), QStringList({"100"}));
}

TEST_F(ReportWindowTest, DestinationSearchOffersWhatTheMemoDoesNotHold)
{
    form().edtDestinos->setPlainText(" UE ");
    form().b_pesquisaDestino->click();
    EXPECT_EQ(form().edtDestinos->toPlainText(), " UE \nCN");
    form().b_pesquisaDestino->click(); // nothing left to offer
    EXPECT_EQ(form().edtDestinos->toPlainText(), " UE \nCN");

    // A destination removed by hand is offered again.
    form().edtDestinos->setPlainText("CN");
    form().b_pesquisaDestino->click();
    EXPECT_EQ(form().edtDestinos->toPlainText(), "CN\nUE");
    EXPECT_EQ(plant_->key(3), QStringList({"CN", "UE"}));
    EXPECT_EQ(form().lblDestinos->text(), "");
}

TEST_F(ReportWindowTest, CancelledSearchesChangeNothingButTheirFirstSteps)
{
    cancelSearch_ = true;
    form().edtOrdemProducao->setPlainText("100");
    form().edtDestinos->setPlainText("UE");
    form().btnOrdemProducao->click();
    form().b_pesquisaDestino->click();
    form().btnProduto->click();
    EXPECT_EQ(searches_.size(), 3);
    EXPECT_EQ(form().edtOrdemProducao->toPlainText(), "100");
    EXPECT_EQ(form().edtDestinos->toPlainText(), "UE");
    EXPECT_EQ(plant_->key(1), QStringList({"100"}));
    EXPECT_EQ(form().edtProduto->Value(), 0);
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
        form().edtProduto->setValue(c.value);
        leave(form().edtProduto);
        EXPECT_EQ(form().txtProduto->text(), c.shown) << c.value;
        EXPECT_EQ(log.boxes.size(), c.message ? 1 : 0) << c.value;
        EXPECT_EQ(QApplication::focusWidget() == form().edtProduto, c.message) << c.value;
    }
    EXPECT_EQ(log.boxes.value(0),
              QString::fromUtf8("error: ATENÇÃO! Produto não localizado. Por favor verifique."));
}

// As a user corrects an unknown code: the focus stayed in the field, the code is typed again and
// Tab leaves the field with the new description.
TEST_F(ReportWindowTest, AnUnknownProductCanBeCorrectedByTyping)
{
    MessageLog log;
    form().edtProduto->setFocus();
    QTest::keyClicks(form().edtProduto, "9999");
    QTest::keyClick(form().edtProduto, Qt::Key_Tab);
    ASSERT_EQ(log.boxes.size(), 1);
    ASSERT_EQ(QApplication::focusWidget(), form().edtProduto);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(form().edtProduto, Qt::Key_Backspace);
    QTest::keyClicks(form().edtProduto, "1001");
    QTest::keyClick(form().edtProduto, Qt::Key_Tab);
    EXPECT_EQ(form().txtProduto->text(), "PICANHA");
    EXPECT_EQ(QApplication::focusWidget(), form().chkTotalizarPorHabilitacao);
    EXPECT_EQ(log.boxes.size(), 1);
}

TEST_F(ReportWindowTest, ProductSearchTakesTheChosenCodeAndLooksItUp)
{
    form().btnProduto->click(); // the stand-in picks the first row: the lowest code
    EXPECT_EQ(form().edtProduto->Value(), 1001);
    EXPECT_EQ(form().txtProduto->text(), "PICANHA");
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
        child<QToolButton>(dialog, "b_SelecionarTodos")->click();
        child<QToolButton>(dialog, "B_OK")->click();
    });
    form().edtOrdemProducao->setPlainText("100");
    form().btnOrdemProducao->click();
    search::F_PesquisaGlobal7Report = nullptr;
    EXPECT_EQ(form().edtOrdemProducao->toPlainText(), "100\n101\n102");
    EXPECT_EQ(form().lblOrdemProducao->text(), "");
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
            form().cbFiltrarDataAbate->click();
        EXPECT_EQ(withNewPalettes(window_.get(), first), QStringList());
    }
}
