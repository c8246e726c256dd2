#pragma once
// Writes pages into a PDF file as they come: A4 pages (or the pages' own paper), fonts embedded
// as subsets, the pages' bookmarks as its outline, optionally as PDF/A-1b, or PDF/A-3b with
// files inside. The file appears only when the document is complete, put
// in place by files::OutputFile. The page model is written straight to PDF (reporting/pdf_*);
// the printer still paints through QPainter.

#include "files/output_file.h"
#include "reporting/layout.h"
#include "reporting/page_model.h"
#include "reporting/pdf_attachment.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace reporting {

namespace pdf {
class Document;
}

struct PdfOptions {
    bool pdfA = false; // PDF/A-1b instead of plain PDF 1.4; PDF/A-3b with attachments
    QString title = QStringLiteral("Report");
    // The document's date; when not set, now. The same pages with the same date give the
    // same bytes.
    QDateTime created;
    std::vector<PdfAttachment> attachments; // only with pdfA
};

class PdfOutput : public PageSink {
public:
    // Throws errors::ModuleError when the file cannot be created.
    PdfOutput(const QString &path, const PdfOptions &options = {});
    ~PdfOutput() override;

    void addPage(Page page) override;
    // Ends the document and puts the file in place; throws errors::Error when it could not be
    // written.
    void finish();
    // Ends the document without putting the file in place.
    void abandon();
    int pageCount() const { return pages_; }

private:
    files::OutputFile file_;
    std::unique_ptr<pdf::Document> document_;
    int pages_ = 0;
};

// Writes the pages that `layOut` gives its sink into a PDF file: each page is painted on a
// second thread while the next one is laid out.
void exportPdf(const QString &path, const PdfOptions &pdf,
               const std::function<void(PageSink &)> &layOut);

// Lays the report out straight into a PDF file, one page at a time.
void exportPdf(Report &report, const QString &path, const PdfOptions &pdf = {},
               const LayoutOptions &layout = {});

} // namespace reporting
