#pragma once
// r20 ends on SIGTERM and SIGINT as Cancel ends a request: the running statement is
// interrupted, the module's temporary files are removed (files/temporaries.h), and the program
// exits 143 or 130 (128 + the signal), saying so on the error stream. The signals are taken by
// a thread of their own (sigwait): startStopSignals() goes first in main, before any other
// thread exists, so that every thread has them blocked.

#include <functional>

namespace cli {

void startStopSignals();

// While one lives, a stop calls its function first, from the signals' thread (it interrupts
// the running statement).
class InterruptOnStop {
public:
    explicit InterruptOnStop(std::function<void()> interrupt);
    ~InterruptOnStop();
    InterruptOnStop(const InterruptOnStop &) = delete;
    InterruptOnStop &operator=(const InterruptOnStop &) = delete;
};

} // namespace cli
