#pragma once
// Connection: the module's one database connection. It opens a backend with its connect
// parameters, runs the after-connect hook on every open, commits each statement on its own
// and counts the statements it sends.

#include "db/backend.h"

#include <functional>
#include <memory>
#include <vector>

namespace db {

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Changing a parameter of an open connection closes it first.
    void setDatabase(const QString &database);
    void setUserName(const QString &userName);
    void setPassword(const QString &password);
    // An empty value removes the parameter.
    void setExtra(const QString &name, const QString &value);
    QString extra(const QString &name) const; // empty when absent
    // See ConnectParams::readOnly; closes an open connection like any parameter change.
    void setReadOnly(bool readOnly);
    const QString &database() const { return params_.database; }
    const QString &userName() const { return params_.userName; }

    // Opens the connection (a no-op when open) and runs the after-connect hook. When the
    // connect fails the connection stays closed; when the hook fails it stays open. The
    // password is wiped once the connect and the hook are done: opening again needs
    // setPassword() first.
    void open();
    void close();
    bool isOpen() const { return backend_ != nullptr; }

    void execute(const QString &sql, const Params &params = {});
    void executeBatch(const QString &sql, const std::vector<Params> &rows);
    DataSet query(const QString &sql, const Params &params = {});

    // Statements sent since the connection object was made (each batch counts once).
    long long statementCount() const { return statements_; }

    std::function<void(Connection &)> afterConnect;
    // Called before each statement is sent, with its number as statementCount() gives it. A
    // test fails a chosen statement by throwing db::Error from here; the backend stays real.
    std::function<void(long long statement)> beforeStatement;

private:
    void aboutToSend();

    Backend &requireOpen();

    ConnectParams params_;
    std::unique_ptr<Backend> backend_;
    long long statements_ = 0;
};

} // namespace db
