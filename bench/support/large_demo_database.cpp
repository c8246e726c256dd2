#include "bench/support/large_demo_database.h"

#include "embedded/database_creator.h"
#include "module/connection_text.h"

#include <QElapsedTimer>
#include <QFile>

#include <map>
#include <memory>

namespace bench {

DemoDatabase &DemoDatabase::of(embedded::DataSize size, int historyYears)
{
    static std::map<std::pair<embedded::DataSize, int>, std::unique_ptr<DemoDatabase>> databases;
    auto &database = databases[{size, historyYears}];
    if (!database)
        database.reset(new DemoDatabase(size, historyYears));
    return *database;
}

DemoDatabase::DemoDatabase(embedded::DataSize size, int historyYears)
    : days_(size == embedded::DataSize::Year    ? 365
            : size == embedded::DataSize::Bench ? 30
                                                : 8)
{
    embedded::CreateOptions options;
    options.size = size;
    options.baseDate = lastDay_;
    options.historyDays = historyYears * 365;
    QElapsedTimer timer;
    timer.start();
    const embedded::CreatedDatabase created =
        embedded::createDatabase(dir_.filePath(QStringLiteral("db")), options);
    creationSeconds_ = double(timer.elapsed()) / 1000.0;
    // Read at connect; each database has a role password of its own.
    qputenv("R20_ROLE_PASSWORD", created.rolePassword.toLatin1());
    QFile file(created.connectionFiles.first());
    file.open(QIODevice::ReadOnly);
    r20module::ConnectionText(QString::fromUtf8(file.readAll())).applyTo(connection());
    connection().open();
}

r20::ReportFilters DemoDatabase::filters() const
{
    r20::ReportFilters f;
    f.productionFrom = lastDay_.addDays(1 - days_);
    f.productionTo = lastDay_;
    f.slaughterFrom = f.slaughterTo = f.productionFrom.addDays(-1);
    return f;
}

} // namespace bench
