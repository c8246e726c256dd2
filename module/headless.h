#pragma once
// Aids for headless runs and tests, switched on by the environment variable
// R20_AUTO_CLOSE_MS (a host sets it before calling the exports): every window the module
// shows closes itself that many milliseconds after it was shown (while Qt's event loop runs,
// as it does in a modal window), and messages are written to standard error and answered
// with OK instead of waiting in a box.

#include <memory>

class QWidget;
namespace forms {
class ScopedMessageHandler;
}

namespace r20module {

// The delay in milliseconds, or -1 when the variable is not set to a number >= 0.
int autoCloseDelay();

// The message handler of headless runs (writes to standard error), or null when not headless.
std::unique_ptr<forms::ScopedMessageHandler> headlessMessageHandler();

// Makes the window close itself after the delay when headless.
void armAutoClose(QWidget *window);

} // namespace r20module
