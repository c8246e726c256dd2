#pragma once
// The connection parameter text a host hands to DBSyncXE: lines of NAME=value, split at
// CR LF, lone CR or lone LF. The name is everything before the first '=', the value
// everything after it; nothing is trimmed. Names are found without regard to case and the
// first line of a name counts. Lines without '=' are ignored.

#include "db/connection.h"

#include <QString>

#include <utility>
#include <vector>

namespace r20module {

class ConnectionText {
public:
    explicit ConnectionText(QStringView text);
    ~ConnectionText(); // wipes the values (the password among them)
    ConnectionText(const ConnectionText &) = default;
    ConnectionText &operator=(const ConnectionText &) = default;
    // A NUL-terminated text in the system's 8-bit code page; null reads as empty. Longer than
    // kMaxConnectionTextBytes: errors::ModuleError.
    static ConnectionText fromHost(const char *text);
    // A UTF-8 file that a program was given; errors::ModuleError when it is no regular file,
    // cannot be read, or is longer than kMaxConnectionTextBytes. A file is held to more than a
    // host's text, so that the wrong file says so: it must be UTF-8 text without NULs, name a
    // SERVER NAME, and a DEFAULT COMPANY line must hold a whole number.
    static ConnectionText fromFile(const QString &path);

    // The value of the first line with this name; empty when no line has it.
    QString value(QStringView name) const;

    // Sets, in this order, the database, the user name and the password of the connection from
    // "SERVER NAME", "USER NAME" and "PASSWORD", then its parameter "DEFAULT COMPANY" (an empty
    // value removes it). Each change closes an open connection; the caller opens it again.
    void applyTo(db::Connection &connection) const;

private:
    void requireProgramText(const QString &path) const;

    std::vector<std::pair<QString, QString>> entries_;
};

} // namespace r20module
