#pragma once
// A session that may only read, for a console that runs whatever its user types. Every
// statement is checked while SQLite prepares it: reading tables and calling functions pass;
// writes, ATTACH, DETACH, VACUUM (VACUUM INTO writes a file anywhere), pragmas, transactions
// and schema changes are refused: the statement fails with SQLITE_AUTH (Database gives
// ORA-01031), at prepare or, for VACUUM, at its first step. The backend's own
// statements (the attaches of SET ROLE) run inside a Trusted scope.

struct sqlite3;

namespace db::sqlite {

class ReadOnlySession {
public:
    // Installs the check on `db`, which must outlive this object's use by SQLite.
    explicit ReadOnlySession(sqlite3 *db);
    ~ReadOnlySession();
    ReadOnlySession(const ReadOnlySession &) = delete;
    ReadOnlySession &operator=(const ReadOnlySession &) = delete;

    class Trusted {
    public:
        explicit Trusted(ReadOnlySession *session); // null: nothing to lift
        ~Trusted();
        Trusted(const Trusted &) = delete;
        Trusted &operator=(const Trusted &) = delete;

    private:
        ReadOnlySession *session_;
    };

private:
    static int authorize(void *self, int action, const char *, const char *, const char *,
                         const char *);

    sqlite3 *db_;
    bool trusted_ = false;
};

} // namespace db::sqlite
