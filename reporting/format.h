#pragma once
// How report fields turn values into text: numeric display patterns ("#,0;-#,0",
// "#,0.000;-#,0.000"), the module's date format and the default text of a value. Separators are
// those of the given locale (the module's, plaintext/module_locale.h, by default).

#include "db/value.h"
#include "plaintext/module_locale.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace reporting {

// The module's date format: day, month and four-digit year, two digits each for day and month,
// separated by the locale's date separator ("15/03/2024").
QString formatDate(const QDate &date, const QLocale &locale = plaintext::moduleLocale());

// A number by a display pattern: up to two sections separated by ';' (positive; negative), each a
// digit pattern of '#', '0', ',' (thousands grouping) and '.' (decimal mark) between optional
// literal text. Rounds half away from zero after reducing the value to 15 significant digits.
// A negative value that rounds to zero prints with the positive section.
QString formatNumber(double value, QStringView pattern,
                     const QLocale &locale = plaintext::moduleLocale());

// The text a report field prints for a value: with the pattern when one is given and the value is
// a number; otherwise its default text (dates in the module's date format with the time when there
// is one, whole numbers without decimals, other numbers with the locale's decimal mark).
QString formatValue(const db::Value &value, QStringView pattern,
                    const QLocale &locale = plaintext::moduleLocale());

} // namespace reporting
