#include "db/sqlite/sqlite_handle.h"

#include "db/error.h"
#include "db/sqlite/database_file.h"
#include "db/sqlite/sqlite_values.h"

#include <sqlite3.h>

namespace db::sqlite {

namespace {

// SQLite's result code as the access layer's error: a broken rule is a constraint, a file that
// cannot be opened or read is this backend's lost connection.
Error sqliteError(const QString &message, int rc)
{
    Category category = Category::Other;
    switch (rc & 0xff) {
    case SQLITE_CONSTRAINT: category = Category::Constraint; break;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR: category = Category::Unreachable; break;
    case SQLITE_INTERRUPT: category = Category::Cancelled; break;
    default: break;
    }
    return Error(message, rc, CodeFamily::Sqlite, category);
}

// Booleans bind as 1 and 0; dates as their text, and empty text as null, as Oracle stores it.
int bindValue(sqlite3_stmt *stmt, int index, const Value &v)
{
    if (v.isNull())
        return sqlite3_bind_null(stmt, index);
    if (v.kind() == Kind::Boolean)
        return sqlite3_bind_int64(stmt, index, v.toBool() ? 1 : 0);
    if (v.isInteger())
        return sqlite3_bind_int64(stmt, index, v.toInt64());
    if (v.isNumeric())
        return sqlite3_bind_double(stmt, index, v.toDouble());
    if (v.kind() == Kind::Bytes) {
        const QByteArray bytes = v.toBytes();
        return sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    const QByteArray text = v.toString().toUtf8();
    if (text.isEmpty())
        return sqlite3_bind_null(stmt, index);
    return sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

} // namespace

Database::Database(const QString &path, bool create, bool readOnly)
{
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    const bool inMemory = path.isEmpty() || path == u":memory:";
    if (!inMemory)
        checkDatabaseFile(path);
    const QByteArray file = (inMemory ? QStringLiteral(":memory:") : path).toUtf8();
    const int rc =
        sqlite3_open_v2(file.constData(), &db_, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
        sqlite3_close(db_);
        db_ = nullptr;
        throw sqliteError(QStringLiteral("Cannot open database file %1: %2").arg(path, message), rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    // A double-quoted name is always a name: a misspelt column fails instead of
    // silently becoming a text literal.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_busy_timeout(db_, 5000);
    // A page whose cells overrun it is an error when read, not numbers from other cells.
    sqlite3_exec(db_, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
}

Database::~Database()
{
    sqlite3_close_v2(db_);
}

void Database::fail(int rc) const
{
    // Only a read-only session's check refuses statements (at prepare, or VACUUM at its step).
    if ((rc & 0xff) == SQLITE_AUTH)
        throw onlyReadingAllowed();
    throw sqliteError(QString::fromUtf8(sqlite3_errmsg(db_)), rc);
}

void Database::exec(const QString &sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        throw sqliteError(text, rc);
    }
}

Statement Database::prepare(const QString &sql)
{
    return Statement(*this, sql);
}

Statement::Statement(Database &db, const QString &sql) : db_(&db)
{
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    during(Action::Prepare, [&] {
        const int rc =
            sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &stmt_, &tail);
        if (rc != SQLITE_OK)
            db.fail(rc);
        if (!stmt_)
            throw Error(QStringLiteral("Empty statement"));
    });
    if (tail && *tail)
        tail_ = QByteArray(tail, text.constData() + text.size() - tail);
}

Statement::Statement(Statement &&other) noexcept
    : db_(other.db_), stmt_(other.stmt_), tail_(std::move(other.tail_))
{
    other.stmt_ = nullptr;
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

void Statement::bind(int index, const Value &v)
{
    const int rc = bindValue(stmt_, index, v);
    if (rc != SQLITE_OK)
        db_->fail(rc);
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    db_->fail(rc);
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

Value Statement::column(int i) const
{
    // Read while the statement is on this row and this thread: the value SQLite hands out here
    // is valid until the next step, reset or finalize.
    return fromSqliteValue(sqlite3_column_value(stmt_, i));
}

} // namespace db::sqlite
