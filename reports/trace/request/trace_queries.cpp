#include "reports/trace/request/trace_queries.h"

#include "errors/error.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace trace::queries {

QString statement(const QString &name)
{
    // Read once per process.
    static QHash<QString, QString> cache;
    if (const auto it = cache.constFind(name); it != cache.constEnd())
        return *it;
    QFile file(QStringLiteral(":/trace/queries/%1.sql").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        throw errors::ModuleError(errors::Message::StatementMissing, {name});
    QString text = QString::fromUtf8(file.readAll());
    cache.insert(name, text);
    return text;
}

QStringList names()
{
    QStringList all;
    for (const QString &file : QDir(QStringLiteral(":/trace/queries")).entryList({"*.sql"}))
        all << file.chopped(4);
    return all;
}

} // namespace trace::queries
