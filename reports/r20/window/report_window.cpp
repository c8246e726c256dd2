// The R20 window: construction, the filters it holds, and its toolbar commands: the request,
// then the report to the preview or the printer. Both commands run behind the template's guard,
// after the focused field's exit handler.

#include "reports/r20/window/report_window.h"

#include "reports/r20/output/report_context.h"
#include "reports/r20/output/report_file_name.h"
#include "reports/r20/output/report_generator.h"
#include "reports/r20/output/report_workbook.h"
#include "reports/r20/window/request_progress.h"

#include "controls/num_edit.h"
#include "data/global_library.h"
#include "errors/catalogue.h"
#include "forms/abort.h"
#include "forms/handlers.h"
#include "preview/preview_window.h"
#include "preview/print_dialog.h"
#include "search/instances.h"
#include "search/pesquisa_global7_report.h"
#include "reporting/printer_output.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include <set>
#include <utility>
#include <vector>

namespace r20 {

namespace {

// One request at a time on a connection: two windows on the module's one connection would
// rewrite each other's filter keys between statements.
class OneRequestPerConnection {
public:
    explicit OneRequestPerConnection(const db::Connection &connection) : connection_(&connection)
    {
        if (!running().insert(connection_).second)
            forms::abortSilently();
    }
    ~OneRequestPerConnection() { running().erase(connection_); }
    OneRequestPerConnection(const OneRequestPerConnection &) = delete;
    OneRequestPerConnection &operator=(const OneRequestPerConnection &) = delete;

private:
    static std::set<const db::Connection *> &running()
    {
        static std::set<const db::Connection *> connections;
        return connections;
    }
    const db::Connection *connection_;
};

db::Connection &moduleConnection(db::Connection *given)
{
    if (given)
        return *given;
    if (!data::Global_Library)
        throw std::logic_error("the data module does not exist");
    return data::Global_Library->DBXConnection;
}

// The module's multi-choice search dialog, one instance for every search of every window.
std::optional<QStringList> moduleSearch(const QString &sql, const db::Params &params, bool multiple)
{
    search::TF_PesquisaGlobal7Report *dialog = search::F_PesquisaGlobal7Report;
    if (!dialog)
        throw std::logic_error("the search dialog does not exist");
    dialog->parametrosPesquisa.Sql = sql;
    dialog->parametrosPesquisa.Parametros = params;
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = multiple;
    return dialog->Open();
}

// The module's preview window, modal and without owner; released when it closes, also after
// an error.
void previewReport(preview::PreviewReport report)
{
    auto preview = std::make_unique<preview::TCF_Preview7>(nullptr);
    preview->Execute(std::move(report));
}

} // namespace

TF_RRastreabilidadeSinteseDesossaV6::TF_RRastreabilidadeSinteseDesossaV6(QWidget *parent,
                                                                         db::Connection *connection)
    : TCF_Print_Form7(parent), connection_(moduleConnection(connection)),
      printer_(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("F_RRastreabilidadeSinteseDesossaV6"));
    setWindowTitle(QStringLiteral("R20 - Rastreabilidade - Sintese de Produção (Desossa)"));
    setFixedSize(507, 402);
    setWindowOpacity(1.0);
    createControls();
    setTabOrder();
    bindEvents();
    runSearch = moduleSearch;
    showPreview = previewReport;
    showTrace = showTraceDialog;
    B_Rastreia = addCommand(QStringLiteral("B_Rastreia"), QStringLiteral("&Rastreia"),
                            QStringLiteral("Rastrear uma carcaça, um lote ou uma caixa"),
                            forms::Glyph::Trace, QKeySequence(Qt::CTRL | Qt::Key_R), [this](QObject *) {
                                openTrace(connection_, this, std::nullopt, showTrace);
                            });
    choosePrinter = preview::choosePrinter;
    report_ = std::make_unique<ReportGenerator>(reportServices(result_, connection_));
}

TF_RRastreabilidadeSinteseDesossaV6::~TF_RRastreabilidadeSinteseDesossaV6() = default;

void TF_RRastreabilidadeSinteseDesossaV6::showEvent(QShowEvent *event)
{
    TCF_Print_Form7::showEvent(event);
    if (event->spontaneous())
        return;
    forms::runHandler([this] { FormShow(); });
    // Desktop users work the window from the keyboard from the start: the style draws the focus
    // (the line list's, first) before any Tab, so Down never changes a line nobody saw focused.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

ReportFilters TF_RRastreabilidadeSinteseDesossaV6::filters() const
{
    ReportFilters f;
    f.line = dblLinhaProducao->currentData().toInt();
    f.productionFrom = dtDataInicio->date();
    f.productionTo = dtDataFim->date();
    f.filterProductionDates = cbFiltrarDataProducao->isChecked();
    f.slaughterFrom = dtDataAbateInicio->date();
    f.slaughterTo = dtDataAbateFim->date();
    f.filterSlaughterDates = cbFiltrarDataAbate->isChecked();
    f.traseiro = cbTraseiro->isChecked();
    f.pontaAgulha = cbPontaAgulha->isChecked();
    f.dianteiro = cbDianteiro->isChecked();
    f.ordersText = edtOrdemProducao->toPlainText();
    f.destinationsText = edtDestinos->toPlainText();
    f.product = edtProduto->Value();
    f.groupEntriesByQualification = chkTotalizarPorHabilitacao->isChecked();
    f.showSignatures = chkAssinaturas->isChecked();
    f.breakByUsLot = cbQuebraLoteEUA->isChecked();
    f.includeOrdersWithoutOutputs = ChkOpsSemSaida->isChecked();
    f.showYield = chkRendimento->isChecked();
    return f;
}

FormFlags TF_RRastreabilidadeSinteseDesossaV6::flags() const
{
    return result_.flags();
}

// What the report header prints: the filters and the texts the window shows beside them.
ReportContext TF_RRastreabilidadeSinteseDesossaV6::context() const
{
    ReportContext c{filters(), flags()};
    c.lineText = dblLinhaProducao->currentText();
    c.ordersHint = lblOrdemProducao->text();
    c.destinationsHint = lblDestinos->text();
    c.productDescription = txtProduto->text();
    c.userName = connection_.userName().toUpper();
    return c;
}

void TF_RRastreabilidadeSinteseDesossaV6::closeEvent(QCloseEvent *event)
{
    if (request_) {
        closeWhenDone_ = true;
        request_->cancel();
        event->ignore();
        return;
    }
    TCF_Print_Form7::closeEvent(event);
}

void TF_RRastreabilidadeSinteseDesossaV6::B_VisualizaClick(QObject *sender)
{
    runReport(sender);
}

void TF_RRastreabilidadeSinteseDesossaV6::B_ImprimeClick(QObject *sender)
{
    runReport(sender);
}

// The request with its progress; then the preview, which lays the pages out itself and shows
// the first at once, or the layout with its progress and the printer.
void TF_RRastreabilidadeSinteseDesossaV6::runReport(QObject *sender)
{
    if (productNotFound_)
        forms::abortSilently(); // the lookup has just said so; nothing is reported
    RequestProgress progress(this);
    progress.step(errors::text(errors::Message::SelectingReportData));
    result_ = request(progress);
    const ReportContext reportContext = context();
    if (sender != B_Imprime) {
        progress.takePages(); // none: this closes the dialog before the preview opens
        showPreview(previewOf(reportContext));
        return;
    }
    db::DataSet rows = result_.rows();
    report_->generate(rows, reportContext, progress);
    std::vector<reporting::Page> pages = progress.takePages();
    printer_.setDuplex(QPrinter::DuplexNone);
    if (choosePrinter(printer_, int(pages.size()), this))
        reporting::printPages(pages, printer_);
}

// The preview lays the report out on a thread of its own while the window is modal: it reads
// only the request's result and the generator, which nothing changes meanwhile, and the logo
// is looked up here, so no statement runs off this thread.
preview::PreviewReport
TF_RRastreabilidadeSinteseDesossaV6::previewOf(const ReportContext &reportContext)
{
    report_->loadLogo();
    return {[this, reportContext](reporting::PageSink &sink) {
                db::DataSet rows = result_.rows();
                report_->generate(rows, reportContext, sink);
            },
            QStringLiteral("R20"),
            [this, reportContext](const QString &path) { writeWorkbook(path, result_, reportContext); },
            reportFileName(reportContext.filters, QString()),
            [this](const QString &key) { openTrace(connection_, this, traceStartOf(key), showTrace); }};
}

// The request's statements, on a worker thread; Cancel and closing the window interrupt the
// one that runs. The filter keys are left as a failed request leaves them (filter_key.h).
ReportResult TF_RRastreabilidadeSinteseDesossaV6::request(RequestProgress &progress)
{
    const OneRequestPerConnection one(connection_);
    const ReportFilters requestFilters = filters();
    ReportResult result;
    request_ = &progress;
    struct Done {
        TF_RRastreabilidadeSinteseDesossaV6 &window;
        ~Done()
        {
            window.request_ = nullptr;
            window.connection_.resume();
            if (std::exchange(window.closeWhenDone_, false))
                QMetaObject::invokeMethod(&window, &QWidget::close, Qt::QueuedConnection);
        }
    } done{*this};
    progress.run([&] { result = runRequest(connection_, requestFilters); },
                 [this] { connection_.interrupt(); });
    return result;
}

} // namespace r20
