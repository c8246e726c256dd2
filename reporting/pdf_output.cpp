#include "reporting/pdf_output.h"

#include "reporting/background_sink.h"
#include "reporting/error.h"
#include "reporting/painter.h"

#include <QPageLayout>
#include <QPdfWriter>

namespace reporting {

namespace {

QPageLayout pageLayoutOf(const Page &page)
{
    return QPageLayout(QPageSize(page.paperMm, QPageSize::Millimeter), QPageLayout::Portrait,
                       page.marginsMm, QPageLayout::Millimeter);
}

} // namespace

PdfOutput::PdfOutput(const QString &path, PdfOptions options) : path_(path), file_(path)
{
    writer_ = std::make_unique<QPdfWriter>(&file_);
    writer_->setTitle(options.title);
    writer_->setPdfVersion(options.pdfA ? QPagedPaintDevice::PdfVersion_A1b
                                        : QPagedPaintDevice::PdfVersion_1_4);
}

PdfOutput::~PdfOutput()
{
    abandon();
}

void PdfOutput::abandon()
{
    if (painter_.isActive())
        painter_.end();
    file_.discard();
}

void PdfOutput::begin(const Page &page)
{
    writer_->setPageLayout(pageLayoutOf(page));
    if (!painter_.begin(writer_.get()))
        throw Error(errors::Message::CannotWriteFile, {path_});
}

void PdfOutput::addPage(Page page)
{
    if (pages_ == 0) {
        begin(page);
    } else {
        if (!(writer_->pageLayout() == pageLayoutOf(page)))
            writer_->setPageLayout(pageLayoutOf(page));
        writer_->newPage();
    }
    paintPage(painter_, page, mappingFor(*writer_));
    ++pages_;
}

void PdfOutput::finish()
{
    if (pages_ == 0) {
        Page blank;
        blank.paperMm = QSizeF(210, 297);
        addPage(blank);
    }
    painter_.end();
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
