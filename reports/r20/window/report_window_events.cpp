// The R20 window's events: showing, the date switches, the memos and their status labels, the
// product lookup and the three searches.

#include "reports/r20/window/report_window.h"

#include "forms/colours.h"
#include "reports/r20/request/filter_key.h"
#include "reports/r20/output/report_context.h"
#include "reports/r20/request/report_request.h"
#include "reports/r20/request/request_keys.h"
#include "reports/r20/request/search_statements.h"

#include "controls/num_edit.h"
#include "data/shared_queries.h"
#include "errors/catalogue.h"
#include "forms/abort.h"
#include "forms/focus.h"
#include "forms/handlers.h"
#include "forms/messages.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include <functional>
#include <vector>

namespace r20 {

namespace {

// F3, with or without Shift, Ctrl or Alt, clicks the field's search button.
void clickOnF3(QWidget *field, QToolButton *button)
{
    forms::onKeyDown(field, [button](QKeyEvent *event) {
        if (event->key() != Qt::Key_F3)
            return false;
        button->click();
        return true;
    });
}

// A search button's click opens a modal dialog: the button never sees the mouse leave and stays
// drawn raised under a pointer that has long moved on. Once the dialog is closed it is told so.
void redrawReleased(QToolButton *button)
{
    button->setDown(false);
    if (!button->rect().contains(button->mapFromGlobal(QCursor::pos()))) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
    }
    button->update();
}

// Clicks of a search button run `handler` behind the window's guard, then redraw the button.
void onSearchClicked(QWidget *window, QToolButton *button, std::function<void()> handler)
{
    QObject::connect(button, &QToolButton::clicked, window,
                     [button, run = forms::guarded(std::move(handler))] {
                         run();
                         redrawReleased(button);
                     });
}

void setEnabledRange(QDateEdit *from, QDateEdit *to, bool on)
{
    // White when the range applies, the button face when it is switched off.
    const QColor background = on ? QColor(Qt::white) : QPalette().color(QPalette::Button);
    for (QDateEdit *edit : {from, to}) {
        edit->setEnabled(on);
        forms::setOwnColour(edit, QPalette::Base, background);
    }
}

} // namespace

void TF_RRastreabilidadeSinteseDesossaV6::bindEvents()
{
    connect(cbFiltrarDataProducao, &QCheckBox::clicked, this,
            forms::guarded([this] { HabilitaDataProducao(cbFiltrarDataProducao->isChecked()); }));
    connect(cbFiltrarDataAbate, &QCheckBox::clicked, this,
            forms::guarded([this] { HabilitaDataAbate(cbFiltrarDataAbate->isChecked()); }));
    forms::onExit(edtOrdemProducao, [this] { edtOrdemProducaoExit(); });
    forms::onExit(edtDestinos, [this] { edtDestinosExit(); });
    edtProduto->OnExit = [this] { edtProdutoExit(); };
    clickOnF3(edtOrdemProducao, btnOrdemProducao);
    clickOnF3(edtDestinos, b_pesquisaDestino);
    clickOnF3(edtProduto, btnProduto);
    onSearchClicked(this, btnOrdemProducao, [this] { btnOrdemProducaoClick(); });
    onSearchClicked(this, b_pesquisaDestino, [this] { b_pesquisaDestinoClick(); });
    onSearchClicked(this, btnProduto, [this] { btnProdutoClick(); });
}

// Every showing: a fresh line list, key 1 cleared, "<Todas>", the dates from the server's clock
// (read once, so the four dates cannot straddle midnight) and both switches applied.
void TF_RRastreabilidadeSinteseDesossaV6::FormShow()
{
    cds_LinhaProducao = loadProductionLines(connection_);
    dblLinhaProducao->clear();
    const int id = cds_LinhaProducao.fieldIndex(u"ID_LINHA_PRODUCAO");
    const int text = cds_LinhaProducao.fieldIndex(u"DESCRICAO");
    for (int r = 0; r < cds_LinhaProducao.recordCount(); ++r)
        dblLinhaProducao->addItem(cds_LinhaProducao.at(r, text).toString(),
                                  int(cds_LinhaProducao.at(r, id).toInt64()));
    data::LimpaClausulaIn(connection_, keyNumber(FilterKey::Orders));
    dblLinhaProducao->setCurrentIndex(dblLinhaProducao->findData(0));

    const QDate today = data::DataHoraServidor(connection_).date();
    dtDataInicio->setDate(today);
    dtDataFim->setDate(today);
    dtDataAbateInicio->setDate(today.addDays(-1));
    dtDataAbateFim->setDate(today.addDays(-1));
    HabilitaDataAbate(cbFiltrarDataAbate->isChecked());
    HabilitaDataProducao(cbFiltrarDataProducao->isChecked());
}

void TF_RRastreabilidadeSinteseDesossaV6::HabilitaDataProducao(bool on)
{
    setEnabledRange(dtDataInicio, dtDataFim, on);
}

void TF_RRastreabilidadeSinteseDesossaV6::HabilitaDataAbate(bool on)
{
    setEnabledRange(dtDataAbateInicio, dtDataAbateFim, on);
}

void TF_RRastreabilidadeSinteseDesossaV6::edtOrdemProducaoExit()
{
    lblOrdemProducao->setText(ordersHint(edtOrdemProducao->toPlainText()));
    lblOrdemProducao->adjustSize();
}

void TF_RRastreabilidadeSinteseDesossaV6::edtDestinosExit()
{
    lblDestinos->setText(destinationsHint(edtDestinos->toPlainText()));
    lblDestinos->adjustSize();
}

// An unknown product is reported and ends the action: the focus stays in the field, the
// description keeps its text, and a toolbar command that took the focus away does not run.
void TF_RRastreabilidadeSinteseDesossaV6::edtProdutoExit()
{
    const double product = edtProduto->Value();
    productNotFound_ = false;
    if (product <= 0) {
        txtProduto->setText(QString::fromUtf16(kAllItems));
        return;
    }
    const std::optional<QString> description = productDescription(connection_, product);
    if (!description) {
        productNotFound_ = true;
        forms::showError(errors::text(errors::Message::ProductNotFound));
        forms::abortSilently();
    }
    txtProduto->setText(*description);
}

void TF_RRastreabilidadeSinteseDesossaV6::InsereOrdemProducao()
{
    r20::InsereOrdemProducao(connection_, edtOrdemProducao->toPlainText());
}

void TF_RRastreabilidadeSinteseDesossaV6::appendLines(QPlainTextEdit *memo, const QStringList &lines)
{
    for (const QString &line : lines)
        memo->appendPlainText(line);
}

// Orders of the production range (or, with it switched off, of the slaughter range) and the
// chosen line that are not in the memo yet.
void TF_RRastreabilidadeSinteseDesossaV6::btnOrdemProducaoClick()
{
    InsereOrdemProducao();
    edtOrdemProducao->setFocus();
    const bool production = cbFiltrarDataProducao->isChecked();
    const SearchStatement search =
        orderSearchStatement(production ? dtDataInicio->date() : dtDataAbateInicio->date(),
                             production ? dtDataFim->date() : dtDataAbateFim->date(), filters().line);
    const std::optional<QStringList> orders = runSearch(search.sql, search.params, true);
    if (!orders)
        return;
    appendLines(edtOrdemProducao, *orders);
    edtOrdemProducao->setFocus();
    edtOrdemProducaoExit();
}

// Key 3 is rebuilt from the memo first, so a destination removed by hand is offered again.
void TF_RRastreabilidadeSinteseDesossaV6::b_pesquisaDestinoClick()
{
    writeDestinations(connection_, edtDestinos->toPlainText());
    const std::optional<QStringList> destinations = runSearch(destinationSearchStatement(), {}, true);
    if (!destinations)
        return;
    for (const QString &destination : *destinations) {
        edtDestinos->appendPlainText(destination);
        data::InsereClausulaIn(connection_, keyNumber(FilterKey::Destinations),
                               db::Value::text(destination));
    }
    edtDestinos->setFocus();
    edtDestinosExit();
}

void TF_RRastreabilidadeSinteseDesossaV6::btnProdutoClick()
{
    edtProduto->setFocus();
    const std::optional<QStringList> chosen = runSearch(productSearchStatement(), {}, false);
    if (!chosen || chosen->isEmpty() || chosen->first().isEmpty())
        return;
    edtProduto->setValue(controls::TNumEdit::TextToValue(chosen->first()));
    forms::runExitHandler(edtProduto, [this] { edtProdutoExit(); });
}

} // namespace r20
