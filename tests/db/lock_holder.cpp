// Another process that writes to a database file: takes the file's write lock, says "locked"
// on its output and holds the lock until its input closes.

#include <sqlite3.h>

#include <cstdio>

int main(int argc, char **argv)
{
    sqlite3 *db = nullptr;
    if (argc != 2 || sqlite3_open(argv[1], &db) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "lock_holder: %s\n", db ? sqlite3_errmsg(db) : "usage: lock_holder FILE");
        return 1;
    }
    std::puts("locked");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}
