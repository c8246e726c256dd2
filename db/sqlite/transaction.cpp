#include "db/sqlite/transaction.h"

#include "db/error.h"
#include "db/sqlite/sqlite_handle.h"

#include <sqlite3.h>

namespace db::sqlite {

Transaction::Transaction(Database &database) : database_(&database)
{
    database.exec(QStringLiteral("BEGIN"));
}

Transaction::Transaction(Transaction &&other) noexcept : database_(other.database_)
{
    other.database_ = nullptr;
}

Transaction::~Transaction()
{
    // After some errors (a full disk, an I/O error) SQLite has already rolled back on its own;
    // a second ROLLBACK would only fail.
    if (!database_ || sqlite3_get_autocommit(database_->handle()))
        return;
    try {
        database_->exec(QStringLiteral("ROLLBACK"));
    } catch (...) {
        // Nothing more to undo here; the error that brought us here is the one to report.
    }
}

void Transaction::commit()
{
    during(Action::Commit, [&] { database_->exec(QStringLiteral("COMMIT")); });
    database_ = nullptr;
}

} // namespace db::sqlite
