#pragma once
// Named statement parameters. Names are matched without regard to case; one value serves
// every occurrence of its name in the statement text.

#include "db/value.h"

#include <QString>

#include <vector>

namespace db {

struct Param {
    QString name; // without the leading ':'
    Value value;
};

class Params {
public:
    Params() = default;
    Params(std::initializer_list<Param> list);

    // Sets (or replaces) the value of a name.
    Params &set(const QString &name, Value value);
    // The value of a name, or nullptr when it is not set.
    const Value *find(QStringView name) const;
    const std::vector<Param> &items() const { return items_; }
    bool empty() const { return items_.empty(); }

private:
    std::vector<Param> items_;
};

// The distinct parameter names of a statement, in order of first occurrence, upper-cased.
// Skips literals, quoted names and comments; "::" and ":=" are not parameters.
std::vector<QString> parameterNames(QStringView sql);

} // namespace db
