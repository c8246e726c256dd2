#pragma once
// One OCI session: its environment, error handle and service context, the check that turns
// an OCI status into db::Error with the database's text and ORA code, and the memory of a
// lost connection so later calls fail at once instead of waiting on a dead link.

#include "db/oracle/oci_api.h"

#include <QString>

namespace db::oracle {

class Session {
public:
    // Logs on to the net service name. The password is used for the logon call only: the
    // bytes handed to the client are wiped right after, and no error text carries it.
    Session(const QString &database, const QString &userName, const QString &password);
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

private:
    [[noreturn]] void fail(oci::sword status, void *handle, oci::ub4 handleType);
    void release();

    const oci::Api &api_;
    oci::OCIEnv *env_ = nullptr;
    oci::OCIError *err_ = nullptr;
    oci::OCISvcCtx *svc_ = nullptr;
    int lostCode_ = 0;
};

} // namespace db::oracle
