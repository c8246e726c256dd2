#pragma once
// A transaction on one SQLite database that cannot be left open: it begins in the
// constructor, commit() ends it, and the destructor rolls it back when it was not committed
// (an exception on the way, an early return). The destructor never throws.

namespace db::sqlite {

class Database;

class Transaction {
public:
    explicit Transaction(Database &database); // BEGIN; throws db::Error
    ~Transaction();
    Transaction(Transaction &&other) noexcept;
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    Transaction &operator=(Transaction &&) = delete;

    void commit(); // COMMIT; throws db::Error, and the destructor then rolls back

private:
    Database *database_; // null once committed or moved from
};

} // namespace db::sqlite
