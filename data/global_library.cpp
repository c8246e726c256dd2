#include "data/global_library.h"

#include "data/call_timeout.h"
#include "data/notification_log.h"
#include "data/role_password.h"
#include "data/shared_queries.h"
#include "db/error.h"
#include "db/secret.h"
#include "plaintext/module_locale.h"

#include <QLocale>

namespace data {

TGlobal_Library *Global_Library = nullptr;

namespace {
const QString kDefaultCompany = QStringLiteral("DEFAULT COMPANY");
}

TGlobal_Library::TGlobal_Library(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Global_Library"));
    DBXConnection.afterConnect = [this](db::Connection &c) { DBXConnectionAfterConnect(c); };
    DBXConnection.setCallTimeoutMs(callTimeoutMs());
}

TGlobal_Library::~TGlobal_Library()
{
    DBXConnection.close();
}

double companyFromText(const QString &text)
{
    QLocale locale = plaintext::moduleLocale();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    return ok ? value : 0.0;
}

void TGlobal_Library::DBXConnectionAfterConnect(db::Connection &connection)
{
    QString role = rolePassword();
    QString statement = roleStatement(role);
    try {
        connection.execute(statement);
    } catch (const db::Error &e) {
        // A driver may quote the statement back; the password must not leave in the message.
        QString message = e.message();
        db::Error masked = e.rephrased(message.replace(role, QStringLiteral("***")));
        db::wipe(statement);
        db::wipe(role);
        throw masked;
    }
    db::wipe(statement);
    db::wipe(role);
    connection.execute(QStringLiteral("BEGIN TULMO.SET_NLS_PARAMETERS; END;"));
    const QString company = connection.extra(kDefaultCompany);
    setSessionCompany(connection, companyFromText(company), company);
}

void TGlobal_Library::SaveLog(const QString &msg, const QString &Nome)
{
    NotificationLog().save(msg, Nome);
}

} // namespace data
