#include "data/statement_files.h"

#include "errors/error.h"

#include <QFile>
#include <QHash>
#include <QMutex>

namespace data {

QString statementFile(const QString &folder, const QString &name)
{
    // Requests run on worker threads, and each report's reads the same files.
    static QMutex guard;
    static QHash<QString, QString> cache;
    const QString path = folder + u'/' + name + QStringLiteral(".sql");
    const QMutexLocker lock(&guard);
    if (const auto it = cache.constFind(path); it != cache.constEnd())
        return *it;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw errors::ModuleError(errors::Message::StatementMissing, {name});
    QString text = QString::fromUtf8(file.readAll());
    cache.insert(path, text);
    return text;
}

} // namespace data
