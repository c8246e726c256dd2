#include "db/sqlite/sql_functions.h"

#include "db/error.h"

#include <sqlite3.h>

#include <new>

namespace db::sqlite {

namespace {

// What SQLite holds for each registered function.
struct Registered {
    SqlFunction fn;
    void *userData;
};

void callGuarded(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto *r = static_cast<const Registered *>(sqlite3_user_data(ctx));
    try {
        r->fn(ctx, argc, argv);
    } catch (const std::bad_alloc &) {
        sqlite3_result_error_nomem(ctx);
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(ctx, "unknown error in a function of the statement", -1);
    }
}

void release(void *registered)
{
    delete static_cast<Registered *>(registered);
}

} // namespace

QByteArray sqlFunctionName(const char *name)
{
    return QByteArray(name).replace('.', '_');
}

void registerFunctions(sqlite3 *db, const SqlFunctionDef *defs, std::size_t count, int flags,
                       void *userData)
{
    for (std::size_t i = 0; i < count; ++i) {
        // SQLite owns the record from here on, and releases it also when registering fails.
        auto *registered = new Registered{defs[i].fn, userData};
        const QByteArray name = sqlFunctionName(defs[i].name);
        const int rc =
            sqlite3_create_function_v2(db, name.constData(), defs[i].argc, SQLITE_UTF8 | flags,
                                       registered, callGuarded, nullptr, nullptr, release);
        if (rc != SQLITE_OK)
            throw Error(
                QStringLiteral("Cannot register the SQL function %1: %2")
                    .arg(QString::fromUtf8(defs[i].name), QString::fromUtf8(sqlite3_errstr(rc))));
    }
}

void *functionData(sqlite3_context *ctx)
{
    return static_cast<const Registered *>(sqlite3_user_data(ctx))->userData;
}

} // namespace db::sqlite
