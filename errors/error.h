#pragma once
// The module's errors. Every layer throws one of these: Error for a failure described in its
// own words (a developer tool's usage error, the database's message), ModuleError for a
// failure the module reports to its users with a catalogue text.

#include "errors/catalogue.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace errors {

class Error : public std::runtime_error {
public:
    explicit Error(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// One of the module's own messages: the catalogue's text for the id, its placeholders filled
// with the arguments.
class ModuleError : public Error {
public:
    explicit ModuleError(Message id, const QStringList &arguments = {});
    Message id() const { return id_; }
    QString reference() const { return errors::reference(id_); } // "R20-1007"

private:
    Message id_;
};

} // namespace errors
