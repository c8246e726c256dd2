#include "db/datetime.h"

#include <cmath>

namespace db {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
}

DateTime DateTime::fromDate(const QDate &date)
{
    return {double(kEpoch.daysTo(date))};
}

DateTime DateTime::fromQDateTime(const QDateTime &dateTime)
{
    const QTime t = dateTime.time();
    return {double(kEpoch.daysTo(dateTime.date())) + t.msecsSinceStartOfDay() / kMsPerDay};
}

bool DateTime::fromIso(QStringView text, DateTime *out)
{
    if (text.size() != 10 && text.size() != 19)
        return false;
    const QDate d = QDate::fromString(text.left(10).toString(), Qt::ISODate);
    if (!d.isValid() || text.mid(4, 1) != u"-")
        return false;
    QTime t(0, 0);
    if (text.size() == 19) {
        if (text[10] != u' ')
            return false;
        t = QTime::fromString(text.mid(11).toString(), u"HH:mm:ss");
        if (!t.isValid())
            return false;
    }
    *out = fromQDateTime(QDateTime(d, t));
    return true;
}

DateTime DateTime::now()
{
    return fromQDateTime(QDateTime::currentDateTime());
}

QDate DateTime::date() const
{
    return kEpoch.addDays(qint64(std::floor(days)));
}

QDateTime DateTime::toQDateTime() const
{
    const double whole = std::floor(days);
    const qint64 ms = qint64(std::llround((days - whole) * kMsPerDay));
    return QDateTime(kEpoch.addDays(qint64(whole)), QTime(0, 0)).addMSecs(ms);
}

QString DateTime::toIso() const
{
    const double whole = std::floor(days);
    const qint64 secs = qint64(std::llround((days - whole) * 86400.0));
    return QDateTime(kEpoch.addDays(qint64(whole)), QTime(0, 0)).addSecs(secs)
        .toString(u"yyyy-MM-dd HH:mm:ss");
}

DateTime DateTime::dateOnly() const
{
    return {std::floor(days)};
}

bool DateTime::hasTime() const
{
    return days != std::floor(days);
}

} // namespace db
