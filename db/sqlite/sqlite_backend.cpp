#include "db/sqlite/sqlite_backend.h"

#include "db/error.h"
#include "db/sql_lexer.h"
#include "db/secret.h"
#include "db/sqlite/database_file.h"
#include "db/sqlite/database_folder.h"
#include "db/sqlite/oracle_functions.h"
#include "db/sqlite/read_only_session.h"
#include "db/sqlite/schema_check.h"
#include "db/sqlite/result_reader.h"
#include "db/sqlite/session_routines.h"
#include "db/sqlite/sqlite_handle.h"
#include "db/sqlite/statement_adapter.h"
#include "db/sqlite/transaction.h"

#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace db::sqlite {

namespace {

const Error logonDenied()
{
    return Error(QStringLiteral("ORA-01017: invalid username/password; logon denied"), 1017);
}

// Compares two hashes in time independent of where they differ.
bool sameHash(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// True when the salted hash that `sql` finds for `name` matches the password.
bool checkSecret(Database &security, const char *sql, const QString &name, const QString &password)
{
    Statement st = security.prepare(QLatin1String(sql));
    st.bind(1, Value::text(name));
    if (!st.step())
        return false;
    const QByteArray salt = st.column(0).toBytes();
    const QByteArray hash = st.column(1).toBytes();
    const int iterations = int(st.column(2).toInt64());
    return sameHash(hash, hashPassword(password, salt, iterations));
}

// SQLite's messages for a file that is missing, damaged or locked by another process do not
// say which file it is.
bool isFileFault(int code)
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_IOERR: return true;
    default: return false;
    }
}

Error fileFault(const QString &path, const Error &e)
{
    return e.rephrased(QStringLiteral("Cannot read database file %1: %2").arg(path, e.message()));
}

// The first schema file of the folder that cannot be read on its own, empty when none: a
// header or lock problem shows at once, a damaged page only to the integrity check.
QString unreadableSchemaFile(const QString &folder)
{
    for (const char *probe : {"SELECT count(*) FROM sqlite_master", "PRAGMA quick_check(1)"}) {
        for (const QString &schema : schemaNames()) {
            QString path = schemaFilePath(folder, schema);
            try {
                Database file(path, false, true);
                sqlite3_busy_timeout(file.handle(), 0);
                Statement st = file.prepare(QLatin1String(probe));
                if (st.step() && st.column(0).isText() && st.column(0).toString() != u"ok")
                    return path;
            } catch (const Error &) {
                return path;
            }
        }
    }
    return {};
}

// Runs a step; when it fails on a file that is missing, damaged or locked, the error names the
// file `whichFile()` gives (asked only then).
template <class WhichFile, class Step>
auto namingFile(WhichFile &&whichFile, Step &&step) -> decltype(step())
{
    try {
        return step();
    } catch (const Error &e) {
        if (!isFileFault(e.code()))
            throw;
        throw fileFault(whichFile(), e);
    }
}

// The same for a step that reads `path`.
template <class Step>
auto reading(const QString &path, Step &&step) -> decltype(step())
{
    return namingFile([&] { return path; }, std::forward<Step>(step));
}

// True when `tail`, the text after a prepared statement, holds more than blanks, comments and
// semicolons: SQLite would silently leave that statement out.
bool holdsAnotherStatement(const QByteArray &tail)
{
    for (const Token &token : tokenize(QString::fromUtf8(tail)))
        if (!token.isBlank() && !token.isSymbol(u";"))
            return true;
    return false;
}

class SqliteBackend final : public Backend {
public:
    SqliteBackend(const QString &folder, const ConnectParams &params);

    void execute(const QString &sql, const Params &params) override;
    void executeBatch(const QString &sql, const std::vector<Params> &rows) override;
    DataSet query(const QString &sql, const Params &params) override;
    void queryBlocks(const QString &sql, const Params &params, const BlockSink &sink) override;
    void interrupt() override;
    void resume() override;
    int openStatements() const override;

private:
    static int stopWhenInterrupted(void *backend);

    void login(const ConnectParams &params, QList<int> *companies);
    void createSessionSchema(const QList<int> &companies);
    void setRole(const QString &role, const QString &password);
    void bindAll(Statement &st, const Params &params);
    Statement prepare(const QString &sql);
    Statement prepareQuery(const QString &sql, const Params &params);
    template <class Step>
    auto naming(Step &&step) -> decltype(step());

    QString folder_;
    SessionState state_;
    Database db_{QString()};
    std::unique_ptr<ReadOnlySession> readOnly_; // set for a console's session
    bool schemasAttached_ = false;
    std::atomic<bool> interrupted_ = false;
};

// VM instructions between two looks at the interrupt flag: about a tenth of a millisecond.
constexpr int kInterruptCheckSteps = 10000;

SqliteBackend::SqliteBackend(const QString &folder, const ConnectParams &params)
    : folder_(QFileInfo(folder).absoluteFilePath())
{
    if (!QFileInfo::exists(securityFilePath(folder_)))
        throw Error(QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier "
                                   "specified (no embedded database in %1: %2 is missing)")
                        .arg(folder_, securityFilePath(folder_)),
                    12154);
    checkDatabaseFolder(folder_);
    QList<int> companies;
    login(params, &companies);
    state_.clockOffsetSeconds = clockOffset(folder_);
    registerOracleFunctions(db_.handle());
    registerSessionRoutines(db_.handle(), &state_);
    createSessionSchema(companies);
    // sqlite3_interrupt stops only what runs at that moment; the flag also stops a statement
    // that starts just after it.
    sqlite3_progress_handler(db_.handle(), kInterruptCheckSteps, &SqliteBackend::stopWhenInterrupted,
                             this);
    if (params.readOnly)
        readOnly_ = std::make_unique<ReadOnlySession>(db_.handle());
}

void SqliteBackend::login(const ConnectParams &params, QList<int> *companies)
{
    state_.user = params.userName.toUpper();
    if (params.userName.isEmpty() || params.password.isEmpty())
        throw logonDenied();
    const QString path = securityFilePath(folder_);
    reading(path, [&] {
        Database security(path, false, true);
        if (!checkSecret(security, "SELECT SALT, HASH, ITERATIONS FROM USERS WHERE USER_NAME = ?",
                         state_.user, params.password))
            throw logonDenied();
        Statement st = security.prepare(
            QStringLiteral("SELECT CODIGO_EMPRESA FROM USER_COMPANIES WHERE USER_NAME = ?"));
        st.bind(1, Value::text(state_.user));
        while (st.step())
            companies->append(int(st.column(0).toInt64()));
    });
}

void SqliteBackend::createSessionSchema(const QList<int> &companies)
{
    db_.exec(
        QStringLiteral("ATTACH ':memory:' AS TULMO;"
                       "CREATE TABLE TULMO.CLAUSULA_IN (CHAVE NUMBER(10), NUMERO NUMBER, DATA DATE,"
                       " CARACTER VARCHAR2(4000));"
                       "CREATE INDEX TULMO.CLAUSULA_IN_CHAVE ON CLAUSULA_IN (CHAVE, NUMERO);"
                       "CREATE TABLE TULMO.EMPRESAS_PERMITIDAS (CODIGO_EMPRESA NUMBER(6) PRIMARY KEY);"
                       "CREATE TABLE TULMO.DUAL (DUMMY VARCHAR2(1));"
                       "INSERT INTO TULMO.DUAL VALUES ('X');"));
    Statement st = db_.prepare(QStringLiteral("INSERT INTO TULMO.EMPRESAS_PERMITIDAS VALUES (?)"));
    for (int company : companies) {
        st.reset();
        st.bind(1, Value::int32(company));
        st.step();
    }
}

void SqliteBackend::setRole(const QString &role, const QString &password)
{
    const QString securityPath = securityFilePath(folder_);
    reading(securityPath, [&] {
        Database security(securityPath, false, true);
        Statement exists = security.prepare(QStringLiteral("SELECT 1 FROM ROLES WHERE ROLE_NAME = ?"));
        exists.bind(1, Value::text(role));
        if (!exists.step())
            throw Error(QStringLiteral("ORA-01919: role '%1' does not exist").arg(role), 1919);
        if (!checkSecret(security, "SELECT SALT, HASH, ITERATIONS FROM ROLES WHERE ROLE_NAME = ?", role,
                         password))
            throw Error(
                QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role), 1979);
    });
    if (schemasAttached_)
        return;
    const ReadOnlySession::Trusted own(readOnly_.get());
    for (const QString &schema : schemaNames()) {
        const QString path = schemaFilePath(folder_, schema);
        checkDatabaseFile(path);
        requireWholeSchemaFile(path);
        const QString uri =
            QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro");
        Statement attach = db_.prepare(QStringLiteral("ATTACH ? AS ") + schema);
        attach.bind(1, Value::text(uri));
        reading(path, [&] { attach.step(); });
    }
    schemasAttached_ = true;
}

void SqliteBackend::bindAll(Statement &st, const Params &params)
{
    const int count = sqlite3_bind_parameter_count(st.handle());
    for (int i = 1; i <= count; ++i) {
        const char *name = sqlite3_bind_parameter_name(st.handle(), i);
        const QString bare = name ? QString::fromUtf8(name + 1) : QStringLiteral("?");
        const Value *value = name ? params.find(bare) : nullptr;
        if (!value)
            throw Error(QStringLiteral("ORA-01008: not all variables bound (%1)").arg(bare), 1008);
        st.bind(i, *value);
    }
}

// One statement (checked by the read-only session when there is one). Text after it is
// refused as Oracle refuses a ';' inside a statement.
Statement SqliteBackend::prepare(const QString &sql)
{
    Statement st = db_.prepare(sql);
    if (holdsAnotherStatement(st.tail()))
        throw Error(QStringLiteral("ORA-00911: invalid character (one statement at a time: the text "
                                   "after ';' is not run)"),
                    911);
    return st;
}

// A statement that fails on a schema file names the file that cannot be read.
template <class Step>
auto SqliteBackend::naming(Step &&step) -> decltype(step())
{
    return namingFile(
        [&] {
            const QString path = unreadableSchemaFile(folder_);
            return path.isEmpty() ? folder_ : path;
        },
        std::forward<Step>(step));
}

void SqliteBackend::execute(const QString &sql, const Params &params)
{
    AdaptedStatement adapted = during(Action::Prepare, [&] { return adaptStatement(sql); });
    if (adapted.kind == AdaptedStatement::Kind::SetRole) {
        struct Forget {
            QString &password;
            ~Forget() { wipe(password); }
        } forget{adapted.password};
        return setRole(adapted.role, adapted.password);
    }
    Statement st = during(Action::Prepare, [&] { return prepare(adapted.sql); });
    bindAll(st, params);
    naming([&] {
        while (st.step()) {
        }
    });
}

void SqliteBackend::executeBatch(const QString &sql, const std::vector<Params> &rows)
{
    const AdaptedStatement adapted = during(Action::Prepare, [&] { return adaptStatement(sql); });
    if (adapted.kind != AdaptedStatement::Kind::Sql)
        throw Error(QStringLiteral("This statement cannot run as a batch"));
    Statement st = during(Action::Prepare, [&] { return prepare(adapted.sql); });
    Transaction transaction(db_);
    naming([&] {
        for (const Params &row : rows) {
            st.reset();
            bindAll(st, row);
            while (st.step()) {
            }
        }
    });
    transaction.commit();
}

Statement SqliteBackend::prepareQuery(const QString &sql, const Params &params)
{
    const AdaptedStatement adapted = during(Action::Prepare, [&] { return adaptStatement(sql); });
    if (adapted.kind != AdaptedStatement::Kind::Sql)
        throw Error(QStringLiteral("ORA-24374: define not done before fetch or execute and fetch"),
                    24374);
    Statement st = during(Action::Prepare, [&] { return prepare(adapted.sql); });
    bindAll(st, params);
    return st;
}

DataSet SqliteBackend::query(const QString &sql, const Params &params)
{
    Statement st = prepareQuery(sql, params);
    return during(Action::Fetch, [&] { return naming([&] { return readResult(st, sql); }); });
}

void SqliteBackend::queryBlocks(const QString &sql, const Params &params, const BlockSink &sink)
{
    // As many rows as the Oracle backend fetches at a time.
    constexpr int kBlockRows = 256;
    Statement st = prepareQuery(sql, params);
    during(Action::Fetch, [&] { naming([&] { readResultInBlocks(st, sql, kBlockRows, sink); }); });
}

int SqliteBackend::stopWhenInterrupted(void *backend)
{
    return static_cast<SqliteBackend *>(backend)->interrupted_ ? 1 : 0;
}

void SqliteBackend::interrupt()
{
    interrupted_ = true;
    sqlite3_interrupt(db_.handle());
}

void SqliteBackend::resume()
{
    interrupted_ = false;
}

int SqliteBackend::openStatements() const
{
    int count = 0;
    for (sqlite3_stmt *st = sqlite3_next_stmt(db_.handle(), nullptr); st;
         st = sqlite3_next_stmt(db_.handle(), st))
        ++count;
    return count;
}

} // namespace

std::unique_ptr<Backend> openBackend(const QString &folder, const ConnectParams &params)
{
    return std::make_unique<SqliteBackend>(folder, params);
}

} // namespace db::sqlite
