#include "reports/trace/request/trace_queries.h"

#include "data/statement_files.h"

#include <QDir>

namespace trace::queries {

QString statement(const QString &name)
{
    return data::statementFile(QStringLiteral(":/trace/queries"), name);
}

QStringList names()
{
    QStringList all;
    for (const QString &file : QDir(QStringLiteral(":/trace/queries")).entryList({"*.sql"}))
        all << file.chopped(4);
    return all;
}

} // namespace trace::queries
