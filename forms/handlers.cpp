#include "forms/handlers.h"

#include "db/error.h"
#include "errors/error.h"
#include "forms/abort.h"
#include "forms/messages.h"

#include <QString>

namespace forms {

void handleException(std::exception_ptr error)
{
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort &) {
        return;
    } catch (const db::Error &e) {
        // The database's own message (often English) as the detail of the module's text.
        text = errors::text(errors::Message::DatabaseError, {e.message()});
    } catch (const errors::Error &e) {
        text = e.message();
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = errors::text(errors::Message::UnknownError);
    }
    // Shown outside the catch block: the box runs a nested event loop.
    showError(text);
}

bool runHandler(const std::function<void()> &handler)
{
    std::exception_ptr error;
    try {
        handler();
        return true;
    } catch (...) {
        error = std::current_exception();
    }
    handleException(error);
    return false;
}

} // namespace forms
