#include "db/datetime.h"

#include <cmath>
#include <cstdio>

namespace db {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
} // namespace

DateTime DateTime::fromDate(const QDate &date)
{
    return {double(kEpoch.daysTo(date))};
}

DateTime DateTime::fromQDateTime(const QDateTime &dateTime)
{
    return fromParts({dateTime.date(), dateTime.time()});
}

DateTime DateTime::fromParts(const Parts &parts)
{
    return {double(kEpoch.daysTo(parts.date)) + parts.time.msecsSinceStartOfDay() / kMsPerDay};
}

namespace {

// The number of `count` decimal digits at `at`, or -1.
int number(QStringView text, qsizetype at, int count)
{
    int n = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return -1;
        n = n * 10 + (text[i].unicode() - u'0');
    }
    return n;
}

} // namespace

// Read digit by digit: dates are read for every value of a result, and going through a local
// QDateTime costs a time-zone look-up each time.
bool DateTime::fromIso(QStringView text, DateTime *out)
{
    if (text.size() != 10 && text.size() != 19)
        return false;
    if (text[4] != u'-' || text[7] != u'-')
        return false;
    const QDate d(number(text, 0, 4), number(text, 5, 2), number(text, 8, 2));
    if (!d.isValid() || number(text, 0, 4) < 0)
        return false;
    QTime t(0, 0);
    if (text.size() == 19) {
        if (text[10] != u' ' || text[13] != u':' || text[16] != u':')
            return false;
        const int h = number(text, 11, 2), m = number(text, 14, 2), sec = number(text, 17, 2);
        if (h < 0 || m < 0 || sec < 0 || !QTime::isValid(h, m, sec))
            return false;
        t = QTime(h, m, sec);
    }
    *out = fromParts({d, t});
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

DateTime::Parts DateTime::parts() const
{
    double whole = std::floor(days);
    qint64 ms = std::llround((days - whole) * kMsPerDay);
    if (ms >= qint64(kMsPerDay)) { // rounds up to the next midnight
        whole += 1;
        ms = 0;
    }
    return {kEpoch.addDays(qint64(whole)), QTime::fromMSecsSinceStartOfDay(int(ms))};
}

QDateTime DateTime::toQDateTime() const
{
    const Parts p = parts();
    return QDateTime(p.date, p.time);
}

QString DateTime::toIso() const
{
    double whole = std::floor(days);
    qint64 secs = std::llround((days - whole) * 86400.0);
    if (secs >= 86400) {
        whole += 1;
        secs = 0;
    }
    const QDate d = kEpoch.addDays(qint64(whole));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(),
                  int(secs / 3600), int(secs / 60 % 60), int(secs % 60));
    return QString::fromLatin1(text);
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
