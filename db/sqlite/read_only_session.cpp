#include "db/sqlite/read_only_session.h"

#include <sqlite3.h>

namespace db::sqlite {

ReadOnlySession::ReadOnlySession(sqlite3 *db) : db_(db)
{
    sqlite3_set_authorizer(db_, &ReadOnlySession::authorize, this);
}

ReadOnlySession::~ReadOnlySession()
{
    sqlite3_set_authorizer(db_, nullptr, nullptr);
}

int ReadOnlySession::authorize(void *self, int action, const char *, const char *, const char *,
                               const char *)
{
    if (static_cast<ReadOnlySession *>(self)->trusted_)
        return SQLITE_OK;
    // An allow list: an action SQLite adds later is refused until it is known to only read.
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE: return SQLITE_OK;
    default: return SQLITE_DENY;
    }
}

ReadOnlySession::Trusted::Trusted(ReadOnlySession *session) : session_(session)
{
    if (session_)
        session_->trusted_ = true;
}

ReadOnlySession::Trusted::~Trusted()
{
    if (session_)
        session_->trusted_ = false;
}

} // namespace db::sqlite
