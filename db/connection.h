#pragma once
// Connection: the module's one database connection. It opens a backend with its connect
// parameters, runs the after-connect hook on every open, commits each statement on its own
// and counts the statements it sends.
//
// Threads: one statement runs at a time; a statement sent from a second thread waits for the
// running one. interrupt() may be called from any thread at any time: it is how the window's
// Cancel stops a request that runs on a worker thread.

#include "db/backend.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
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
    // See ConnectParams::callTimeoutMs; closes an open connection like any parameter change.
    void setCallTimeoutMs(int milliseconds);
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
    // Backend::queryBlocks: the rows as they come, a block at a time.
    void queryBlocks(const QString &sql, const Params &params, const BlockSink &sink);

    // Statements sent since the connection object was made (each batch counts once).
    long long statementCount() const { return statements_; }
    // Statements the backend holds open now; 0 when closed. A figure for benchmarks and
    // tests: between requests it is 0.
    int openStatements() const;

    // Stops the statement that runs now and refuses every later one (each fails with a
    // db::Error of category Cancelled) until resume(). Safe from any thread.
    void interrupt();
    // Lets statements run again; open() does too.
    void resume();
    bool interrupted() const { return interrupted_; }

    std::function<void(Connection &)> afterConnect;
    // Called before each statement is sent, with its number as statementCount() gives it. A
    // test fails a chosen statement by throwing db::Error from here; the backend stays real.
    std::function<void(long long statement)> beforeStatement;

private:
    void aboutToSend();

    Backend &requireOpen();
    template <class Step>
    auto sending(Step &&step) -> decltype(step(std::declval<Backend &>()));

    ConnectParams params_;
    std::unique_ptr<Backend> backend_;
    std::atomic<long long> statements_ = 0;
    std::atomic<bool> interrupted_ = false;
    mutable std::recursive_mutex use_; // held while a statement runs, an open or a close
    mutable std::mutex backendLock_;   // guards backend_ against interrupt() from another thread
};

} // namespace db
