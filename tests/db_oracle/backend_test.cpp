// The OCI backend driven through db::Connection against a stand-in client library
// (fake_oci.cpp): what reaches OCI for binds, batches and queries, how rows come back in
// blocks with the type mapping, and how database errors and lost connections surface.

#include "fake_oci.h"

#include "db/connection.h"
#include "db/error.h"
#include "db/oracle/oci_api.h"
#include "errors/catalogue.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

using namespace db;
using namespace db::oracle::oci;

namespace {

std::int64_t asInt(const std::optional<std::string> &bytes)
{
    std::int64_t v = 0;
    EXPECT_TRUE(bytes && bytes->size() == 8);
    if (bytes && bytes->size() == 8)
        std::memcpy(&v, bytes->data(), 8);
    return v;
}

double asDouble(const std::optional<std::string> &bytes)
{
    double v = 0;
    EXPECT_TRUE(bytes && bytes->size() == 8);
    if (bytes && bytes->size() == 8)
        std::memcpy(&v, bytes->data(), 8);
    return v;
}

std::string oracleDate(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    const char b[7] = {char(y / 100 + 100), char(y % 100 + 100), char(mo),   char(d),
                       char(h + 1),         char(mi + 1),        char(s + 1)};
    return std::string(b, 7);
}

class OracleBackend : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        qputenv("R20_OCI_LIB_DIR", R20_FAKE_OCI_DIR);
        // The backend's loader opens this same file and so shares this instance.
        void *lib = dlopen(R20_FAKE_OCI_DIR "/libclntsh.so", RTLD_NOW | RTLD_GLOBAL);
        ASSERT_NE(lib, nullptr) << dlerror();
        auto get = reinterpret_cast<FakeOci *(*)()>(dlsym(lib, "fakeOci"));
        ASSERT_NE(get, nullptr);
        fake = get();
    }

    void SetUp() override
    {
        fake->reset();
        conn.setDatabase(QStringLiteral("//dbhost:1521/TULMO"));
        conn.setUserName(QStringLiteral("R20"));
        conn.setPassword(QStringLiteral("tiger"));
    }

    void serve(std::vector<FakeColumn> columns, std::vector<std::vector<FakeCell>> rows)
    {
        fake->columns = std::move(columns);
        fake->rows = std::move(rows);
    }

    static inline FakeOci *fake = nullptr;
    Connection conn;
};

} // namespace

TEST_F(OracleBackend, LogsOnInUtf8WithStatementCacheAndLogsOffOnClose)
{
    conn.open();
    EXPECT_EQ(fake->user, "R20");
    EXPECT_EQ(fake->database, "//dbhost:1521/TULMO");
    EXPECT_EQ(fake->charset, AL32UTF8);
    EXPECT_EQ(fake->ncharset, AL32UTF8);
    EXPECT_TRUE(fake->logonMode & OCI_LOGON2_STMTCACHE);
    EXPECT_EQ(fake->liveEnvs, 1);
    conn.close();
    EXPECT_EQ(fake->logoffs, 1);
    EXPECT_EQ(fake->liveEnvs, 0);
}

// The code and text of a wrong password are part of the backend contract
// (fake_oci_contract_test.cpp); here, that a failed logon leaves nothing allocated.
TEST_F(OracleBackend, FailedLogonLeavesNoEnvironment)
{
    conn.setPassword(QStringLiteral("Wrong-Secret-77"));
    EXPECT_THROW(conn.open(), Error);
    EXPECT_FALSE(conn.isOpen());
    EXPECT_EQ(fake->liveEnvs, 0);
}

TEST_F(OracleBackend, ExecuteBindsByNameWithEachKindAndCommits)
{
    conn.open();
    conn.execute(QStringLiteral("INSERT INTO TULMO.CLAUSULA_IN ( CHAVE , \nDATA )\n"
                                "VALUES ( :CHAVE , :DADOS ) -- :COMMENTED"),
                 {{QStringLiteral("chave"), Value::int32(3)},
                  {QStringLiteral("Dados"), Value::date(QDate(2025, 3, 1))}});
    ASSERT_EQ(fake->executions.size(), 1u);
    const FakeExecution &x = fake->executions[0];
    EXPECT_EQ(x.iters, 1u);
    EXPECT_EQ(x.mode, OCI_COMMIT_ON_SUCCESS);
    ASSERT_EQ(x.binds.size(), 2u);
    EXPECT_EQ(x.binds[0].placeholder, ":CHAVE");
    EXPECT_EQ(x.binds[0].type, SQLT_INT);
    EXPECT_EQ(asInt(x.binds[0].values[0]), 3);
    EXPECT_EQ(x.binds[1].placeholder, ":DADOS");
    EXPECT_EQ(x.binds[1].type, SQLT_DAT);
    EXPECT_EQ(x.binds[1].values[0], oracleDate(2025, 3, 1));
    EXPECT_EQ(fake->releases, fake->prepares);
    EXPECT_EQ(conn.statementCount(), 1);
}

TEST_F(OracleBackend, AnonymousBlockRunsOnceWithItsBinds)
{
    conn.open();
    conn.execute(QStringLiteral("BEGIN TULMO.PKG_TULMO.SET_EMPRESA(:empresa); END;"),
                 {{QStringLiteral("EMPRESA"), Value::real(12)}});
    conn.execute(QStringLiteral("UPDATE T SET A = :x WHERE B = :X OR C = ''"),
                 {{QStringLiteral("x"), Value::text(QString())}});
    ASSERT_EQ(fake->executions.size(), 2u);
    const FakeExecution &block = fake->executions[0];
    EXPECT_EQ(block.iters, 1u);
    ASSERT_EQ(block.binds.size(), 1u);
    EXPECT_EQ(block.binds[0].type, SQLT_FLT);
    EXPECT_EQ(asDouble(block.binds[0].values[0]), 12.0);
    // One bind serves every occurrence of a name; empty text is null.
    const FakeExecution &update = fake->executions[1];
    ASSERT_EQ(update.binds.size(), 1u);
    EXPECT_EQ(update.binds[0].values[0], std::nullopt);
}

TEST_F(OracleBackend, MissingParameterFailsBeforeAnythingRuns)
{
    conn.open();
    try {
        conn.execute(QStringLiteral("DELETE TULMO.CLAUSULA_IN WHERE CHAVE = :Chave"));
        FAIL() << "ran without a value for :CHAVE";
    } catch (const Error &e) {
        EXPECT_EQ(e.code(), 1008);
        EXPECT_EQ(e.message(), "ORA-01008: not all variables bound (CHAVE)");
    }
    EXPECT_TRUE(fake->executions.empty());
    EXPECT_EQ(fake->releases, fake->prepares);
}

TEST_F(OracleBackend, BatchSendsRowsAsArraysInBlocksOfAThousand)
{
    conn.open();
    std::vector<Params> rows;
    rows.reserve(2500);
    for (int i = 0; i < 2500; ++i)
        rows.push_back({{QStringLiteral("CHAVE"), Value::int32(4)},
                        {QStringLiteral("DADOS"), i % 7 == 3 ? Value::null() : Value::int32(i)}});
    conn.executeBatch(
        QStringLiteral("INSERT INTO TULMO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:CHAVE, :DADOS)"), rows);
    EXPECT_EQ(fake->prepares, 1);
    ASSERT_EQ(fake->executions.size(), 3u);
    std::vector<std::uint32_t> iters, modes;
    for (const FakeExecution &x : fake->executions) {
        iters.push_back(x.iters);
        modes.push_back(x.mode);
    }
    EXPECT_EQ(iters, (std::vector<std::uint32_t>{1000, 1000, 500}));
    // One commit, with the last block.
    EXPECT_EQ(modes, (std::vector<std::uint32_t>{OCI_DEFAULT, OCI_DEFAULT, OCI_COMMIT_ON_SUCCESS}));
    const FakeBind &second = fake->executions[1].binds[1];
    EXPECT_EQ(second.type, SQLT_INT);
    EXPECT_EQ(asInt(second.values[1]), 1001);
    EXPECT_EQ(second.values[4], std::nullopt); // row 1004
    EXPECT_EQ(asInt(fake->executions[2].binds[1].values[499]), 2499);
    EXPECT_EQ(conn.statementCount(), 1);
}

// The type mapping is part of the backend contract; here, how a query reaches the client.
TEST_F(OracleBackend, QueryRunsWithoutRowsThenFetchesAndFreesItsDescriptors)
{
    serve({{"DATA_ABATE", SQLT_DAT, 7, 0, 0},
           {"LOGOTIPO", SQLT_BLOB, 4000, 0, 0},
           {"OBS", SQLT_CLOB, 4000, 0, 0}},
          {{FakeCell::date(oracleDate(2025, 2, 24, 3, 0, 9)),
            FakeCell::blob(std::string("BM\0\x01", 4)), FakeCell::text("Observação")}});
    conn.open();
    const DataSet ds = conn.query(QStringLiteral("SELECT * FROM V WHERE A = :A"),
                                  {{QStringLiteral("a"), Value::int32(1)}});
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(fake->executions[0].iters, 0u); // a query is executed without rows, then fetched
    EXPECT_EQ(fake->executions[0].mode, OCI_DEFAULT);
    EXPECT_EQ(fake->liveDescriptors, 0); // column descriptors and LOB locators freed
}

TEST_F(OracleBackend, QueryFetchesRowsInBlocksAndKeepsTheirOrder)
{
    conn.open();
    for (int count : {0, 1, 256, 600}) {
        SCOPED_TRACE(count);
        std::vector<std::vector<FakeCell>> rows;
        rows.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            rows.push_back({FakeCell::num(i)});
        serve({{"ID", SQLT_NUM, 22, 9, 0}}, std::move(rows));
        fake->fetchSizes.clear();
        const DataSet ds = conn.query(QStringLiteral("SELECT ID FROM T ORDER BY ID"));
        ASSERT_EQ(ds.recordCount(), count);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(ds.at(i, 0), Value::int64(i));
        EXPECT_EQ(fake->fetchSizes, std::vector<std::uint32_t>(size_t(count / 256 + 1), 256u));
    }
}

// The same rows a fetch block at a time, no more fetched once the reader says stop.
TEST_F(OracleBackend, RowsInBlocksStopFetchingWhenAsked)
{
    conn.open();
    std::vector<std::vector<FakeCell>> rows;
    for (int i = 0; i < 600; ++i)
        rows.push_back({FakeCell::num(i)});
    serve({{"ID", SQLT_NUM, 22, 9, 0}}, std::move(rows));
    fake->fetchSizes.clear();
    std::vector<int> sizes;
    conn.queryBlocks(QStringLiteral("SELECT ID FROM T ORDER BY ID"), {}, [&](const DataSet &block) {
        sizes.push_back(block.recordCount());
        EXPECT_EQ(block.at(0, 0), Value::int64(256 * qsizetype(sizes.size() - 1)));
        return sizes.size() < 2;
    });
    EXPECT_EQ(sizes, (std::vector<int>{256, 256}));
    EXPECT_EQ(fake->fetchSizes.size(), 2u);
    EXPECT_EQ(fake->liveDescriptors, 0);
}

TEST_F(OracleBackend, ValueLongerThanItsColumnFailsInsteadOfBeingCut)
{
    serve({{"SIGLA", SQLT_CHR, 2, 0, 0}}, {{FakeCell::text("MUCH LONGER THAN 8")}});
    conn.open();
    EXPECT_THROW(conn.query(QStringLiteral("SELECT SIGLA FROM T")), Error);
    EXPECT_EQ(fake->releasesDropped, 1);
    EXPECT_EQ(fake->liveDescriptors, 0);
}

TEST_F(OracleBackend, UnreadableColumnTypeFailsNamingTheColumn)
{
    serve({{"ID", SQLT_NUM, 22, 4, 0}, {"HISTORICO", SQLT_LNG, 0, 0, 0}}, {});
    conn.open();
    try {
        conn.query(QStringLiteral("SELECT ID, HISTORICO FROM T"));
        FAIL() << "a LONG column was accepted";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u"HISTORICO")) << e.what();
    }
    EXPECT_EQ(fake->liveDescriptors, 0);
}

// A console's session (r20 sql): the server's statement type decides, before anything runs;
// a query runs in a read-only transaction that ends with it.
TEST_F(OracleBackend, ReadOnlySessionRunsOnlyQueriesEachInAReadOnlyTransaction)
{
    const struct {
        const char *sql;
        bool runs;
    } cases[] = {
        {"SELECT ID FROM T WHERE ID > :ID", true},
        {"WITH A AS (SELECT ID FROM T) SELECT ID FROM A WHERE ID > :ID", true},
        {"DELETE FROM TULMO_PCP.LOTE_ENTRADA WHERE ID > :ID", false},
        {"UPDATE T SET ID = :ID", false},
        {"BEGIN TULMO.PKG_TULMO.SET_EMPRESA(:ID); END;", false},
        {"DROP TABLE T", false},
        {"GRANT DBA TO R20", false},
    };
    serve({{"ID", SQLT_NUM, 22, 9, 0}}, {{FakeCell::num(7)}});
    conn.setReadOnly(true);
    conn.open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        fake->executions.clear();
        fake->rollbackAt.clear();
        const Params params{{QStringLiteral("ID"), Value::int32(1)}};
        const QString sql = QString::fromLatin1(c.sql);
        for (const auto &run : std::vector<std::function<void()>>{[&] { conn.query(sql, params); },
                                                                  [&] { conn.execute(sql, params); }}) {
            if (c.runs) {
                run();
            } else {
                try {
                    run();
                    ADD_FAILURE() << "ran";
                } catch (const Error &e) {
                    EXPECT_EQ(e.code(), 1031);
                    EXPECT_TRUE(e.message().startsWith(u"ORA-01031")) << e.what();
                }
            }
        }
        if (!c.runs) {
            EXPECT_TRUE(fake->executions.empty());
            continue;
        }
        ASSERT_EQ(fake->executions.size(), 4u);
        for (size_t i : {0u, 2u}) {
            EXPECT_EQ(fake->executions[i].sql, "SET TRANSACTION READ ONLY");
            EXPECT_EQ(fake->executions[i].mode, OCI_DEFAULT); // no commit: it opens the transaction
            EXPECT_EQ(fake->executions[i + 1].sql, c.sql);
        }
        EXPECT_EQ(fake->rollbackAt, (std::vector<size_t>{2, 4})); // each ends with its query
    }
    EXPECT_THROW(conn.executeBatch(QStringLiteral("SELECT ID FROM T WHERE ID = :ID"),
                                   {{{QStringLiteral("ID"), Value::int32(1)}}}),
                 Error);
}

TEST_F(OracleBackend, ReadOnlyTransactionEndsWhenItsQueryFails)
{
    conn.setReadOnly(true);
    conn.open();
    fake->failCode = 942;
    fake->failText = "ORA-00942: table or view does not exist";
    fake->failAfter = 1;
    EXPECT_THROW(conn.query(QStringLiteral("SELECT ID FROM NAO_EXISTE")), Error);
    EXPECT_EQ(fake->rollbackAt, std::vector<size_t>{1});
}

// The code and text of a failed statement are part of the backend contract; here, that the
// client does not keep the failed statement for reuse.
TEST_F(OracleBackend, FailedStatementIsNotCached)
{
    conn.open();
    fake->failCode = 942;
    fake->failText = "ORA-00942: table or view does not exist";
    EXPECT_THROW(conn.execute(QStringLiteral("DELETE TULMO.NAO_EXISTE")), Error);
    EXPECT_EQ(fake->releasesDropped, 1);
    conn.execute(QStringLiteral("DELETE TULMO.CLAUSULA_IN"));
    EXPECT_EQ(fake->executions.size(), 1u);
    EXPECT_EQ(fake->releasesDropped, 1);
}

TEST_F(OracleBackend, ErrorsNameTheStepThatFailed)
{
    conn.open();
    const auto actionOf = [&](const std::function<void()> &run) {
        try {
            run();
        } catch (const Error &e) {
            return e.action();
        }
        return Action::Unknown;
    };
    fake->failCode = 1400;
    fake->failText = "ORA-01400: cannot insert NULL";
    EXPECT_EQ(actionOf([&] { conn.execute(QStringLiteral("INSERT INTO T (A) VALUES (NULL)")); }),
              Action::Execute);
    serve({{"ID", SQLT_NUM, 22, 9, 0}}, {{FakeCell::num(1)}});
    fake->loseAtFetch = 1;
    EXPECT_EQ(actionOf([&] { conn.query(QStringLiteral("SELECT ID FROM T")); }), Action::Fetch);
}

TEST_F(OracleBackend, LostConnectionMakesLaterCallsFailAtOnce)
{
    conn.open();
    fake->failCode = 3113;
    fake->failText = "ORA-03113: end-of-file on communication channel";
    try {
        conn.query(QStringLiteral("SELECT SYSDATE FROM DUAL"));
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.code(), 3113);
        EXPECT_TRUE(e.message().startsWith(u"ORA-03113")) << e.what();
    }
    const int prepares = fake->prepares;
    try {
        conn.execute(QStringLiteral("BEGIN TULMO.SET_NLS_PARAMETERS; END;"));
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.code(), 3113);
        EXPECT_EQ(e.category(), db::Category::Unreachable);
        EXPECT_EQ(e.message(), errors::text(errors::Message::ConnectionWasLost, {"03113"}));
    }
    EXPECT_EQ(fake->prepares, prepares) << "nothing was sent on the dead session";
    conn.close();
    EXPECT_EQ(fake->logoffs, 0);
    EXPECT_EQ(fake->liveEnvs, 0);
    conn.setPassword(QStringLiteral("tiger")); // the first connect wiped it
    conn.open();
    conn.execute(QStringLiteral("BEGIN TULMO.SET_NLS_PARAMETERS; END;"));
    EXPECT_EQ(fake->executions.size(), 1u);
}

// The error box names the kind of failure, not the client library's English text: each Oracle
// code the session reports lands in its category and is named as Oracle names it.
TEST_F(OracleBackend, EachOracleCodeLandsInItsCategory)
{
    struct Case {
        int code;
        Category category;
        const char *codeText;
    };
    const Case cases[] = {
        {3113, Category::Unreachable, "ORA-03113"},  {3135, Category::Unreachable, "ORA-03135"},
        {12170, Category::Unreachable, "ORA-12170"}, {12541, Category::Unreachable, "ORA-12541"},
        {1017, Category::LoginRefused, "ORA-01017"}, {28000, Category::LoginRefused, "ORA-28000"},
        {1045, Category::LoginRefused, "ORA-01045"}, {1, Category::Constraint, "ORA-00001"},
        {2291, Category::Constraint, "ORA-02291"},   {2292, Category::Constraint, "ORA-02292"},
        {1400, Category::Constraint, "ORA-01400"},   {942, Category::Other, "ORA-00942"},
        {1979, Category::Other, "ORA-01979"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codeText);
        conn.setPassword(QStringLiteral("tiger")); // each connect wipes it
        conn.open();
        fake->failCode = c.code;
        fake->failText = std::string(c.codeText) + ": the client's own words";
        try {
            conn.execute(QStringLiteral("DELETE T"));
            ADD_FAILURE() << "no error";
        } catch (const Error &e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(e.category(), c.category);
            EXPECT_EQ(e.codeText(), c.codeText);
        }
        fake->failCode = 0;
        conn.close();
    }
}

// Cancel from the window: another thread breaks the call the server does not answer, the
// client is reset, and the connection takes the next statement once resumed.
TEST_F(OracleBackend, InterruptBreaksTheRunningCallFromAnotherThread)
{
    conn.open();
    fake->hangOn = "SLOW_VIEW";
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            conn.query(QStringLiteral("SELECT * FROM SLOW_VIEW"));
        } catch (...) {
            failure = std::current_exception();
        }
    });
    while (fake->hanging.value == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto cancelledAt = std::chrono::steady_clock::now();
    conn.interrupt();
    worker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - cancelledAt, std::chrono::milliseconds(500));
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const Error &e) {
        EXPECT_EQ(e.category(), Category::Cancelled);
        EXPECT_EQ(e.code(), 1013);
    }
    EXPECT_EQ(fake->breaks.value, 1);
    EXPECT_EQ(fake->resets, 1);
    EXPECT_EQ(conn.openStatements(), 0);
    // Until resumed, nothing more is sent; then the session works as before.
    const size_t executed = fake->executions.size();
    EXPECT_THROW(conn.execute(QStringLiteral("BEGIN NULL; END;")), Error);
    EXPECT_EQ(fake->executions.size(), executed);
    conn.resume();
    conn.execute(QStringLiteral("BEGIN NULL; END;"));
    EXPECT_EQ(fake->executions.size(), executed + 1);
}

// A statement that never answers ends with the call timeout, named as a timeout; a client
// without the attribute (before 18c) connects all the same.
TEST_F(OracleBackend, CallTimeoutEndsAStatementThatNeverAnswers)
{
    conn.setCallTimeoutMs(50);
    conn.open();
    EXPECT_EQ(fake->callTimeoutMs, 50u);
    fake->hangOn = "LOCKED_TABLE";
    try {
        runningStatement(QStringLiteral("Q_Relatorio"),
                         [&] { conn.execute(QStringLiteral("UPDATE LOCKED_TABLE SET X = 1")); });
        ADD_FAILURE() << "the statement did not time out";
    } catch (const Error &e) {
        EXPECT_EQ(e.category(), Category::TimedOut);
        EXPECT_EQ(e.statementName(), QStringLiteral("Q_Relatorio"));
    }
    conn.execute(QStringLiteral("BEGIN NULL; END;"));

    conn.close();
    fake->reset();
    fake->oldClient = true;
    conn.setPassword(QStringLiteral("tiger"));
    conn.open();
    EXPECT_EQ(fake->callTimeoutMs, 0u);
    conn.execute(QStringLiteral("BEGIN NULL; END;"));
}
