#include "db/oracle/oci_session.h"

#include "db/error.h"
#include "errors/catalogue.h"
#include "db/oracle/oci_convert.h"
#include "db/secret.h"

#include <QByteArray>

namespace db::oracle {

using namespace oci;

namespace {

const OraText *text(const QByteArray &bytes)
{
    return reinterpret_cast<const OraText *>(bytes.constData());
}

} // namespace

Session::Session(const QString &database, const QString &userName, const QString &password)
    : api_(oci::api())
{
    try {
        const sword rc = api_.EnvNlsCreate(&env_, OCI_THREADED, nullptr, nullptr, nullptr, nullptr, 0,
                                           nullptr, AL32UTF8, AL32UTF8);
        if (rc != OCI_SUCCESS) {
            if (!env_)
                throw Error(
                    errors::text(errors::Message::OracleEnvironmentFailed, {QString::number(rc)}));
            fail(rc, env_, OCI_HTYPE_ENV);
        }
        void *err = nullptr;
        if (api_.HandleAlloc(env_, &err, OCI_HTYPE_ERROR, 0, nullptr) != OCI_SUCCESS)
            throw Error(errors::text(errors::Message::OracleErrorHandleFailed));
        err_ = static_cast<OCIError *>(err);

        const QByteArray db = database.toUtf8();
        const QByteArray user = userName.toUtf8();
        QByteArray secret = password.toUtf8();
        const sword logon =
            api_.Logon2(env_, err_, &svc_, text(user), ub4(user.size()), text(secret),
                        ub4(secret.size()), text(db), ub4(db.size()), OCI_LOGON2_STMTCACHE);
        wipe(secret);
        if (logon != OCI_SUCCESS && logon != OCI_SUCCESS_WITH_INFO) {
            svc_ = nullptr;
            fail(logon, err_, OCI_HTYPE_ERROR);
        }
    } catch (...) {
        release();
        throw;
    }
}

Session::~Session()
{
    release();
}

void Session::release()
{
    // On a lost link the log-off would only wait for a dead peer; freeing the environment
    // frees every handle made under it.
    if (svc_ && !lost())
        api_.Logoff(svc_, err_);
    if (env_)
        api_.HandleFree(env_, OCI_HTYPE_ENV);
    svc_ = nullptr;
    err_ = nullptr;
    env_ = nullptr;
}

void Session::check(sword status)
{
    if (status == OCI_SUCCESS || status == OCI_SUCCESS_WITH_INFO)
        return;
    fail(status, err_, OCI_HTYPE_ERROR);
}

void Session::fail(sword status, void *handle, ub4 handleType)
{
    OraText buf[4096] = {};
    sb4 code = 0;
    QString message;
    if (handle && status != OCI_INVALID_HANDLE &&
        api_.ErrorGet(handle, 1, nullptr, &code, buf, ub4(sizeof buf), handleType) == OCI_SUCCESS)
        message = QString::fromUtf8(reinterpret_cast<const char *>(buf)).trimmed();
    if (message.isEmpty())
        message = errors::text(errors::Message::OracleCallFailed, {QString::number(status)});
    if (isConnectionLost(code))
        lostCode_ = code;
    throw Error(message, code);
}

void Session::rollback()
{
    if (svc_ && !lost())
        api_.TransRollback(svc_, err_, OCI_DEFAULT);
}

void Session::requireAlive() const
{
    if (lost())
        throw Error(errors::text(errors::Message::ConnectionWasLost,
                                 {QStringLiteral("%1").arg(lostCode_, 5, 10, QLatin1Char('0'))}),
                    lostCode_);
}

} // namespace db::oracle
