#pragma once
// How the GUI layer runs event handlers: an error that reaches it is shown in the default error
// box and the window stays open; the silent abort ends the action without a message. No
// exception may travel through Qt's event loop, so every handler bound to a signal or an event
// runs through runHandler() (guarded() wraps one for connect()).

#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace forms {

// What the error box shows for an error: the text, and the catalogue reference a support ticket
// quotes ("R20-1601"; empty for an error that is no catalogue entry).
struct ErrorBoxText {
    QString text;
    QString reference;
};

// The box for an error: the module's own errors in their catalogue text, a database error as
// the text of its category with the database's code; nothing for the silent abort.
std::optional<ErrorBoxText> errorBoxText(std::exception_ptr error);

// The default error handler, for code that catches on its own: shows errorBoxText() in the
// error box.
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
