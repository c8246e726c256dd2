#pragma once
// The interface each database backend implements. A backend is one open session.

#include "db/dataset.h"
#include "db/params.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace db {

// A query's rows as they arrive, a block of rows at a time, each block a data set with the
// result's fields; it returns false to stop reading.
using BlockSink = std::function<bool(const DataSet &block)>;

// Connect parameters. The password is kept until the connect is done (Connection wipes it
// then); it is never logged and never part of an error text.
struct ConnectParams {
    QString database; // "sqlite:<folder>" for the embedded backend, else an Oracle connect identifier
    QString userName;
    QString password;
    std::map<QString, QString> extra; // e.g. "DEFAULT COMPANY"; names as given
    // A console's session: statements may only read. The embedded backend refuses writes,
    // ATTACH, DETACH, VACUUM, pragmas and transactions; Oracle runs only a query (the statement
    // type OCI gives it), each in a read-only transaction of its own.
    bool readOnly = false;
    // Oracle: the longest one round trip to the server may take, in milliseconds (0: no limit);
    // a call that takes longer fails with ORA-03156. Clients before Oracle 18 have no such
    // limit and ignore it. The embedded backend has nothing to wait for.
    int callTimeoutMs = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Runs a statement or an anonymous block; each statement is committed on its own.
    virtual void execute(const QString &sql, const Params &params) = 0;
    // Runs one statement once per parameter set, in as few round trips as the backend can.
    virtual void executeBatch(const QString &sql, const std::vector<Params> &rows) = 0;
    // Runs a query and returns all of its rows, with the connection's type mapping applied.
    virtual DataSet query(const QString &sql, const Params &params) = 0;
    // The same rows for a caller that passes them on at once, never holding more than a block:
    // every block goes to `sink` (the first one even when empty) until the rows end or the sink
    // says stop. The type mapping is query()'s; a column described from its values (an
    // expression on the embedded database) is described from the first block.
    virtual void queryBlocks(const QString &sql, const Params &params, const BlockSink &sink) = 0;

    // The only call another thread may make while a statement runs: the running statement, and
    // any started before resume(), fail with a db::Error of category Cancelled.
    virtual void interrupt() = 0;
    // Statements run normally again (called while none runs).
    virtual void resume() = 0;
    // Statements prepared and not yet released.
    virtual int openStatements() const = 0;
};

} // namespace db
