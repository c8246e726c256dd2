#pragma once
// Errors of the access layer carry the database's own message text and its ORA-style code.
// On the way up they also learn what the module was doing when the database refused (the
// action) and, where a caller knows it, the name of the statement ("Q_Relatorio"), as
// context for the log. Neither the statement text nor a bound value is ever part of an
// error: they may hold what a user typed, or a password.

#include "errors/error.h"

#include <QString>

namespace db {

// What the access layer was doing when the error came.
enum class Action { Unknown, Connect, Prepare, Execute, Fetch, Commit };

class Error : public errors::Error {
public:
    explicit Error(const QString &message, int code = 0) : errors::Error(message), code_(code) {}
    // message(): the database's message, exactly as the user sees it; the context is not part
    // of it.
    int code() const { return code_; }   // the backend's error number, 0 when none

    Action action() const { return action_; }
    QString statementName() const { return statementName_; }
    // "fetch Q_Relatorio", "connect", or empty when nothing is known.
    QString context() const;

    // Context is added on the way up: the first action and the first name given stay, as
    // the innermost code knows best. A statement name that is not a plain name is ignored.
    Error &addAction(Action action);
    Error &addStatementName(const QString &name);

private:
    int code_;
    Action action_ = Action::Unknown;
    QString statementName_;
};

QString actionName(Action action);   // "connect", "prepare", ...; empty for Unknown

// Runs `step`; a db::Error leaving it is marked with the action unless it has one already.
template <class Step>
auto during(Action action, Step &&step) -> decltype(step())
{
    try {
        return step();
    } catch (Error &e) {
        e.addAction(action);
        throw;
    }
}

// Runs `step`, the work of the statement the module knows by `name`; a db::Error leaving it
// carries the name.
template <class Step>
auto runningStatement(const QString &name, Step &&step) -> decltype(step())
{
    try {
        return step();
    } catch (Error &e) {
        e.addStatementName(name);
        throw;
    }
}

} // namespace db
