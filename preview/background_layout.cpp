#include "preview/background_layout.h"

namespace preview {

namespace {

// Thrown into the layout by the hand-over once the layout is to stop; never leaves run().
struct LayoutStopped {};

} // namespace

// The layout's sink: checks the stop flag at every page and queues the page for delivery.
class BackgroundLayout::HandOver : public reporting::PageSink {
public:
    explicit HandOver(BackgroundLayout &owner) : owner_(owner) {}

    void addPage(reporting::Page page) override
    {
        if (owner_.stopping_)
            throw LayoutStopped{};
        reporting::EncodedPage encoded = reporting::encodePage(page);
        std::lock_guard lock(owner_.mutex_);
        owner_.ready_.push_back(std::move(encoded));
        owner_.post();
    }

private:
    BackgroundLayout &owner_;
};

BackgroundLayout::BackgroundLayout(Layout layout, QObject *parent)
    : QObject(parent), layout_(std::move(layout))
{
}

BackgroundLayout::~BackgroundLayout()
{
    stop();
}

void BackgroundLayout::start()
{
    if (!thread_.joinable() && !ended_)
        thread_ = std::thread([this] { run(); });
}

void BackgroundLayout::stop()
{
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
}

void BackgroundLayout::run()
{
    std::exception_ptr error;
    try {
        HandOver sink(*this);
        if (layout_)
            layout_(sink);
    } catch (const LayoutStopped &) {
        return; // nobody waits for the rest
    } catch (...) {
        error = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    ended_ = true;
    error_ = error;
    post();
}

void BackgroundLayout::post()
{
    if (posted_ || stopping_)
        return;
    posted_ = true;
    QMetaObject::invokeMethod(
        this, [this] { deliver(); }, Qt::QueuedConnection);
}

void BackgroundLayout::deliver()
{
    std::vector<reporting::EncodedPage> batch;
    bool ended = false;
    std::exception_ptr error;
    {
        std::lock_guard lock(mutex_);
        batch.swap(ready_);
        posted_ = false;
        ended = ended_;
        error = error_;
    }
    if (stopping_)
        return;
    if (!batch.empty() && onPages)
        onPages(std::move(batch));
    if (ended && !reported_ && !stopping_) {
        reported_ = true;
        if (thread_.joinable())
            thread_.join(); // it has nothing left to do
        if (onFinished)
            onFinished(error);
    }
}

} // namespace preview
