#include "forms/handlers.h"

#include "db/error.h"
#include "errors/error.h"
#include "forms/abort.h"
#include "forms/messages.h"

#include <QtGlobal>

#include <utility>

namespace forms {

namespace {

errors::Message databaseMessage(const db::Error &e)
{
    using errors::Message;
    switch (e.category()) {
    case db::Category::Unreachable: return Message::DatabaseUnreachable;
    case db::Category::LoginRefused: return Message::DatabaseLoginRefused;
    case db::Category::Constraint: return Message::DatabaseConstraint;
    case db::Category::TimedOut: return Message::DatabaseCallTimedOut;
    case db::Category::Cancelled:
    case db::Category::Other: break;
    }
    return e.code() == 0 ? Message::DatabaseErrorWithoutCode : Message::DatabaseError;
}

// The database's own text (often English) stays out of the box; the log keeps it beside the
// reference the user sees, for whoever takes the ticket.
ErrorBoxText databaseBox(const db::Error &e)
{
    const errors::Message id = databaseMessage(e);
    const QStringList details =
        id == errors::Message::DatabaseCallTimedOut
            ? QStringList{e.statementName().isEmpty() ? QStringLiteral("—") : e.statementName(),
                          e.codeText()}
            : QStringList{e.codeText()};
    ErrorBoxText box{errors::text(id, details), errors::reference(id)};
    qWarning("%s %s [%s]: %s", qUtf8Printable(box.reference), qUtf8Printable(e.codeText()),
             qUtf8Printable(e.context()), qUtf8Printable(e.message()));
    return box;
}

} // namespace

std::optional<ErrorBoxText> errorBoxText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(std::move(error));
    } catch (const SilentAbort &) {
        return std::nullopt;
    } catch (const db::Error &e) {
        if (e.category() == db::Category::Cancelled)
            return std::nullopt; // the user's own Cancel: nothing to report
        return databaseBox(e);
    } catch (const errors::ModuleError &e) {
        return ErrorBoxText{e.message(), e.reference()};
    } catch (const errors::Error &e) {
        return ErrorBoxText{e.message(), {}};
    } catch (const std::exception &e) {
        return ErrorBoxText{QString::fromUtf8(e.what()), {}};
    } catch (...) {
        return ErrorBoxText{errors::text(errors::Message::UnknownError),
                            errors::reference(errors::Message::UnknownError)};
    }
}

void handleException(std::exception_ptr error)
{
    // Shown outside the catch blocks: the box runs a nested event loop.
    if (const std::optional<ErrorBoxText> box = errorBoxText(std::move(error)))
        showError(box->text, box->reference);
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
