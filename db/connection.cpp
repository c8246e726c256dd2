#include "db/connection.h"

#include "db/error.h"
#include "db/secret.h"

#include <vector>

namespace db {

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

QString Connection::extra(const QString &name) const
{
    for (const auto &[key, value] : params_.extra)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

void Connection::open()
{
    if (backend_)
        return;
    // The password is needed for this connect only: whatever happens, it leaves memory here.
    struct Forget {
        QString &password;
        ~Forget() { wipe(password); }
    } forget{params_.password};
    backend_ = during(Action::Connect, [&] { return openBackend(params_); });
    if (afterConnect)
        afterConnect(*this);
}

void Connection::close()
{
    backend_.reset();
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
    Backend &b = requireOpen();
    aboutToSend();
    during(Action::Execute, [&] { b.execute(sql, params); });
}

void Connection::executeBatch(const QString &sql, const std::vector<Params> &rows)
{
    if (rows.empty())
        return;
    Backend &b = requireOpen();
    aboutToSend();
    during(Action::Execute, [&] { b.executeBatch(sql, rows); });
}

DataSet Connection::query(const QString &sql, const Params &params)
{
    Backend &b = requireOpen();
    aboutToSend();
    return during(Action::Execute, [&] { return b.query(sql, params); });
}

} // namespace db
