#include "data/global_library.h"

#include "data/notification_log.h"
#include "data/role_password.h"
#include "data/shared_queries.h"
#include "db/error.h"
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
    // Oracle takes no bind variable in SET ROLE; the setting is letters and digits only.
    const QString role = rolePassword();
    try {
        connection.execute(QStringLiteral("SET ROLE TULMO_USER IDENTIFIED BY ") + role);
    } catch (const db::Error &e) {
        // A driver may quote the statement back; the password must not leave in the message.
        QString message = e.message();
        throw e.rephrased(message.replace(role, QStringLiteral("***")));
    }
    connection.execute(QStringLiteral("BEGIN TULMO.SET_NLS_PARAMETERS; END;"));
    setSessionCompany(connection, companyFromText(connection.extra(kDefaultCompany)));
}

void TGlobal_Library::SaveLog(const QString &msg, const QString &Nome)
{
    NotificationLog().save(msg, Nome);
}

} // namespace data
