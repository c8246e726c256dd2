#include "db/error.h"

#include "db/identifier.h"

#include <QStringList>

namespace db {

QString actionName(Action action)
{
    switch (action) {
    case Action::Connect: return QStringLiteral("connect");
    case Action::Prepare: return QStringLiteral("prepare");
    case Action::Execute: return QStringLiteral("execute");
    case Action::Fetch: return QStringLiteral("fetch");
    case Action::Commit: return QStringLiteral("commit");
    case Action::Unknown: break;
    }
    return {};
}

QString Error::context() const
{
    QStringList parts;
    if (action_ != Action::Unknown)
        parts << actionName(action_);
    if (!statementName_.isEmpty())
        parts << statementName_;
    return parts.join(u' ');
}

Error &Error::addAction(Action action)
{
    if (action_ == Action::Unknown)
        action_ = action;
    return *this;
}

Error &Error::addStatementName(const QString &name)
{
    // Only a name: a statement's text, handed here by mistake, must not reach a log.
    if (statementName_.isEmpty() && isPlainName(name, {.maxLength = 0}))
        statementName_ = name;
    return *this;
}

} // namespace db
