#pragma once
// Date-time as the module counts it: days since 1899-12-30, the time of day as the fraction.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace db {

struct DateTime {
    double days = 0.0;

    static DateTime fromDate(const QDate &date);
    static DateTime fromQDateTime(const QDateTime &dateTime);
    // "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD"; returns false when the text is no such date.
    static bool fromIso(QStringView text, DateTime *out);
    static DateTime now();

    QDate date() const;
    QDateTime toQDateTime() const;   // local time, millisecond resolution
    QString toIso() const;           // "YYYY-MM-DD HH:MM:SS", rounded to whole seconds
    DateTime dateOnly() const;       // the same day at midnight
    bool hasTime() const;

    friend auto operator<=>(const DateTime &, const DateTime &) = default;
};

} // namespace db
