// Statement text through the SQL lexer and the embedded backend's statement adapter: anything
// may be refused with a database error, nothing may crash. What the adapter gives is then
// prepared on a read-only session (a console's): whatever SQLite accepts there must be a
// statement that only reads, or one its first step refuses.

#include "db/error.h"
#include "db/sql_lexer.h"
#include "db/sqlite/read_only_session.h"
#include "db/sqlite/sqlite_handle.h"
#include "db/sqlite/statement_adapter.h"

#include <QString>

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)db::tokenize(sql);
    db::sqlite::AdaptedStatement adapted;
    try {
        adapted = db::sqlite::adaptStatement(sql);
    } catch (const db::Error &) {
        return 0;
    }
    if (adapted.kind != db::sqlite::AdaptedStatement::Kind::Sql)
        return 0;
    static db::sqlite::Database session{QString()};
    static db::sqlite::ReadOnlySession readOnly(session.handle());
    try {
        db::sqlite::Statement st = session.prepare(adapted.sql);
        // VACUUM passes the prepare and is refused at its step.
        if (!sqlite3_stmt_readonly(st.handle()) && (sqlite3_step(st.handle()) & 0xff) != SQLITE_AUTH)
            std::abort();
    } catch (const db::Error &) {
    }
    return 0;
}
