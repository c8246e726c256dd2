#pragma once
// The system's print dialog, for choosing the printer and the pages to print.

class QPrinter;
class QWidget;

namespace preview {

// Shows the dialog for a document of `pageCount` pages; false when the user cancels.
bool choosePrinter(QPrinter &printer, int pageCount, QWidget *parent = nullptr);

} // namespace preview
