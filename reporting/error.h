#pragma once
// Errors of the report engine: a definition that does not match its data, an output that
// cannot be written.

#include <QString>

#include <stdexcept>

namespace reporting {

class Error : public std::runtime_error {
public:
    explicit Error(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace reporting
