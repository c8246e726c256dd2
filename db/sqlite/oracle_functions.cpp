#include "db/sqlite/oracle_functions.h"

#include "db/error.h"
#include "db/sqlite/sql_functions.h"
#include "db/sqlite/sqlite_values.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace db::sqlite {

// ---- Pure conversions ------------------------------------------------------------------

namespace {

// Splits a date format into its elements, longest first; anything else is copied.
struct DateElement {
    const char *name;
    int width;
};
const DateElement kDateElements[] = {{"YYYY", 4}, {"HH24", 2}, {"YY", 2}, {"MM", 2},
                                     {"DD", 2},   {"MI", 2},   {"SS", 2}};

const DateElement *dateElementAt(const QString &format, int i)
{
    for (const DateElement &e : kDateElements)
        if (QStringView(format).mid(i).startsWith(QLatin1String(e.name), Qt::CaseInsensitive))
            return &e;
    return nullptr;
}

bool isDateFormat(const QString &format)
{
    for (int i = 0; i < format.size(); ++i)
        if (dateElementAt(format, i))
            return true;
    return false;
}

} // namespace

QString oracleDateToChar(const DateTime &value, const QString &format)
{
    const DateTime::Parts dt = value.parts();
    QString out;
    for (int i = 0; i < format.size();) {
        if (const DateElement *e = dateElementAt(format, i)) {
            const QString name = QLatin1String(e->name);
            int n = 0;
            if (name == u"YYYY")
                n = dt.date.year();
            else if (name == u"YY")
                n = dt.date.year() % 100;
            else if (name == u"MM")
                n = dt.date.month();
            else if (name == u"DD")
                n = dt.date.day();
            else if (name == u"HH24")
                n = dt.time.hour();
            else if (name == u"MI")
                n = dt.time.minute();
            else if (name == u"SS")
                n = dt.time.second();
            out += QStringLiteral("%1").arg(n, e->width, 10, QLatin1Char('0'));
            i += int(name.size());
        } else {
            out += format[i++];
        }
    }
    return out;
}

DateTime oracleToDate(const QString &text, const QString &format)
{
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int pos = 0;
    const auto fail = [&]() -> DateTime {
        throw Error(QStringLiteral("ORA-01858: a non-numeric character was found where a numeric "
                                   "was expected"),
                    1858);
    };
    for (int i = 0; i < format.size();) {
        if (const DateElement *e = dateElementAt(format, i)) {
            int digits = 0, n = 0;
            while (digits < e->width && pos < text.size() && text[pos].isDigit()) {
                n = n * 10 + text[pos].digitValue();
                ++pos;
                ++digits;
            }
            if (digits == 0)
                return fail();
            const QString name = QLatin1String(e->name);
            if (name == u"YYYY")
                year = n;
            else if (name == u"YY")
                year = 2000 + n;
            else if (name == u"MM")
                month = n;
            else if (name == u"DD")
                day = n;
            else if (name == u"HH24")
                hour = n;
            else if (name == u"MI")
                minute = n;
            else if (name == u"SS")
                second = n;
            i += int(name.size());
        } else {
            if (pos < text.size() && !text[pos].isDigit())
                ++pos; // any separator matches any separator
            ++i;
        }
    }
    if (pos != text.size())
        throw Error(QStringLiteral("ORA-01830: date format picture ends before converting entire "
                                   "input string"),
                    1830);
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        throw Error(QStringLiteral("ORA-01847: day of month must be between 1 and last day of "
                                   "month"),
                    1847);
    return DateTime::fromParts({date, time});
}

QString oracleNumberText(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    QString s = QString::number(value, 'g', 15);
    if (s.contains(u'e'))
        return s.toUpper();
    if (s.startsWith(QStringLiteral("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QStringLiteral("-0.")))
        s.remove(1, 1);
    return s;
}

QString oracleNumberToChar(double value, const QString &formatIn)
{
    QString format = formatIn;
    const bool fillMode = format.startsWith(QStringLiteral("FM"), Qt::CaseInsensitive);
    if (fillMode)
        format.remove(0, 2);
    const qsizetype point = format.indexOf(u'.');
    const QString intFormat = point < 0 ? format : format.left(point);
    const QString decFormat = point < 0 ? QString() : format.mid(point + 1);
    const int intDigits = int(intFormat.count(u'9') + intFormat.count(u'0'));
    const int decDigits = int(decFormat.size());

    const double rounded = std::round(std::fabs(value) * std::pow(10.0, decDigits));
    const QString all = QString::number(rounded, 'f', 0).rightJustified(decDigits + 1, u'0');
    QString intPart = all.left(all.size() - decDigits);
    QString decPart = all.right(decDigits);
    if (intPart.size() > intDigits && !(intPart == u"0" && intDigits == 0))
        return QString(format.size() + 1, u'#');

    // Integer digits: leading zeros print only from the format's first '0' on.
    intPart = intPart.rightJustified(intDigits, u'0');
    int firstZero = intDigits;
    for (int k = 0, pos = 0; k < intFormat.size(); ++k) {
        if (intFormat[k] == u'0') {
            firstZero = pos;
            break;
        }
        if (intFormat[k] == u'9')
            ++pos;
    }
    QString intText;
    bool started = false;
    for (int k = 0, pos = 0; k < intFormat.size(); ++k) {
        if (intFormat[k] == u'9' || intFormat[k] == u'0') {
            const QChar d = intPart[pos];
            started = started || d != u'0' || pos >= firstZero;
            intText += started ? d : u' ';
            ++pos;
        } else if (intFormat[k] == u',') {
            intText += started ? u',' : u' ';
        }
    }
    if (fillMode) {
        intText = intText.trimmed();
        // Trailing zeros of '9' positions are dropped in fill mode.
        while (!decPart.isEmpty() && decFormat[decPart.size() - 1] == u'9' && decPart.endsWith(u'0'))
            decPart.chop(1);
    }
    QString out = intText;
    if (point >= 0 && (!decPart.isEmpty() || !fillMode))
        out += u'.' + decPart;
    const bool negative = value < 0 && rounded != 0;
    if (fillMode)
        return (negative ? QStringLiteral("-") : QString()) + out;
    return (negative ? QStringLiteral("-") : QStringLiteral(" ")) + out;
}

Value oracleLpad(const QString &text, long long length, const QString &pad)
{
    length = std::min(length, kMaxTextLength);
    if (length < 1 || text.isEmpty())
        return Value::null();
    if (text.size() >= length)
        return Value::text(text.left(length));
    if (pad.isEmpty())
        return Value::null();
    QString fill;
    while (fill.size() + text.size() < length)
        fill += pad;
    return Value::text(fill.left(length - text.size()) + text);
}

// ---- SQLite functions ------------------------------------------------------------------

namespace {

void fnNvl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
}

// Oracle compares DECODE's search values with nulls equal to nulls.
bool decodeMatches(sqlite3_value *a, sqlite3_value *b)
{
    const int ta = sqlite3_value_type(a), tb = sqlite3_value_type(b);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL)
        return ta == tb;
    const bool numA = ta == SQLITE_INTEGER || ta == SQLITE_FLOAT;
    const bool numB = tb == SQLITE_INTEGER || tb == SQLITE_FLOAT;
    if (numA && numB)
        return sqlite3_value_double(a) == sqlite3_value_double(b);
    if (numA != numB) { // Oracle converts the text to a number
        const Value text = fromSqliteValue(numA ? b : a);
        bool ok = false;
        const double n = text.toString().trimmed().toDouble(&ok);
        return ok && n == sqlite3_value_double(numA ? a : b);
    }
    return fromSqliteValue(a).toString() == fromSqliteValue(b).toString();
}

void fnDecode(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc < 3) {
        sqlite3_result_error(ctx, "ORA-00938: not enough arguments for function", -1);
        return;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        if (decodeMatches(argv[0], argv[i])) {
            sqlite3_result_value(ctx, argv[i + 1]);
            return;
        }
    }
    if (argc % 2 == 0)
        sqlite3_result_value(ctx, argv[argc - 1]);
    else
        sqlite3_result_null(ctx);
}

bool isNumber(sqlite3_value *v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

double toNumber(sqlite3_value *v)
{
    if (isNumber(v))
        return sqlite3_value_double(v);
    bool ok = false;
    const double n = fromSqliteValue(v).toString().trimmed().toDouble(&ok);
    if (!ok)
        throw Error(QStringLiteral("ORA-01722: invalid number"), 1722);
    return n;
}

void resultNumber(sqlite3_context *ctx, double n)
{
    if (n == std::floor(n) && std::fabs(n) < 9e15)
        sqlite3_result_int64(ctx, sqlite3_int64(n));
    else
        sqlite3_result_double(ctx, n);
}

void fnToChar(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString format = argc > 1 ? fromSqliteValue(argv[1]).toString() : QString();
    if (isNumber(argv[0])) {
        const double n = sqlite3_value_double(argv[0]);
        return resultValue(
            ctx, Value::text(format.isEmpty() ? oracleNumberText(n) : oracleNumberToChar(n, format)));
    }
    const QString text = fromSqliteValue(argv[0]).toString();
    DateTime date;
    if (!format.isEmpty() && isDateFormat(format)) {
        if (!DateTime::fromIso(text, &date))
            throw Error(QStringLiteral("ORA-01722: invalid number"), 1722);
        return resultValue(ctx, Value::text(oracleDateToChar(date, format)));
    }
    if (!format.isEmpty())
        return resultValue(ctx, Value::text(oracleNumberToChar(toNumber(argv[0]), format)));
    resultValue(ctx, Value::text(text));
}

void fnToNumber(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultNumber(ctx, toNumber(argv[0]));
}

void fnToDate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString text = fromSqliteValue(argv[0]).toString();
    DateTime date;
    if (argc == 1 && DateTime::fromIso(text, &date))
        return resultValue(ctx, Value::dateTime(date));
    const QString format =
        argc > 1 ? fromSqliteValue(argv[1]).toString() : QStringLiteral("DD/MM/YYYY");
    resultValue(ctx, Value::dateTime(oracleToDate(text, format)));
}

void fnLpad(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const auto text = [](sqlite3_value *v) {
        return isNumber(v) ? oracleNumberText(sqlite3_value_double(v)) : fromSqliteValue(v).toString();
    };
    const QString pad = argc > 2 ? text(argv[2]) : QStringLiteral(" ");
    const double length = std::trunc(toNumber(argv[1])); // NaN and huge lengths stay in range
    resultValue(
        ctx,
        oracleLpad(text(argv[0]),
                   std::isnan(length) ? 0 : (long long)std::clamp(length, -1.0, double(kMaxTextLength)),
                   pad));
}

void fnTrunc(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // A stored date keeps its own day, midnight written after it: the statements truncate a
    // date in every row they read.
    DateTime::IsoFields fields;
    std::string_view text;
    if (storedDate(argv[0], &fields, &text)) {
        char day[20];
        std::memcpy(day, text.data(), 10);
        std::memcpy(day + 10, " 00:00:00", 9);
        return sqlite3_result_text(ctx, day, 19, SQLITE_TRANSIENT);
    }
    DateTime date;
    if (!isNumber(argv[0]) && DateTime::fromIso(fromSqliteValue(argv[0]).toString(), &date))
        return resultValue(ctx, Value::dateTime(date.dateOnly()));
    const double places = argc > 1 ? std::trunc(toNumber(argv[1])) : 0;
    const double scale = std::pow(10.0, places);
    resultNumber(ctx, std::trunc(toNumber(argv[0]) * scale) / scale);
}

// Oracle concatenation: nulls count as empty text; all-empty gives null.
void fnConcat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    QString out;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            continue;
        out += isNumber(argv[i]) ? oracleNumberText(sqlite3_value_double(argv[i]))
                                 : fromSqliteValue(argv[i]).toString();
    }
    resultValue(ctx, out.isEmpty() ? Value::null() : Value::text(out));
}

// Oracle's UPPER and LOWER change every letter, accented ones included ("ação" -> "AÇÃO"),
// one character for one character.
template <char32_t (*map)(char32_t)>
void fnChangeCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const auto *utf8 = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    QList<uint> chars = QString::fromUtf8(utf8, sqlite3_value_bytes(argv[0])).toUcs4();
    for (uint &c : chars)
        c = map(c);
    resultValue(ctx, Value::text(QString::fromUcs4(
                         reinterpret_cast<const char32_t *>(chars.constData()), chars.size())));
}

char32_t upperOf(char32_t c)
{
    return QChar::toUpper(c);
}
char32_t lowerOf(char32_t c)
{
    return QChar::toLower(c);
}

// X LIKE Y [ESCAPE Z] arrives as like(Y, X[, Z]). Oracle's LIKE is case-sensitive: '%' matches
// any run of characters, '_' exactly one, and the escape character makes the next one literal.
void fnLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    const auto chars = [](sqlite3_value *v) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                 sqlite3_value_bytes(v))
            .toUcs4();
    };
    char32_t escape = 0;
    if (argc > 2) {
        const QList<uint> e = chars(argv[2]);
        if (e.size() != 1)
            return sqlite3_result_error(
                ctx, "ORA-01425: escape character must be character string of length 1", -1);
        escape = e[0];
    }
    resultValue(ctx, Value::int32(oracleLike(chars(argv[1]), chars(argv[0]), escape) ? 1 : 0));
}

} // namespace

bool oracleLike(const QList<uint> &text, const QList<uint> &pattern, char32_t escape)
{
    // The pattern as steps: '%' (any run), '_' (one character) or a literal character.
    enum Kind { AnyRun, One, Literal };
    struct Step {
        Kind kind;
        uint c;
    };
    std::vector<Step> steps;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const uint c = pattern[i];
        if (escape && c == escape && i + 1 < pattern.size())
            steps.push_back({Literal, pattern[++i]});
        else if (c == u'%')
            steps.push_back({AnyRun, 0});
        else if (c == u'_')
            steps.push_back({One, 0});
        else
            steps.push_back({Literal, c});
    }
    // Greedy match that returns to the last '%' on a mismatch.
    size_t t = 0, s = 0, starStep = SIZE_MAX, starText = 0;
    const size_t n = size_t(text.size());
    while (t < n) {
        if (s < steps.size() && steps[s].kind == AnyRun) {
            starStep = s++;
            starText = t;
        } else if (s < steps.size() && (steps[s].kind == One || steps[s].c == text[qsizetype(t)])) {
            ++s;
            ++t;
        } else if (starStep != SIZE_MAX) {
            s = starStep + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (s < steps.size() && steps[s].kind == AnyRun)
        ++s;
    return s == steps.size();
}

void registerOracleFunctions(sqlite3 *db)
{
    const SqlFunctionDef defs[] = {
        {"NVL", 2, fnNvl},
        {"DECODE", -1, fnDecode},
        {"TO_CHAR", 1, fnToChar},
        {"TO_CHAR", 2, fnToChar},
        {"TO_NUMBER", 1, fnToNumber},
        {"TO_DATE", 1, fnToDate},
        {"TO_DATE", 2, fnToDate},
        {"LPAD", 2, fnLpad},
        {"LPAD", 3, fnLpad},
        {"TRUNC", 1, fnTrunc},
        {"TRUNC", 2, fnTrunc},
        {"ORA_CONCAT", -1, fnConcat},
        {"UPPER", 1, fnChangeCase<upperOf>},
        {"LOWER", 1, fnChangeCase<lowerOf>},
        {"LIKE", 2, fnLike},
        {"LIKE", 3, fnLike},
    };
    registerFunctions(db, defs, SQLITE_DETERMINISTIC);
}

} // namespace db::sqlite
