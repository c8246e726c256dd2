#include "db/oracle/oracle_backend.h"

#include "db/error.h"
#include "db/oracle/oci_session.h"
#include "db/oracle/oci_statement.h"

#include <algorithm>
#include <vector>

namespace db::oracle {

namespace {

// A session that may only read runs each query in a transaction of its own that can change
// nothing (SET TRANSACTION must open it), and ends it when the query is done.
class ReadOnlyTransaction {
public:
    explicit ReadOnlyTransaction(Session &session) : s_(session)
    {
        Statement(s_, QStringLiteral("SET TRANSACTION READ ONLY")).execute(false);
    }
    ~ReadOnlyTransaction() { s_.rollback(); }
    ReadOnlyTransaction(const ReadOnlyTransaction &) = delete;
    ReadOnlyTransaction &operator=(const ReadOnlyTransaction &) = delete;

private:
    Session &s_;
};

class OracleBackend final : public Backend {
public:
    explicit OracleBackend(const ConnectParams &p)
        : session_(p.database, p.userName, p.password, p.callTimeoutMs), readOnly_(p.readOnly)
    {
    }

    void execute(const QString &sql, const Params &params) override
    {
        if (readOnly_) {
            query(sql, params);
            return;
        }
        session_.requireAlive();
        Statement st(session_, sql);
        st.bind({&params});
        st.execute();
    }

    void executeBatch(const QString &sql, const std::vector<Params> &rows) override
    {
        if (rows.empty())
            return;
        if (readOnly_)
            throw onlyReadingAllowed();
        session_.requireAlive();
        Statement st(session_, sql);
        // One commit with the last block: a failure in any block (array DML keeps the rows
        // before the failing one) undoes the whole batch, as it would undo one statement.
        try {
            for (size_t first = 0; first < rows.size(); first += kBatchRows) {
                const size_t end = std::min(rows.size(), first + kBatchRows);
                std::vector<const Params *> block;
                for (size_t i = first; i < end; ++i)
                    block.push_back(&rows[i]);
                st.bind(block);
                st.execute(end == rows.size());
            }
        } catch (...) {
            session_.rollback();
            throw;
        }
    }

    DataSet query(const QString &sql, const Params &params) override
    {
        session_.requireAlive();
        Statement st(session_, sql);
        // Prepared, not run: the server has said what kind of statement the text is.
        if (readOnly_ && !st.isQuery())
            throw onlyReadingAllowed();
        st.bind({&params});
        if (!readOnly_)
            return st.query();
        const ReadOnlyTransaction transaction(session_);
        return st.query();
    }

    void queryBlocks(const QString &sql, const Params &params, const BlockSink &sink) override
    {
        session_.requireAlive();
        Statement st(session_, sql);
        st.bind({&params});
        st.queryBlocks(sink);
    }

    void interrupt() override { session_.interrupt(); }
    void resume() override { session_.resume(); }
    int openStatements() const override { return session_.openStatements(); }

private:
    Session session_;
    bool readOnly_;
};

} // namespace

std::unique_ptr<Backend> openBackend(const ConnectParams &params)
{
    return std::make_unique<OracleBackend>(params);
}

} // namespace db::oracle
