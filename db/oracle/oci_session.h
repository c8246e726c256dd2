#pragma once
// One OCI session: its environment, error handle and service context, the check that turns
// an OCI status into db::Error with the database's text and ORA code, and the memory of a
// lost connection so later calls fail at once instead of waiting on a dead link.

#include "db/oracle/oci_api.h"

#include <QString>

#include <atomic>

namespace db::oracle {

class Session {
public:
    // Logs on to the net service name. The password is used for the logon call only: the
    // bytes handed to the client are wiped right after, and no error text carries it.
    // A call timeout above 0 limits every round trip (clients before 18c lack it: no limit).
    Session(const QString &database, const QString &userName, const QString &password,
            int callTimeoutMs = 0);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    const oci::Api &api() const { return api_; }
    oci::OCIEnv *env() const { return env_; }
    oci::OCIError *err() const { return err_; }
    oci::OCISvcCtx *svc() const { return svc_; }

    // Throws db::Error when the status is a failure; OCI_SUCCESS_WITH_INFO passes.
    void check(oci::sword status);
    // Throws db::Error when an earlier call found the connection lost.
    void requireAlive() const;
    bool lost() const { return lostCode_ != 0; }
    // Undoes the open transaction (what a failed batch left); errors are not reported.
    void rollback();

    // From another thread: breaks the running call (it fails with ORA-01013) and makes every
    // later check fail the same way until resume().
    void interrupt();
    void resume();

    // Statements prepared on the session and not yet released.
    int openStatements() const { return openStatements_; }
    void statementOpened() { ++openStatements_; }
    void statementReleased() { --openStatements_; }

private:
    void setCallTimeout(int callTimeoutMs);
    [[noreturn]] void fail(oci::sword status, void *handle, oci::ub4 handleType);
    void release();

    const oci::Api &api_;
    oci::OCIEnv *env_ = nullptr;
    oci::OCIError *err_ = nullptr;
    oci::OCISvcCtx *svc_ = nullptr;
    oci::OCIError *breakErr_ = nullptr; // the interrupting thread's own error handle
    int lostCode_ = 0;
    std::atomic<bool> interrupted_ = false;
    int openStatements_ = 0;
};

} // namespace db::oracle
