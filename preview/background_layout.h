#pragma once
// Lays a report out on a thread of its own and hands the pages over to the thread that made
// this object (the GUI thread) in batches: whatever pages are ready when the receiving thread
// gets to them go in one queued call, so the first page arrives at once and a busy window takes
// many pages per call. stop() (and the destructor) end the layout at its next page and wait for
// the thread; the layout must read only what outlives this object and stays unchanged meanwhile.
// Pages are encoded (reporting/page_store.h) on the layout's thread: pages waiting for a busy
// window take little room, and the window has no encoding to do.
//
//   preview::BackgroundLayout layout([&](reporting::PageSink &sink) { generate(sink); });
//   layout.onPages = [&](std::vector<reporting::EncodedPage> batch) { show(std::move(batch)); };
//   layout.onFinished = [&](std::exception_ptr error) { ... }; // null: every page arrived
//   layout.start();

#include "reporting/page_model.h"
#include "reporting/page_store.h"

#include <QObject>

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace preview {

class BackgroundLayout : public QObject {
public:
    using Layout = std::function<void(reporting::PageSink &sink)>;

    explicit BackgroundLayout(Layout layout, QObject *parent = nullptr);
    ~BackgroundLayout() override; // stops the layout
    BackgroundLayout(const BackgroundLayout &) = delete;
    BackgroundLayout &operator=(const BackgroundLayout &) = delete;

    // Called on this object's thread: each batch of pages in order, then once the end, with the
    // layout's error if it failed. Nothing is called after stop().
    std::function<void(std::vector<reporting::EncodedPage> batch)> onPages;
    std::function<void(std::exception_ptr error)> onFinished;

    void start();
    // Ends the layout at its next page and returns when its thread is gone.
    void stop();

private:
    class HandOver;
    void run();
    void post(); // with mutex_ held
    void deliver();

    Layout layout_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<reporting::EncodedPage> ready_; // laid out, not yet delivered
    bool posted_ = false;                       // a delivery is queued
    bool ended_ = false;                        // the layout returned or threw
    std::exception_ptr error_;
    bool reported_ = false; // onFinished has run (on this object's thread only)
    std::thread thread_;
};

} // namespace preview
