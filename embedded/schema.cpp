#include "embedded/schema.h"

#include "db/sqlite/database_folder.h"
#include "db/sqlite/sqlite_handle.h"
#include "db/sqlite/transaction.h"
#include "errors/error.h"

#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

namespace embedded {

QString schemaDdl(const QString &schema)
{
    const QString name = schema.toUpper();
    if (!db::sqlite::schemaNames().contains(name))
        throw errors::Error(QStringLiteral("Unknown schema %1").arg(schema));
    QFile file(QStringLiteral(":/embedded/schema/%1.sql").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        throw errors::Error(QStringLiteral("Schema resource %1 is missing").arg(file.fileName()));
    return QString::fromUtf8(file.readAll());
}

QStringList splitStatements(const QString &ddl)
{
    // The schema files hold no literals with semicolons or dashes, only "--" line comments.
    static const QRegularExpression comment(QStringLiteral("--[^\n]*"));
    QString text = ddl;
    text.remove(comment);
    QStringList statements;
    for (const QString &part : text.split(QLatin1Char(';'))) {
        const QString statement = part.trimmed();
        if (!statement.isEmpty())
            statements << statement;
    }
    return statements;
}

QString toSqliteDdl(const QString &ddl)
{
    static const QRegularExpression decimal(
        QStringLiteral("\\bNUMBER\\s*\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype last = 0;
    auto it = decimal.globalMatch(ddl);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(2).toInt() == 0)
            continue; // NUMBER(p,0) is an integer column
        out += QStringView(ddl).mid(last, m.capturedStart() - last);
        out += QStringLiteral("REAL");
        last = m.capturedEnd();
    }
    out += QStringView(ddl).mid(last);
    return out;
}

void createSchema(db::sqlite::Database &database, const QString &schema)
{
    // One transaction: one write to disk instead of one per table.
    db::sqlite::Transaction transaction(database);
    for (const QString &statement : splitStatements(toSqliteDdl(schemaDdl(schema))))
        database.exec(statement);
    transaction.commit();
}

} // namespace embedded
