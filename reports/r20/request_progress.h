#pragma once
// The progress of a long request: a dialog that appears when the request has run for half a
// second, shows the step and then the pages laid out, and offers Cancel. Cancel ends the
// request with the silent abort at the next step or page, so no preview and no print job
// follow. The window repaints meanwhile; its toolbar guard still refuses a second command.

#include "reporting/page_model.h"

#include <QString>

#include <memory>
#include <vector>

class QProgressDialog;
class QWidget;

namespace r20 {

class RequestProgress : public reporting::PageSink {
public:
    explicit RequestProgress(QWidget *window);
    ~RequestProgress() override;

    // Shows the step; ends the request when the user cancelled.
    void step(const QString &text);
    // Collects a page laid out.
    void addPage(reporting::Page page) override;

    // The pages laid out; the dialog goes away, so the preview or the printer dialog that
    // follows is not covered by it.
    std::vector<reporting::Page> takePages();

private:
    void poll();

    std::unique_ptr<QProgressDialog> dialog_;
    std::vector<reporting::Page> pages_;
};

} // namespace r20
