#include "reporting/background_sink.h"

namespace reporting {

BackgroundSink::BackgroundSink(PageSink &target, std::function<void(bool)> last, std::size_t maxWaiting)
    : target_(target), last_(std::move(last)), maxWaiting_(maxWaiting == 0 ? 1 : maxWaiting),
      thread_([this] { run(); })
{
}

BackgroundSink::~BackgroundSink()
{
    stop(true);
}

void BackgroundSink::addPage(Page page)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.size() < maxWaiting_ || error_; });
    if (error_)
        std::rethrow_exception(error_);
    waiting_.push_back(std::move(page));
    changed_.notify_all();
}

void BackgroundSink::finish()
{
    stop(false);
    rethrowTargetError();
}

// The background thread: the pages, then `last`. An error of the target ends it; addPage()
// and finish() report that error.
void BackgroundSink::run()
{
    const bool complete = paintEveryPage();
    if (!last_)
        return;
    try {
        last_(complete);
    } catch (...) {
        std::lock_guard lock(mutex_);
        if (complete)
            error_ = std::current_exception();
    }
}

// True when the queue was closed with every page handed on.
bool BackgroundSink::paintEveryPage()
{
    for (;;) {
        Page page;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !waiting_.empty() || closed_; });
            if (waiting_.empty())
                return !dropped_;
            page = std::move(waiting_.front());
            waiting_.pop_front();
            changed_.notify_all();
        }
        try {
            target_.addPage(std::move(page));
        } catch (...) {
            std::lock_guard lock(mutex_);
            error_ = std::current_exception();
            waiting_.clear();
            changed_.notify_all();
            return false;
        }
    }
}

void BackgroundSink::stop(bool dropWaiting)
{
    {
        std::lock_guard lock(mutex_);
        if (dropWaiting) {
            waiting_.clear();
            dropped_ = true;
        }
        closed_ = true;
        changed_.notify_all();
    }
    if (thread_.joinable())
        thread_.join();
}

void BackgroundSink::rethrowTargetError()
{
    std::lock_guard lock(mutex_);
    if (error_)
        std::rethrow_exception(error_);
}

} // namespace reporting
