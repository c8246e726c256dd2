#pragma once
// The silent abort: ends the current action without any message. Event handlers run through
// runHandler() (handlers.h) swallow it.

#include <exception>

namespace forms {

class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void abortSilently()
{
    throw SilentAbort();
}

} // namespace forms
