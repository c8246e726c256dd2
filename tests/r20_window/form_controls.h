#pragma once
// The R20 window's controls, found by the object names the original form gives them.

#include "reports/r20/window/report_window.h"

#include "controls/num_edit.h"
#include "tests/support/child_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

namespace testsupport {

struct FormControls {
    explicit FormControls(const QWidget &shown) : window(shown) {}

    const QWidget &window;
    QComboBox *dblLinhaProducao = child<QComboBox>(window, "dblLinhaProducao");
    QDateEdit *dtDataInicio = child<QDateEdit>(window, "dtDataInicio");
    QDateEdit *dtDataFim = child<QDateEdit>(window, "dtDataFim");
    QDateEdit *dtDataAbateInicio = child<QDateEdit>(window, "dtDataAbateInicio");
    QDateEdit *dtDataAbateFim = child<QDateEdit>(window, "dtDataAbateFim");
    QCheckBox *cbFiltrarDataProducao = child<QCheckBox>(window, "cbFiltrarDataProducao");
    QCheckBox *cbFiltrarDataAbate = child<QCheckBox>(window, "cbFiltrarDataAbate");
    QCheckBox *cbTraseiro = child<QCheckBox>(window, "cbTraseiro");
    QCheckBox *cbPontaAgulha = child<QCheckBox>(window, "cbPontaAgulha");
    QCheckBox *cbDianteiro = child<QCheckBox>(window, "cbDianteiro");
    QPlainTextEdit *edtOrdemProducao = child<QPlainTextEdit>(window, "edtOrdemProducao");
    QPlainTextEdit *edtDestinos = child<QPlainTextEdit>(window, "edtDestinos");
    controls::TNumEdit *edtProduto = child<controls::TNumEdit>(window, "edtProduto");
    QCheckBox *chkTotalizarPorHabilitacao = child<QCheckBox>(window, "chkTotalizarPorHabilitacao");
    QCheckBox *chkAssinaturas = child<QCheckBox>(window, "chkAssinaturas");
    QCheckBox *cbQuebraLoteEUA = child<QCheckBox>(window, "cbQuebraLoteEUA");
    QCheckBox *ChkOpsSemSaida = child<QCheckBox>(window, "ChkOpsSemSaida");
    QCheckBox *chkRendimento = child<QCheckBox>(window, "chkRendimento");
    QToolButton *btnOrdemProducao = child<QToolButton>(window, "btnOrdemProducao");
    QToolButton *b_pesquisaDestino = child<QToolButton>(window, "b_pesquisaDestino");
    QToolButton *btnProduto = child<QToolButton>(window, "btnProduto");
    QLabel *lblOrdemProducao = child<QLabel>(window, "lblOrdemProducao");
    QLabel *lblDestinos = child<QLabel>(window, "lblDestinos");
    QLabel *txtProduto = child<QLabel>(window, "txtProduto");
    QToolButton *B_Visualiza = child<QToolButton>(window, "B_Visualiza");
    QToolButton *B_Imprime = child<QToolButton>(window, "B_Imprime");
};

} // namespace testsupport
