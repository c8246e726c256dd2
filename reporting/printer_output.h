#pragma once
// Paints pages on a printer as they come, only those of the page range chosen for it.

#include "reporting/layout.h"
#include "reporting/page_model.h"
#include "reporting/page_store.h"

#include <QPainter>

#include <vector>

class QPrinter;

namespace reporting {

class PrinterOutput : public PageSink {
public:
    // The print job is named "Report" and prints on the whole sheet (the page model holds the margins).
    explicit PrinterOutput(QPrinter &printer);
    ~PrinterOutput() override;

    void addPage(Page page) override;
    // Ends the print job; throws Error when the printer could not be started.
    void finish();
    int printedPages() const { return printed_; }

private:
    bool wanted(int pageNumber) const;

    QPrinter &printer_;
    QPainter painter_;
    int printed_ = 0;
};

// Lays the report out onto the printer (after the printer and the pages have been chosen).
void printReport(Report &report, QPrinter &printer, const LayoutOptions &layout = {});
// Prints pages already laid out (from a preview, or after choosing the pages in the dialog).
void printPages(const std::vector<Page> &pages, QPrinter &printer);
void printPages(const PageStore &pages, QPrinter &printer);

} // namespace reporting
