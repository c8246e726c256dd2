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

// The character at `i` of UTF-16 or byte text.
int charAt(QStringView text, qsizetype i)
{
    return text[i].unicode();
}
int charAt(std::string_view text, qsizetype i)
{
    return static_cast<unsigned char>(text[size_t(i)]);
}

// The number of `count` decimal digits at `at`, or -1.
template <class Text>
int number(Text text, qsizetype at, int count)
{
    int n = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const int c = charAt(text, i);
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Read digit by digit: dates are read for every value of a result, and going through a local
// QDateTime costs a time-zone look-up each time.
template <class Text>
bool readIsoText(Text text, DateTime::IsoFields *out)
{
    if (text.size() != 10 && text.size() != 19)
        return false;
    if (charAt(text, 4) != '-' || charAt(text, 7) != '-')
        return false;
    DateTime::IsoFields f{number(text, 0, 4), number(text, 5, 2), number(text, 8, 2)};
    if (f.year < 0 || !QDate::isValid(f.year, f.month, f.day))
        return false;
    if (text.size() == 19) {
        if (charAt(text, 10) != ' ' || charAt(text, 13) != ':' || charAt(text, 16) != ':')
            return false;
        f.hour = number(text, 11, 2);
        f.minute = number(text, 14, 2);
        f.second = number(text, 17, 2);
        if (f.hour < 0 || f.minute < 0 || f.second < 0 || !QTime::isValid(f.hour, f.minute, f.second))
            return false;
    }
    *out = f;
    return true;
}

} // namespace

bool DateTime::fromIso(QStringView text, DateTime *out)
{
    IsoFields f;
    if (!readIsoText(text, &f))
        return false;
    *out = fromParts({QDate(f.year, f.month, f.day), QTime(f.hour, f.minute, f.second)});
    return true;
}

bool DateTime::readIso(std::string_view text, IsoFields *out)
{
    return readIsoText(text, out);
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
