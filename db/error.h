#pragma once
// Errors of the access layer carry the database's own message text and its ORA-style code.
// On the way up they also learn what the module was doing when the database refused (the
// action) and, where a caller knows it, the name of the statement ("Q_Relatorio"), as
// context for the log. Neither the statement text nor a bound value is ever part of an
// error: they may hold what a user typed, or a password.
//
// Each error also carries its category, the kind of failure whatever the backend, so the error
// box can say it in the user's words without the database's own (often English) text.

#include "errors/error.h"

#include <QString>

namespace db {

// What the access layer was doing when the error came.
enum class Action { Unknown, Connect, Prepare, Execute, Fetch, Commit };

// The kind of failure, the same for both backends.
enum class Category {
    Other,
    Unreachable,  // the connection was lost, or could not be opened
    LoginRefused, // wrong user or password, locked account, no right to log on
    Constraint,   // a write broke a unique, foreign-key or not-null rule
    Cancelled,    // the statement was interrupted (Connection::interrupt)
    TimedOut,     // the statement did not answer within the connection's call timeout
};

// How the backend numbers its errors.
enum class CodeFamily { Oracle, Sqlite };

class Error : public errors::Error {
public:
    // An error numbered as Oracle numbers them (ORA-nnnnn; 0 when none); the category follows
    // from the number.
    explicit Error(const QString &message, int code = 0);
    // An error numbered by another engine, its category given by the backend that knows them.
    Error(const QString &message, int code, CodeFamily family, Category category);

    // message(): the database's message, exactly as the user sees it; the context is not part
    // of it.
    int code() const { return code_; } // the backend's error number, 0 when none
    Category category() const { return category_; }
    // The code as the backend names it ("ORA-03113", "SQLite 2067"), empty when there is none.
    QString codeText() const;

    Action action() const { return action_; }
    QString statementName() const { return statementName_; }
    // "fetch Q_Relatorio", "connect", or empty when nothing is known.
    QString context() const;

    // Context is added on the way up: the first action and the first name given stay, as
    // the innermost code knows best. A statement name that is not a plain name is ignored.
    Error &addAction(Action action);
    Error &addStatementName(const QString &name);

    // The same error (code, category, context) with another message.
    Error rephrased(const QString &message) const;

private:
    int code_;
    CodeFamily family_ = CodeFamily::Oracle;
    Category category_;
    Action action_ = Action::Unknown;
    QString statementName_;
};

QString actionName(Action action); // "connect", "prepare", ...; empty for Unknown

// What a session that may only read (ConnectParams::readOnly) answers to anything else: ORA-01031.
Error onlyReadingAllowed();

// True for the Oracle errors after which the session is gone (killed, shut down, link lost).
bool isConnectionLost(int oraCode);
// The category of an Oracle error number.
Category oracleCategory(int oraCode);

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
