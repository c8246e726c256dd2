// r20 preview --connection-file FILE [filters] [--auto-close MS]
// Runs the report's request on the filters as r20 export does and shows the report in the
// preview window, the way the window's "Visualiza" does; returns when the preview is closed.
// With --auto-close the preview closes itself MS milliseconds after it was opened (scripts,
// checks). "Rastrear" on a row opens the trace dialog on that row, as in the window. Prints the
// number of pages previewed (or laid out, when the preview closed before the layout's end).

#include "cli/preview_command.h"

#include "cli/report_options.h"
#include "forms/qt_translation.h"
#include "preview/page_viewer.h"
#include "preview/preview_window.h"
#include "reports/r20/output/report_file_name.h"
#include "reports/r20/request/report_request.h"
#include "reports/r20/output/report_workbook.h"
#include "reports/r20/window/row_trace.h"

#include <QTimer>

namespace cli {

namespace {

int parseMilliseconds(const QString &text)
{
    bool ok = false;
    const int ms = text.toInt(&ok);
    if (!ok || ms < 0 || text.trimmed() != text)
        usage(Text::tr("--auto-close needs a whole number of milliseconds, not \"%1\"").arg(text));
    return ms;
}

} // namespace

Command previewCommand()
{
    QList<QCommandLineOption> options = filterOptions();
    options << QCommandLineOption(QStringLiteral("auto-close"),
                                  Text::tr("Closes the preview MS milliseconds after it opens."),
                                  Text::tr("MS"));
    return {QStringLiteral("preview"),
            Text::tr("Runs the report's request and shows the report in the preview window."),
            QString(),
            options,
            runPreview,
            true};
}

int runPreview(const Arguments &args, Io &io)
{
    const QString autoCloseText = args.value(QStringLiteral("auto-close"));
    const int autoClose =
        args.isSet(QStringLiteral("auto-close")) ? parseMilliseconds(autoCloseText) : -1;
    const ReportOptions options = reportOptions(args);
    for (const QString &warning : emptyRangeWarnings(options))
        io.err << "r20 preview: " << warning << "\n";
    ReportRequest request(options);
    const r20::ReportContext context = request.context();
    r20::ReportGenerator generator(request.services());

    forms::QtTranslation
        qtTexts; // Qt's own dialogs (Salvar PDF, print) in Portuguese, as in the module
    qtTexts.install();
    preview::TCF_Preview7 preview;
    if (autoClose >= 0)
        QTimer::singleShot(autoClose, &preview, &QWidget::close);
    // Laid out on the preview's own thread: the result and the generator stay as they are while it
    // runs, and the logo is looked up here so that no statement runs there.
    generator.loadLogo();
    preview.Execute({[&](reporting::PageSink &sink) {
                         db::DataSet rows = request.result().rows();
                         generator.generate(rows, context, sink);
                     },
                     QStringLiteral("R20"),
                     [&](const QString &path) { r20::writeWorkbook(path, request.result(), context); },
                     r20::reportFileName(context.filters, QString()),
                     [&](const QString &key) {
                         r20::openTrace(request.connection(), &preview, r20::traceStartOf(key),
                                        r20::showTraceDialog);
                     }});
    if (preview.viewer()->complete())
        io.out << Text::tr("%1 pages previewed").arg(preview.viewer()->pageCount()) << "\n";
    else
        io.out << Text::tr("%1 pages laid out before the preview closed")
                      .arg(preview.viewer()->pageCount())
               << "\n";
    return kOk;
}

} // namespace cli
