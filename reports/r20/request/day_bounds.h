#pragma once
// The bounds a day range binds as. Dates in the plant's database may carry a time of day, so a
// range ends on the last second of its final day (DATE holds whole seconds), and a BETWEEN on
// the column still uses its index.

#include "db/value.h"

#include <QDate>
#include <QTime>

namespace r20 {

inline db::Value dayStart(const QDate &day)
{
    return db::Value::date(day);
}

inline db::Value dayEnd(const QDate &day)
{
    return db::Value::dateTime(db::DateTime::fromParts({day, QTime(23, 59, 59)}));
}

// A range that is switched off binds the widest days instead of leaving its condition out, so
// the statement keeps one plain BETWEEN (only for columns that are never null).
inline const QDate kFirstDay(1900, 1, 1);
inline const QDate kLastDay(9999, 12, 31);
inline db::Value rangeStart(bool on, const QDate &from)
{
    return dayStart(on ? from : kFirstDay);
}
inline db::Value rangeEnd(bool on, const QDate &to)
{
    return dayEnd(on ? to : kLastDay);
}

} // namespace r20
