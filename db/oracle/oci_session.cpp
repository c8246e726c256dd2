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

Session::Session(const QString &database, const QString &userName, const QString &password,
                 int callTimeoutMs)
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
        void *breakErr = nullptr;
        if (api_.HandleAlloc(env_, &breakErr, OCI_HTYPE_ERROR, 0, nullptr) != OCI_SUCCESS)
            throw Error(errors::text(errors::Message::OracleErrorHandleFailed));
        breakErr_ = static_cast<OCIError *>(breakErr);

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
        setCallTimeout(callTimeoutMs);
    } catch (...) {
        release();
        throw;
    }
}

Session::~Session()
{
    release();
}

void Session::setCallTimeout(int callTimeoutMs)
{
    if (callTimeoutMs <= 0)
        return;
    ub4 ms = ub4(callTimeoutMs);
    // A client before 18c refuses the attribute (ORA-24315): it then waits as long as the
    // server takes, as every client did before.
    api_.AttrSet(svc_, OCI_HTYPE_SVCCTX, &ms, 0, OCI_ATTR_CALL_TIMEOUT, err_);
}

void Session::interrupt()
{
    interrupted_ = true;
    if (svc_ && !lost())
        api_.Break(svc_, breakErr_);
}

void Session::resume()
{
    interrupted_ = false;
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
    breakErr_ = nullptr;
    env_ = nullptr;
}

void Session::check(sword status)
{
    if (status != OCI_SUCCESS && status != OCI_SUCCESS_WITH_INFO)
        fail(status, err_, OCI_HTYPE_ERROR);
    // A break that came between two calls stops the statement at the next one.
    if (interrupted_)
        throw Error(QStringLiteral("ORA-01013: user requested cancel of current operation"), 1013);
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
    if (code == 1013 && svc_)
        api_.Reset(svc_, err_); // the connection takes calls again after a break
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
