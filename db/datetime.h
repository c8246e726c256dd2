#pragma once
// Date-time as the module counts it: days since 1899-12-30, the time of day as the fraction.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <string_view>

namespace db {

struct DateTime {
    double days = 0.0;

    // The day and the time of day (milliseconds), as a local QDateTime holds them.
    struct Parts {
        QDate date;
        QTime time;
    };

    static DateTime fromDate(const QDate &date);
    static DateTime fromParts(const Parts &parts);
    static DateTime fromQDateTime(const QDateTime &dateTime);
    // "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD"; returns false when the text is no such date.
    static bool fromIso(QStringView text, DateTime *out);
    // The same text as bytes (a stored value), read into its fields without building a date.
    struct IsoFields {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    };
    static bool readIso(std::string_view text, IsoFields *out);
    static DateTime now();

    QDate date() const;
    Parts parts() const;           // the time rounded to milliseconds
    QDateTime toQDateTime() const; // local time, millisecond resolution
    QString toIso() const;         // "YYYY-MM-DD HH:MM:SS", rounded to whole seconds
    DateTime dateOnly() const;     // the same day at midnight
    bool hasTime() const;

    friend auto operator<=>(const DateTime &, const DateTime &) = default;
};

} // namespace db
