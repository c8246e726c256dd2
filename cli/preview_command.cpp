// r20 preview --connection-file FILE [filters] [--auto-close MS]
// Runs the report's request on the filters as r20 export does and shows the report in the
// preview window, the way the window's "Visualiza" does; returns when the preview is closed.
// With --auto-close the preview closes itself MS milliseconds after it was opened (scripts,
// checks). Prints the number of pages previewed.

#include "cli/preview_command.h"

#include "cli/report_options.h"
#include "forms/page_viewer.h"
#include "forms/preview7.h"
#include "reports/r20/report_data.h"

#include <QTimer>

namespace cli {

namespace {

QString previewUsage()
{
    return QStringLiteral("preview --connection-file FILE [--auto-close MS] ") + QLatin1String(kFilterUsage);
}

int parseMilliseconds(const QString &text)
{
    bool ok = false;
    const int ms = text.toInt(&ok);
    if (!ok || ms < 0 || text.trimmed() != text)
        usage(QStringLiteral("--auto-close needs a whole number of milliseconds, not \"%1\"").arg(text));
    return ms;
}

} // namespace

Command previewCommand()
{
    return {QStringLiteral("preview"), previewUsage(),
            QStringLiteral("run the report's request and show the report in the preview window"),
            runPreview, true};
}

int runPreview(const QStringList &args, Io &io)
{
    const OptionValues given(args, {{"auto-close", 1}});
    given.require("connection-file", "FILE");
    const int autoClose = given.has("auto-close") ? parseMilliseconds(given.value("auto-close")) : -1;
    ReportRequest request(reportOptions(given));
    const r20::ReportContext context = request.context();
    r20::ReportGenerator generator(request.services());

    forms::TCF_Preview7 preview;
    if (autoClose >= 0)
        QTimer::singleShot(autoClose, &preview, &QWidget::close);
    preview.Execute({[&] { return generator.pages(request.data().relatorio(), context); }});
    io.out << preview.ppViewer1->pageCount() << " pages previewed\n";
    return kOk;
}

} // namespace cli
