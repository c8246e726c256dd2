#include "reporting/pdf_output.h"

#include "reporting/background_sink.h"
#include "reporting/error.h"
#include "reporting/pdf_archive.h"
#include "reporting/pdf_document.h"

namespace reporting {

namespace {

pdf::DocumentOptions documentOptions(const PdfOptions &options)
{
    return {options.title, options.pdfA,
            options.created.isValid() ? options.created : QDateTime::currentDateTimeUtc(),
            options.pdfA ? options.attachments : std::vector<PdfAttachment>{}};
}

} // namespace

PdfOutput::PdfOutput(const QString &path, const PdfOptions &options)
    : file_(path), document_(std::make_unique<pdf::Document>(file_, documentOptions(options)))
{
    if (options.pdfA && pdf::srgbProfile().isEmpty()) // PDF/A needs the output intent's profile
        throw Error(errors::Message::CannotWriteFile, {path});
}

PdfOutput::~PdfOutput()
{
    abandon();
}

void PdfOutput::abandon()
{
    file_.discard();
}

void PdfOutput::addPage(Page page)
{
    document_->addPage(page);
    ++pages_;
}

void PdfOutput::finish()
{
    if (pages_ == 0) {
        Page blank;
        blank.paperMm = QSizeF(210, 297);
        addPage(blank);
    }
    document_->finish();
    file_.commit();
}

void exportPdf(const QString &path, const PdfOptions &pdf,
               const std::function<void(PageSink &)> &layOut)
{
    PdfOutput out(path, pdf);
    BackgroundSink painting(out, [&out](bool complete) {
        if (complete)
            out.finish();
        else
            out.abandon();
    });
    layOut(painting);
    painting.finish();
}

void exportPdf(Report &report, const QString &path, const PdfOptions &pdf, const LayoutOptions &layout)
{
    exportPdf(path, pdf, [&](PageSink &sink) { layoutReport(report, sink, layout); });
}

} // namespace reporting
