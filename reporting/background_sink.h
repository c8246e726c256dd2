#pragma once
// Hands finished pages to another sink that runs on a thread of its own, so that laying out
// the next page and painting this one use two cores. At most a few pages wait in between:
// memory stays flat however long the report is.

#include "reporting/page_model.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace reporting {

class BackgroundSink : public PageSink {
public:
    // `target` is used only by the background thread until finish() returns. `last` runs on
    // that thread too, after the last page, with true when every page reached the target: a
    // paint device that holds the thread's fonts (a PDF writer embedding them) must end there.
    explicit BackgroundSink(PageSink &target, std::function<void(bool complete)> last = {},
                            std::size_t maxWaiting = 4);
    // Without finish() (the layout failed) the pages still waiting are dropped.
    ~BackgroundSink() override;
    BackgroundSink(const BackgroundSink &) = delete;
    BackgroundSink &operator=(const BackgroundSink &) = delete;

    // Waits while the queue is full; rethrows what the target threw for an earlier page.
    void addPage(Page page) override;
    // Returns when the target has every page; rethrows what the target threw.
    void finish();

private:
    void run();
    bool paintEveryPage();
    void stop(bool dropWaiting);
    void rethrowTargetError();

    PageSink &target_;
    const std::function<void(bool)> last_;
    const std::size_t maxWaiting_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Page> waiting_;
    bool closed_ = false;
    bool dropped_ = false;
    std::exception_ptr error_;
    std::thread thread_; // last: starts once everything above exists
};

} // namespace reporting
