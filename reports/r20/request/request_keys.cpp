#include "reports/r20/request/request_keys.h"

#include "data/shared_queries.h"
#include "reports/r20/request/filter_key.h"
#include "plaintext/lines.h"

namespace r20 {

std::optional<std::int32_t> parseOrderNumber(const QString &line)
{
    qsizetype i = 0;
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == u'+' || line[i] == u'-'))
        negative = line[i++] == u'-';
    if (i == line.size())
        return std::nullopt;
    std::int64_t n = 0;
    for (; i < line.size(); ++i) {
        if (line[i] < u'0' || line[i] > u'9')
            return std::nullopt;
        n = n * 10 + (line[i].unicode() - u'0');
        if (n > std::int64_t(INT32_MAX) + 1)
            return std::nullopt;
    }
    n = negative ? -n : n;
    if (n > INT32_MAX)
        return std::nullopt;
    return std::int32_t(n);
}

InvalidOrderNumber::InvalidOrderNumber(const QString &line)
    : errors::ModuleError(errors::Message::InvalidInteger, {line}), line_(line)
{
}

void InsereOrdemProducao(db::Connection &connection, const QString &memoText)
{
    const std::int32_t key = keyNumber(FilterKey::Orders);
    data::LimpaClausulaIn(connection, key);
    if (memoText.trimmed().isEmpty())
        return;
    std::vector<db::Value> orders;
    for (const QString &line : plaintext::memoLines(memoText)) {
        if (line.trimmed().isEmpty())
            continue;
        const std::optional<std::int32_t> order = parseOrderNumber(line);
        if (!order) {
            // The orders before the bad line are written, as one insert each would have left them.
            data::InsereListaClausulaIn(connection, key, orders);
            throw InvalidOrderNumber(line);
        }
        orders.push_back(db::Value::int32(*order));
    }
    data::InsereListaClausulaIn(connection, key, orders);
}

} // namespace r20
