#include "reports/r20/output/report_file_name.h"

namespace r20 {

QString reportFileName(const ReportFilters &f, const QString &suffix)
{
    QString name = QStringLiteral("R20");
    const auto range = [&name](const QDate &from, const QDate &to) {
        name += u'_' + from.toString(Qt::ISODate) + u'_' + to.toString(Qt::ISODate);
    };
    if (f.filterProductionDates)
        range(f.productionFrom, f.productionTo);
    else if (f.filterSlaughterDates)
        range(f.slaughterFrom, f.slaughterTo);
    return name + suffix;
}

} // namespace r20
