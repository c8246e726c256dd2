// The sink that paints on a second thread: every page in order, the target's error reported to
// the layout, and a layout that fails leaving no thread or waiting page behind.

#include "reporting/background_sink.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

using namespace reporting;

namespace {

// Records the pages it gets and the thread it got them on; fails on page `failAt`.
struct RecordingSink : PageSink {
    int failAt = 0;
    std::vector<int> numbers;
    std::thread::id thread;
    void addPage(Page page) override
    {
        thread = std::this_thread::get_id();
        if (page.number == failAt)
            throw std::runtime_error("disk full");
        numbers.push_back(page.number);
    }
};

Page pageNumber(int n)
{
    Page page;
    page.number = n;
    return page;
}

struct Ending {
    int calls = 0;
    bool complete = false;
    std::thread::id thread;
    std::function<void(bool)> callback()
    {
        return [this](bool c) {
            ++calls;
            complete = c;
            thread = std::this_thread::get_id();
        };
    }
};

} // namespace

TEST(BackgroundSink, HandsOnEveryPageInOrderThenEndsOnItsThread)
{
    RecordingSink target;
    Ending ending;
    {
        BackgroundSink sink(target, ending.callback(), 2);
        for (int n = 1; n <= 50; ++n)
            sink.addPage(pageNumber(n));
        sink.finish();
    }
    std::vector<int> expected(50);
    for (int n = 1; n <= 50; ++n)
        expected[n - 1] = n;
    EXPECT_EQ(target.numbers, expected);
    EXPECT_EQ(ending.calls, 1);
    EXPECT_TRUE(ending.complete);
    EXPECT_NE(target.thread, std::this_thread::get_id());
    EXPECT_EQ(ending.thread, target.thread);
}

TEST(BackgroundSink, TheTargetsErrorReachesTheLayoutAndTheDocumentIsAbandoned)
{
    RecordingSink target;
    target.failAt = 3;
    Ending ending;
    BackgroundSink sink(target, ending.callback(), 1);
    // The error shows on a later addPage() or, at the latest, on finish().
    EXPECT_THROW(
        {
            for (int n = 1; n <= 1000; ++n)
                sink.addPage(pageNumber(n));
            sink.finish();
        },
        std::runtime_error);
    EXPECT_THROW(sink.finish(), std::runtime_error);
    EXPECT_EQ(target.numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(ending.calls, 1);
    EXPECT_FALSE(ending.complete);
}

TEST(BackgroundSink, ALayoutThatFailsDropsTheWaitingPages)
{
    RecordingSink target;
    Ending ending;
    {
        BackgroundSink sink(target, ending.callback(), 8);
        for (int n = 1; n <= 5; ++n)
            sink.addPage(pageNumber(n));
        // no finish(): the layout threw
    }
    EXPECT_EQ(ending.calls, 1);
    EXPECT_FALSE(ending.complete);
    EXPECT_LE(target.numbers.size(), 5u);
}
