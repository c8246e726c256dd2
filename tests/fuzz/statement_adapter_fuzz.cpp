// Statement text through the SQL lexer and the embedded backend's statement adapter: anything
// may be refused with a database error, nothing may crash.

#include "db/error.h"
#include "db/sql_lexer.h"
#include "db/sqlite/statement_adapter.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)db::tokenize(sql);
    try {
        (void)db::sqlite::adaptStatement(sql);
    } catch (const db::Error &) {
    }
    return 0;
}
