#pragma once
// The progress of a long request: a dialog that appears when the request has run for half a
// second, shows the step and then the pages laid out, and offers Cancel. The request's
// statements run on a second thread (run()), and Cancel interrupts the one that runs; while
// pages are laid out, Cancel ends the work at the next page. Either way the request ends with
// the silent abort, so no preview and no print job follow. The window repaints meanwhile; its
// toolbar guard still refuses a second command.

#include "reporting/page_model.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>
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
    // Runs `work` on a second thread while this one keeps the windows painted. Until the
    // dialog shows, the windows take no input (it waits for the work); once it shows, only
    // the dialog's window is blocked. Cancel, or cancel(), calls `interrupt` at once and
    // again every 100 ms until the work ends, so a statement that starts just after a break
    // is stopped too. Rethrows the work's error; after a cancel, whatever the work ended
    // with becomes the silent abort.
    void run(const std::function<void()> &work, const std::function<void()> &interrupt);
    // Cancels what run() runs (the window closing); nothing when it runs nothing.
    void cancel();
    bool running() const { return static_cast<bool>(interrupt_); }
    // Collects a page laid out.
    void addPage(reporting::Page page) override;

    // The pages laid out; the dialog goes away, so the preview or the printer dialog that
    // follows is not covered by it.
    std::vector<reporting::Page> takePages();

private:
    void poll();

    std::unique_ptr<QProgressDialog> dialog_;
    std::vector<reporting::Page> pages_;
    QElapsedTimer started_;
    std::function<void()> interrupt_; // set while run() runs
    bool cancelled_ = false;
};

} // namespace r20
