#pragma once
// Thin RAII wrappers over the SQLite C API, shared by the embedded backend and the tools
// that build database folders.

#include "db/value.h"

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace db::sqlite {

class Statement;

class Database {
public:
    // Opens (or with create, creates) the file; throws db::Error with SQLite's message, or
    // naming the file when it is there but no regular file (checkDatabaseFile).
    // An empty path or ":memory:" opens a private in-memory database.
    explicit Database(const QString &path, bool create = false, bool readOnly = false);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    sqlite3 *handle() const { return db_; }
    // Runs one or more statements without parameters.
    void exec(const QString &sql);
    Statement prepare(const QString &sql);
    [[noreturn]] void fail(int rc) const; // throws db::Error with the current message

private:
    sqlite3 *db_ = nullptr;
};

class Statement {
public:
    Statement(Database &db, const QString &sql);
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *handle() const { return stmt_; }
    // The text after the first statement (SQLite prepares one statement only).
    const QByteArray &tail() const { return tail_; }
    // Binds by kind: integers as integers, floats as reals, dates as "YYYY-MM-DD HH:MM:SS"
    // text, text as text (empty text as null, as Oracle does), bytes as a blob.
    void bind(int index, const Value &value); // 1-based
    // Steps once; true while a row is available.
    bool step();
    void reset();
    // Column value as stored: null, int64, double, text or bytes.
    Value column(int index) const;
    int columnCount() const;

private:
    Database *db_;
    sqlite3_stmt *stmt_ = nullptr;
    QByteArray tail_;
};

} // namespace db::sqlite
