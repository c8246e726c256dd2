// The embedded backend's Oracle functions with arbitrary values and formats. The first byte
// chooses the call; the rest, cut at NUL bytes, are its arguments, each led by a byte that
// chooses how it is bound (text, number, integer, null). Errors are results, not crashes.

#include "db/sqlite/oracle_functions.h"
#include "tests/fuzz/fuzz_input.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace {

const char *const kCalls[] = {
    "SELECT TO_CHAR(?1)",
    "SELECT TO_CHAR(?1, ?2)",
    "SELECT TO_NUMBER(?1)",
    "SELECT TO_DATE(?1)",
    "SELECT TO_DATE(?1, ?2)",
    "SELECT LPAD(?1, ?2)",
    "SELECT LPAD(?1, ?2, ?3)",
    "SELECT DECODE(?1, ?2, ?3)",
    "SELECT DECODE(?1, ?2, ?3, ?4, ?5)",
    "SELECT TRUNC(?1)",
    "SELECT TRUNC(?1, ?2)",
    "SELECT NVL(?1, ?2)",
    "SELECT ORA_CONCAT(?1, ?2, ?3)",
    "SELECT UPPER(?1)",
    "SELECT LOWER(?1)",
    "SELECT ?1 LIKE ?2",
    "SELECT ?1 LIKE ?2 ESCAPE ?3",
};

sqlite3 *database()
{
    static sqlite3 *db = [] {
        sqlite3 *opened = nullptr;
        sqlite3_open(":memory:", &opened);
        db::sqlite::registerOracleFunctions(opened);
        return opened;
    }();
    return db;
}

void bind(sqlite3_stmt *st, int index, const QByteArray &piece)
{
    const QByteArray value = piece.mid(1);
    switch (piece.isEmpty() ? 0 : piece[0] % 4) {
    case 0: sqlite3_bind_text(st, index, value.constData(), int(value.size()), SQLITE_TRANSIENT); break;
    case 1: sqlite3_bind_double(st, index, value.toDouble()); break;
    case 2: sqlite3_bind_int64(st, index, value.toLongLong()); break;
    default: sqlite3_bind_null(st, index); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char *sql = kCalls[data[0] % std::size(kCalls)];
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(database(), sql, -1, &st, nullptr) != SQLITE_OK)
        return 0;
    const QList<QByteArray> args = testsupport::pieces(data + 1, size - 1);
    for (int i = 0; i < sqlite3_bind_parameter_count(st); ++i)
        bind(st, i + 1, args.value(i));
    while (sqlite3_step(st) == SQLITE_ROW)
        (void)sqlite3_column_text(st, 0);
    sqlite3_finalize(st);
    return 0;
}
