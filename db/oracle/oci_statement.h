#pragma once
// One OCI statement on a session: named binds (one value or an array per parameter), execution
// with commit on success, and queries described, defined and fetched in blocks of rows.

#include "db/backend.h"
#include "db/dataset.h"
#include "db/oracle/oci_convert.h"
#include "db/oracle/oci_session.h"
#include "db/params.h"

#include <QString>

#include <functional>
#include <vector>

namespace db::oracle {

class Statement {
public:
    // Prepares the text (through the session's statement cache).
    Statement(Session &session, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isQuery() const { return isQuery_; }

    // Binds every parameter the text names, one value per row (rows.size() executions).
    // A row without a value for a name fails like Oracle (ORA-01008); names match without case.
    void bind(const std::vector<const Params *> &rows);
    // Runs a non-query once per bound row, committing on success unless told not to.
    void execute(bool commit = true);
    // Runs a query and reads every row with the connection's type mapping. A statement that
    // is not a query runs once and gives an empty data set.
    DataSet query();
    // The same rows a fetch block at a time (Backend::queryBlocks).
    void queryBlocks(const BlockSink &sink);

    // Rows per fetch call for a row of this many bytes in the define buffers.
    static oci::ub4 rowsPerFetch(oci::sb8 rowBytes);

private:
    struct Column;
    // Every fetch block's rows go to `take` until the rows end or it returns false.
    using RowsSink = std::function<bool(const std::vector<Field> &, std::vector<DataSet::Row> &&)>;
    void fetchBlocks(const RowsSink &take);
    DataSet fetchAll();
    std::vector<Column> describe();
    void define(std::vector<Column> &columns, oci::ub4 rows);
    Value read(const Column &column, oci::ub4 row);
    QByteArray readLob(oci::OCILobLocator *lob, bool characters);

    Session &s_;
    QString sql_; // wiped at the end when it holds a password (SET ROLE)
    oci::OCIStmt *stmt_ = nullptr;
    bool isQuery_ = false;
    bool holdsSecret_ = false;
    oci::ub4 iterations_ = 1;
    std::vector<BindBuffer> binds_;
    int exceptionsAtStart_ = 0;
};

} // namespace db::oracle
