#pragma once
// How the GUI layer runs event handlers: an error that reaches it is shown in the default error
// box and the window stays open; the silent abort ends the action without a message. No
// exception may travel through Qt's event loop, so every handler bound to a signal or an event
// runs through runHandler() (guarded() wraps one for connect()).

#include <exception>
#include <functional>

namespace forms {

// The default error handler, for code that catches on its own: shows the error's text in the
// error box, a database error inside the module's own text; the silent abort shows nothing.
void handleException(std::exception_ptr error);

// Runs the handler; returns false when it ended with an error or the silent abort.
bool runHandler(const std::function<void()> &handler);

// A callable for QObject::connect that runs the handler through runHandler().
template <class F>
auto guarded(F handler)
{
    return [h = std::function<void()>(std::move(handler))] { runHandler(h); };
}

} // namespace forms
