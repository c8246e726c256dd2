#include "reports/r20/request_progress.h"

#include "errors/catalogue.h"
#include "forms/abort.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace r20 {

namespace {
constexpr int kShowAfterMs = 500;
}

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
}

RequestProgress::~RequestProgress() = default;

void RequestProgress::step(const QString &text)
{
    dialog_->setLabelText(text);
    poll();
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
