#include "bench/support/large_demo_database.h"

#include "embedded/database_creator.h"
#include "module/connection_text.h"

#include <QFile>

namespace bench {

LargeDemoDatabase &LargeDemoDatabase::instance()
{
    static LargeDemoDatabase database;
    return database;
}

LargeDemoDatabase::LargeDemoDatabase()
{
    embedded::CreateOptions options;
    options.size = embedded::DataSize::Bench;
    options.baseDate = lastDay_;
    const embedded::CreatedDatabase created =
        embedded::createDatabase(dir_.filePath(QStringLiteral("db")), options);
    qputenv("R20_ROLE_PASSWORD", created.rolePassword.toLatin1());
    QFile file(created.connectionFiles.first());
    file.open(QIODevice::ReadOnly);
    r20module::ConnectionText(QString::fromUtf8(file.readAll())).applyTo(connection());
    connection().open();
}

r20::ReportFilters LargeDemoDatabase::filters() const
{
    r20::ReportFilters f;
    f.productionFrom = lastDay_.addDays(1 - kDays);
    f.productionTo = lastDay_;
    f.slaughterFrom = f.slaughterTo = f.productionFrom.addDays(-1);
    return f;
}

} // namespace bench
