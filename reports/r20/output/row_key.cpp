#include "reports/r20/output/row_key.h"

#include <QUrlQuery>

namespace r20 {

namespace {

// A key reads like a URL's query, so codes and destinations of any text survive the round trip.
const QString kEntry = QStringLiteral("r20-entrada?");
const QString kOutput = QStringLiteral("r20-saida?");

QString encoded(const QString &prefix, const QList<std::pair<QString, QString>> &items)
{
    QUrlQuery query;
    query.setQueryItems(items);
    return prefix + query.toString(QUrl::FullyEncoded);
}

std::optional<std::int64_t> numberOf(const QUrlQuery &query, const QString &name)
{
    bool ok = false;
    const std::int64_t n = query.queryItemValue(name, QUrl::FullyDecoded).toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

} // namespace

RowKey RowKey::entry(QString code, QDate slaughterDay, QString certificate)
{
    RowKey k;
    k.code = std::move(code);
    k.slaughterDay = slaughterDay;
    k.certificate = std::move(certificate);
    return k;
}

RowKey RowKey::output(std::int64_t order, std::int64_t product, QString destination)
{
    RowKey k;
    k.kind = Kind::Output;
    k.order = order;
    k.product = product;
    k.destination = std::move(destination);
    return k;
}

QString keyText(const RowKey &key)
{
    if (key.kind == RowKey::Kind::Entry)
        return encoded(kEntry, {{QStringLiteral("codigo"), key.code},
                                {QStringLiteral("abate"), key.slaughterDay.toString(Qt::ISODate)},
                                {QStringLiteral("certificado"), key.certificate}});
    return encoded(kOutput, {{QStringLiteral("op"), QString::number(key.order)},
                             {QStringLiteral("produto"), QString::number(key.product)},
                             {QStringLiteral("destino"), key.destination}});
}

std::optional<RowKey> rowKeyOf(const QString &text)
{
    const bool entry = text.startsWith(kEntry);
    if (!entry && !text.startsWith(kOutput))
        return std::nullopt;
    const QUrlQuery query(text.mid((entry ? kEntry : kOutput).size()));
    const auto value = [&query](const char *name) {
        return query.queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
    };
    if (entry)
        return RowKey::entry(value("codigo"), QDate::fromString(value("abate"), Qt::ISODate),
                             value("certificado"));
    const std::optional<std::int64_t> order = numberOf(query, QStringLiteral("op"));
    if (!order)
        return std::nullopt;
    return RowKey::output(*order, numberOf(query, QStringLiteral("produto")).value_or(0),
                          value("destino"));
}

} // namespace r20
