#include "db/params.h"

#include "db/sql_lexer.h"

#include <algorithm>

namespace db {

Params::Params(std::initializer_list<Param> list)
{
    for (const Param &p : list)
        set(p.name, p.value);
}

Params &Params::set(const QString &name, Value value)
{
    for (Param &p : items_) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
            p.value = std::move(value);
            return *this;
        }
    }
    items_.push_back({name, std::move(value)});
    return *this;
}

const Value *Params::find(QStringView name) const
{
    for (const Param &p : items_)
        if (name.compare(p.name, Qt::CaseInsensitive) == 0)
            return &p.value;
    return nullptr;
}

std::vector<QString> parameterNames(QStringView sql)
{
    std::vector<QString> names;
    for (const Token &t : tokenize(sql)) {
        if (t.type != TokenType::Parameter)
            continue;
        const QString name = t.text.mid(1).toString().toUpper();
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

} // namespace db
