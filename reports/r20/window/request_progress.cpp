#include "reports/r20/window/request_progress.h"

#include "errors/catalogue.h"
#include "forms/abort.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <thread>

namespace r20 {

namespace {
constexpr int kShowAfterMs = 500;
constexpr int kInterruptAgainMs = 100;
} // namespace

RequestProgress::RequestProgress(QWidget *window) : dialog_(std::make_unique<QProgressDialog>(window))
{
    dialog_->setWindowTitle(QStringLiteral("R20"));
    dialog_->setCancelButtonText(QStringLiteral("Cancelar"));
    dialog_->setRange(0, 0);
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(kShowAfterMs);
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    dialog_->setValue(0); // starts the half-second clock
    started_.start();
}

RequestProgress::~RequestProgress() = default;

void RequestProgress::step(const QString &text)
{
    dialog_->setLabelText(text);
    poll();
}

void RequestProgress::run(const std::function<void()> &work, const std::function<void()> &interrupt)
{
    QEventLoop loop;
    std::exception_ptr failure;
    bool finished = false; // set on this thread, by the call the worker queues when done
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, &loop, [this] {
        if (cancelled_)
            interrupt_();
    });
    again.start(kInterruptAgainMs);
    const QMetaObject::Connection onCancel =
        QObject::connect(dialog_.get(), &QProgressDialog::canceled, &loop, [this] { cancel(); });
    interrupt_ = interrupt;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(
            &loop,
            [&] {
                finished = true;
                loop.quit();
            },
            Qt::QueuedConnection);
    });
    const int untilShown = kShowAfterMs - int(started_.elapsed());
    if (untilShown > 0) {
        // A timer of this function's own: a single shot timer would outlive the loop, and
        // nothing of the module may stay queued in the host once it is unloaded.
        QTimer shown;
        shown.setSingleShot(true);
        QObject::connect(&shown, &QTimer::timeout, &loop, &QEventLoop::quit);
        shown.start(untilShown);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!finished && !cancelled_)
        dialog_->show();
    while (!finished)
        loop.exec();
    worker.join();
    QObject::disconnect(onCancel);
    interrupt_ = nullptr;
    if (cancelled_)
        forms::abortSilently();
    if (failure)
        std::rethrow_exception(failure);
}

void RequestProgress::cancel()
{
    if (!interrupt_ || cancelled_)
        return;
    cancelled_ = true;
    interrupt_();
}

void RequestProgress::addPage(reporting::Page page)
{
    pages_.push_back(std::move(page));
    dialog_->setLabelText(
        errors::text(errors::Message::BuildingPages, {QString::number(pages_.size())}));
    poll();
}

std::vector<reporting::Page> RequestProgress::takePages()
{
    dialog_->reset();
    dialog_->hide();
    return std::move(pages_);
}

void RequestProgress::poll()
{
    QCoreApplication::processEvents();
    if (dialog_->wasCanceled())
        forms::abortSilently();
}

} // namespace r20
