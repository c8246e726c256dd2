#include "db/connection.h"

#include "db/error.h"
#include "db/oracle/oracle_backend.h"
#include "db/secret.h"
#include "db/sqlite/sqlite_backend.h"

#include <vector>

namespace db {

namespace {

// The backend the database name asks for: "sqlite:<folder>" is the embedded one, anything
// else an Oracle connect identifier.
std::unique_ptr<Backend> openBackend(const ConnectParams &params)
{
    static const QString kSqlitePrefix = QStringLiteral("sqlite:");
    if (!params.database.startsWith(kSqlitePrefix, Qt::CaseInsensitive))
        return oracle::openBackend(params);
    const QString folder = params.database.mid(kSqlitePrefix.size());
    // An empty name would be the current folder, whatever it holds; a NUL would cut the name.
    const char *fault = folder.trimmed().isEmpty()  ? "no folder follows \"sqlite:\""
                        : folder.contains(QChar(0)) ? "the folder's name holds a NUL character"
                                                    : nullptr;
    if (fault)
        throw Error(QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier "
                                   "specified (%1)")
                        .arg(QLatin1String(fault)),
                    12154);
    return sqlite::openBackend(folder, params);
}

} // namespace

Connection::~Connection() = default;

void Connection::setDatabase(const QString &database)
{
    close();
    params_.database = database;
}

void Connection::setUserName(const QString &userName)
{
    close();
    params_.userName = userName;
}

void Connection::setPassword(const QString &password)
{
    close();
    params_.password = password;
}

void Connection::setExtra(const QString &name, const QString &value)
{
    close();
    for (auto it = params_.extra.begin(); it != params_.extra.end(); ++it) {
        if (it->first.compare(name, Qt::CaseInsensitive) == 0) {
            params_.extra.erase(it);
            break;
        }
    }
    if (!value.isEmpty())
        params_.extra.emplace(name, value);
}

void Connection::setReadOnly(bool readOnly)
{
    close();
    params_.readOnly = readOnly;
}

void Connection::setCallTimeoutMs(int milliseconds)
{
    close();
    params_.callTimeoutMs = milliseconds;
}

QString Connection::extra(const QString &name) const
{
    for (const auto &[key, value] : params_.extra)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

void Connection::open()
{
    const std::lock_guard use(use_);
    if (backend_)
        return;
    // The password is needed for this connect only: whatever happens, it leaves memory here.
    struct Forget {
        QString &password;
        ~Forget() { wipe(password); }
    } forget{params_.password};
    std::unique_ptr<Backend> opened = during(Action::Connect, [&] { return openBackend(params_); });
    {
        const std::lock_guard lock(backendLock_);
        backend_ = std::move(opened);
    }
    interrupted_ = false;
    if (afterConnect)
        afterConnect(*this);
}

void Connection::close()
{
    const std::lock_guard use(use_);
    std::unique_ptr<Backend> closing;
    {
        const std::lock_guard lock(backendLock_);
        closing = std::move(backend_);
    }
}

int Connection::openStatements() const
{
    const std::lock_guard use(use_);
    return backend_ ? backend_->openStatements() : 0;
}

void Connection::interrupt()
{
    const std::lock_guard lock(backendLock_);
    interrupted_ = true;
    if (backend_)
        backend_->interrupt();
}

void Connection::resume()
{
    const std::lock_guard use(use_);
    const std::lock_guard lock(backendLock_);
    interrupted_ = false;
    if (backend_)
        backend_->resume();
}

namespace {

Error cancelled()
{
    return Error(QStringLiteral("The statement was cancelled"), 0, CodeFamily::Oracle,
                 Category::Cancelled);
}

} // namespace

// Runs one statement while no other runs; after interrupt() none is sent.
template <class Step>
auto Connection::sending(Step &&step) -> decltype(step(std::declval<Backend &>()))
{
    const std::lock_guard use(use_);
    Backend &b = requireOpen();
    if (interrupted_)
        throw cancelled();
    aboutToSend();
    return during(Action::Execute, [&] { return step(b); });
}

Backend &Connection::requireOpen()
{
    if (!backend_)
        throw Error(QStringLiteral("Connection is not open"));
    return *backend_;
}

void Connection::aboutToSend()
{
    ++statements_;
    if (beforeStatement)
        beforeStatement(statements_);
}

void Connection::execute(const QString &sql, const Params &params)
{
    sending([&](Backend &b) { b.execute(sql, params); });
}

void Connection::executeBatch(const QString &sql, const std::vector<Params> &rows)
{
    if (rows.empty())
        return;
    sending([&](Backend &b) { b.executeBatch(sql, rows); });
}

DataSet Connection::query(const QString &sql, const Params &params)
{
    return sending([&](Backend &b) { return b.query(sql, params); });
}

void Connection::queryBlocks(const QString &sql, const Params &params, const BlockSink &sink)
{
    sending([&](Backend &b) { b.queryBlocks(sql, params, sink); });
}

} // namespace db
