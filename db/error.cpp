#include "db/error.h"

#include "db/identifier.h"

#include <QStringList>

namespace db {

Error::Error(const QString &message, int code)
    : errors::Error(message), code_(code), category_(oracleCategory(code))
{
}

Error::Error(const QString &message, int code, CodeFamily family, Category category)
    : errors::Error(message), code_(code), family_(family), category_(category)
{
}

QString Error::codeText() const
{
    if (code_ == 0)
        return {};
    if (family_ == CodeFamily::Sqlite)
        return QStringLiteral("SQLite %1").arg(code_);
    return QStringLiteral("ORA-%1").arg(code_, 5, 10, QLatin1Char('0'));
}

Error Error::rephrased(const QString &message) const
{
    Error e(message, code_, family_, category_);
    e.action_ = action_;
    e.statementName_ = statementName_;
    return e;
}

Error onlyReadingAllowed()
{
    return Error(QStringLiteral("ORA-01031: insufficient privileges (this session may only read)"),
                 1031);
}

bool isConnectionLost(int oraCode)
{
    switch (oraCode) {
    case 28:    // your session has been killed
    case 31:    // your session has been marked for kill
    case 45:    // your session has been terminated
    case 1012:  // not logged on
    case 1033:  // initialization or shutdown in progress
    case 1034:  // ORACLE not available
    case 1089:  // immediate shutdown or close in progress
    case 1092:  // ORACLE instance terminated, disconnection forced
    case 2396:  // exceeded maximum idle time
    case 3113:  // end-of-file on communication channel
    case 3114:  // not connected to ORACLE
    case 3135:  // connection lost contact
    case 12153: // TNS: not connected
    case 12537: // TNS: connection closed
    case 12547: // TNS: lost contact
    case 12570: // TNS: packet reader failure
    case 12571: // TNS: packet writer failure
    case 12583: // TNS: no reader
        return true;
    default: return false;
    }
}

Category oracleCategory(int oraCode)
{
    if (isConnectionLost(oraCode))
        return Category::Unreachable;
    switch (oraCode) {
    case 12154: // TNS: could not resolve the connect identifier
    case 12170: // TNS: connect timeout
    case 12505: // TNS: listener does not know of the SID
    case 12514: // TNS: listener does not know of the service
    case 12535: // TNS: operation timed out
    case 12541: // TNS: no listener
    case 12543: // TNS: destination host unreachable
    case 12545: // connect failed because the target host does not exist
        return Category::Unreachable;
    case 1005:  // null password given; logon denied
    case 1017:  // invalid username/password; logon denied
    case 1045:  // user lacks CREATE SESSION privilege
    case 28000: // the account is locked
    case 28001: // the password has expired
        return Category::LoginRefused;
    case 1:    // unique constraint violated
    case 1400: // cannot insert NULL
    case 1407: // cannot update to NULL
    case 2290: // check constraint violated
    case 2291: // parent key not found
    case 2292: // child record found
        return Category::Constraint;
    case 1013: // user requested cancel of current operation (OCIBreak)
        return Category::Cancelled;
    case 3156: // OCI call timed out (OCI_ATTR_CALL_TIMEOUT)
        return Category::TimedOut;
    default: return Category::Other;
    }
}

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
