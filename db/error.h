#pragma once
// Errors of the access layer carry the database's own message text.

#include <stdexcept>
#include <string>

#include <QString>

namespace db {

class Error : public std::runtime_error {
public:
    explicit Error(const QString &message, int code = 0)
        : std::runtime_error(message.toStdString()), code_(code) {}
    QString message() const { return QString::fromStdString(what()); }
    int code() const { return code_; }   // the backend's error number, 0 when none

private:
    int code_;
};

} // namespace db
