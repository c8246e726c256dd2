#include "reporting/printer_output.h"

#include "reporting/error.h"
#include "reporting/painter.h"

#include <QPageLayout>
#include <QPrinter>

namespace reporting {

PrinterOutput::PrinterOutput(QPrinter &printer) : printer_(printer)
{
    printer_.setDocName(QStringLiteral("Report"));
    printer_.setFullPage(true);
}

PrinterOutput::~PrinterOutput()
{
    if (painter_.isActive())
        painter_.end();
}

bool PrinterOutput::wanted(int pageNumber) const
{
    if (printer_.printRange() != QPrinter::PageRange || printer_.fromPage() <= 0)
        return true;
    return pageNumber >= printer_.fromPage() &&
           (printer_.toPage() <= 0 || pageNumber <= printer_.toPage());
}

void PrinterOutput::addPage(Page page)
{
    if (!wanted(page.number))
        return;
    const QPageLayout layout(QPageSize(page.paperMm, QPageSize::Millimeter), QPageLayout::Portrait,
                             QMarginsF(), QPageLayout::Millimeter);
    if (printed_ == 0) {
        printer_.setPageLayout(layout);
        printer_.setFullPage(true);
        if (!painter_.begin(&printer_))
            throw Error(errors::Message::CannotStartPrinting, {printer_.printerName()});
    } else {
        printer_.newPage();
    }
    paintPage(painter_, page, mappingFor(printer_));
    ++printed_;
}

void PrinterOutput::finish()
{
    if (painter_.isActive())
        painter_.end();
}

void printReport(Report &report, QPrinter &printer, const LayoutOptions &layout)
{
    PrinterOutput out(printer);
    layoutReport(report, out, layout);
    out.finish();
}

void printPages(const std::vector<Page> &pages, QPrinter &printer)
{
    PrinterOutput out(printer);
    for (const Page &page : pages)
        out.addPage(page);
    out.finish();
}

void printPages(const PageStore &pages, QPrinter &printer)
{
    PrinterOutput out(printer);
    for (int i = 0; i < pages.size(); ++i)
        out.addPage(pages.at(i));
    out.finish();
}

} // namespace reporting
