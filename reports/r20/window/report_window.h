#pragma once
// The window of report R20, the traceability summary of deboning production: a printable
// filter form. The module's show export creates a new one for every show request.
//
// The user picks a production line, two date ranges (each with its switch), piece types, a list
// of production orders, a list of destinations and one product, plus three printing options,
// then runs "Visualiza" (preview) or "Imprime" (printer). Orders, destinations and the product
// can be picked in the module's multi-choice search dialog (F3 in their fields). "Rastreia"
// opens the trace dialog on the window's connection; in the preview, "Rastrear" on an entries or
// outputs row opens it on that row's trace (row_trace.h).

#include "preview/preview_window.h"
#include "forms/print_form7.h"
#include "reports/r20/request/filter_state.h"
#include "reports/r20/request/report_request.h"
#include "reports/r20/window/row_trace.h"

#include "db/connection.h"
#include "reporting/page_model.h"

#include <QPrinter>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QToolButton;
namespace controls {
class TNumEdit;
}

namespace r20 {

class ReportGenerator;
class RequestProgress;
struct ReportContext;

// Runs the multi-choice search over `sql`; no list when the user cancels.
using SearchRunner = std::function<std::optional<QStringList>(const QString &sql,
                                                              const db::Params &params, bool multiple)>;
// Lets the user pick the printer and pages; false when he cancels.
using PrinterChooser = std::function<bool(QPrinter &printer, int pageCount, QWidget *parent)>;

class TF_RRastreabilidadeSinteseDesossaV6 : public forms::TCF_Print_Form7 {
    Q_OBJECT

public:
    // Queries run on `connection`, by default the data module's.
    explicit TF_RRastreabilidadeSinteseDesossaV6(QWidget *parent = nullptr,
                                                 db::Connection *connection = nullptr);
    ~TF_RRastreabilidadeSinteseDesossaV6() override;

    // The filters as the controls hold them.
    ReportFilters filters() const;
    // The form's flags: the date switches as the controls hold them, the others as the last
    // request derived them.
    FormFlags flags() const;

    // InsereOrdemProducao: rewrites key 1 of the filter table from the order memo.
    void InsereOrdemProducao();

    // Seams: the search dialog and the printer dialog (tests answer them).
    SearchRunner runSearch;
    PrinterChooser choosePrinter;
    // Where "Visualiza" sends the report, to be laid out there: by default the module's preview
    // window, modal, which lays it out on a thread of its own.
    std::function<void(preview::PreviewReport report)> showPreview;
    // How the trace dialog is shown: by default modal.
    TraceDialogShow showTrace;

protected:
    void showEvent(QShowEvent *event) override;
    // During a request: interrupts its statement and closes once it has ended.
    void closeEvent(QCloseEvent *event) override;
    void B_VisualizaClick(QObject *sender) override;
    void B_ImprimeClick(QObject *sender) override;

private:
    // The controls, each with its object name on the form: the caption labels are named for
    // what they caption (Label1 ... Label7 on the form).
    QLabel *productionLineLabel, *productionDateLabel, *lblDataAbate, *pieceTypeLabel, *orderLabel,
        *lblDestino, *productLabel;
    QComboBox *dblLinhaProducao;
    QDateEdit *dtDataInicio, *dtDataFim, *dtDataAbateInicio, *dtDataAbateFim;
    QCheckBox *cbFiltrarDataProducao, *cbFiltrarDataAbate;
    QCheckBox *cbTraseiro, *cbPontaAgulha, *cbDianteiro;
    QPlainTextEdit *edtOrdemProducao, *edtDestinos;
    controls::TNumEdit *edtProduto;
    QCheckBox *chkTotalizarPorHabilitacao, *chkAssinaturas, *cbQuebraLoteEUA, *ChkOpsSemSaida;
    QCheckBox *chkRendimento; // the yield per order and its summary (this module's own)
    QToolButton *btnOrdemProducao, *b_pesquisaDestino, *btnProduto;
    QLabel *lblOrdemProducao, *lblDestinos, *txtProduto;
    QToolButton *B_Rastreia;

    // report_window_layout.cpp
    void createControls();
    void setTabOrder();
    // report_window_events.cpp
    void bindEvents();
    void FormShow();
    void HabilitaDataProducao(bool on);
    void HabilitaDataAbate(bool on);
    void edtOrdemProducaoExit();
    void edtDestinosExit();
    void edtProdutoExit();
    void btnOrdemProducaoClick();
    void b_pesquisaDestinoClick();
    void btnProdutoClick();
    void appendLines(QPlainTextEdit *memo, const QStringList &lines);
    // report_window.cpp
    ReportContext context() const;
    void runReport(QObject *sender);
    preview::PreviewReport previewOf(const ReportContext &reportContext);
    ReportResult request(RequestProgress &progress);

    db::Connection &connection_;
    db::DataSet cds_LinhaProducao;
    bool productNotFound_ = false;            // the last product lookup found nothing
    ReportResult result_;                     // the last request's
    std::unique_ptr<ReportGenerator> report_; // one per window: the logo is read once
    QPrinter printer_;
    RequestProgress *request_ = nullptr; // while a request's statements run
    bool closeWhenDone_ = false;
};

} // namespace r20
