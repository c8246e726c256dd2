#include "cli/report_options.h"

#include "data/shared_queries.h"
#include "module/connection_text.h"
#include "reports/r20/report_context.h"
#include "reports/r20/report_data.h"
#include "reports/r20/request_keys.h"

#include <QFile>
#include <QRegularExpression>

namespace cli {

const char *const kFilterUsage =
    "[--line N] [--production FROM TO]\n"
    "             [--no-production-dates] [--slaughter FROM TO]\n"
    "             [--pieces traseiro,ponta,dianteiro|none] [--orders N,N...]\n"
    "             [--destinations XX,YY...] [--product N] [--group-entries] [--no-signatures]\n"
    "             [--us-lot]   (dates YYYY-MM-DD)";

namespace {

// The filter options and the number of values each takes.
const std::map<QString, int> filterOptions = {
    {"connection-file", 1}, {"line", 1}, {"production", 2}, {"no-production-dates", 0},
    {"slaughter", 2}, {"pieces", 1}, {"orders", 1}, {"destinations", 1}, {"product", 1},
    {"group-entries", 0}, {"no-signatures", 0}, {"us-lot", 0}};

QDate parseDate(const QString &option, const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!form.match(text).hasMatch() || !date.isValid())
        usage(QStringLiteral("%1: \"%2\" is not a date written YYYY-MM-DD").arg(option, text));
    return date;
}

int parseCode(const QString &option, const QString &text)
{
    const std::optional<std::int32_t> n = r20::parseOrderNumber(text);
    if (!n || *n < 0 || text.trimmed() != text)
        usage(QStringLiteral("%1 needs a whole number of 0 or more, not \"%2\"").arg(option, text));
    return *n;
}

// A comma-separated list whose items are all non-empty.
QStringList parseList(const QString &option, const QString &text)
{
    const QStringList items = text.split(u',');
    for (const QString &item : items)
        if (item.trimmed().isEmpty())
            usage(QStringLiteral("%1 needs a comma-separated list without empty items").arg(option));
    return items;
}

void parsePieces(const QString &text, r20::ReportFilters &f)
{
    f.traseiro = f.pontaAgulha = f.dianteiro = false;
    if (text == u"none")
        return;
    for (const QString &piece : parseList(QStringLiteral("--pieces"), text)) {
        if (piece == u"traseiro")
            f.traseiro = true;
        else if (piece == u"ponta")
            f.pontaAgulha = true;
        else if (piece == u"dianteiro")
            f.dianteiro = true;
        else
            usage(QStringLiteral("--pieces: \"%1\" is none of traseiro, ponta, dianteiro, none")
                      .arg(piece));
    }
}

QString parseOrders(const QString &text)
{
    QStringList orders = parseList(QStringLiteral("--orders"), text);
    for (const QString &order : orders)
        if (!r20::parseOrderNumber(order) || order.trimmed() != order)
            usage(QStringLiteral("--orders: \"%1\" is not a whole number").arg(order));
    return orders.join(u'\n');
}

// The window's default dates come from the server's clock.
void applyDates(const ReportOptions &o, const QDate &today, r20::ReportFilters &f)
{
    const DateRange production = o.production.value_or(DateRange{today, today});
    const DateRange slaughter = o.slaughter.value_or(DateRange{today.addDays(-1), today.addDays(-1)});
    f.productionFrom = production.from;
    f.productionTo = production.to;
    f.slaughterFrom = slaughter.from;
    f.slaughterTo = slaughter.to;
}

void connect(data::TGlobal_Library &library, const QString &file)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot read %1: %2")
                                     .arg(file, input.errorString()).toStdString());
    const r20module::ConnectionText text(QString::fromUtf8(input.readAll()));
    db::Connection &connection = library.DBXConnection;
    text.applyTo(connection);
    connection.open();
}

} // namespace

void usage(const QString &message)
{
    throw UsageError(message.toStdString());
}

OptionValues::OptionValues(const QStringList &args, const std::map<QString, int> &own)
{
    std::map<QString, int> arity = filterOptions;
    arity.insert(own.begin(), own.end());
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        const auto it = arg.startsWith(u"--") ? arity.find(arg.mid(2)) : arity.end();
        if (it == arity.end())
            usage(arg.startsWith(u"--") ? QStringLiteral("unknown option %1").arg(arg)
                                        : QStringLiteral("unexpected argument \"%1\"").arg(arg));
        if (given_.count(it->first))
            usage(QStringLiteral("option %1 given twice").arg(arg));
        if (i + it->second >= args.size())
            usage(QStringLiteral("option %1 needs %2 value(s)").arg(arg).arg(it->second));
        given_[it->first] = args.mid(i + 1, it->second);
        i += it->second;
    }
}

bool OptionValues::has(const char *name) const
{
    return given_.count(QLatin1String(name)) > 0;
}

QString OptionValues::value(const char *name, int index) const
{
    return given_.at(QLatin1String(name)).at(index);
}

void OptionValues::require(const char *name, const char *what) const
{
    if (!has(name))
        usage(QStringLiteral("missing --%1 %2").arg(QLatin1String(name), QLatin1String(what)));
}

ReportOptions reportOptions(const OptionValues &given)
{
    const auto has = [&](const char *name) { return given.has(name); };
    const auto value = [&](const char *name, int index = 0) { return given.value(name, index); };
    ReportOptions o;
    given.require("connection-file", "FILE");
    o.connectionFile = value("connection-file");
    r20::ReportFilters &f = o.filters;
    const auto range = [&](const char *name) -> std::optional<DateRange> {
        if (!has(name))
            return std::nullopt;
        const QString option = QStringLiteral("--") + QLatin1String(name);
        return DateRange{parseDate(option, value(name, 0)), parseDate(option, value(name, 1))};
    };
    o.production = range("production");
    o.slaughter = range("slaughter");
    f.filterProductionDates = !has("no-production-dates");
    f.filterSlaughterDates = has("slaughter");
    if (has("line"))
        f.line = parseCode(QStringLiteral("--line"), value("line"));
    if (has("product"))
        f.product = parseCode(QStringLiteral("--product"), value("product"));
    if (has("pieces"))
        parsePieces(value("pieces"), f);
    if (has("orders"))
        f.ordersText = parseOrders(value("orders"));
    if (has("destinations"))
        f.destinationsText = parseList(QStringLiteral("--destinations"), value("destinations")).join(u'\n');
    f.groupEntriesByQualification = has("group-entries");
    f.showSignatures = !has("no-signatures");
    f.breakByUsLot = has("us-lot");
    return o;
}

ReportRequest::ReportRequest(const ReportOptions &options) : filters_(options.filters)
{
    connect(library_, options.connectionFile);
    applyDates(options, data::DataHoraServidor(connection()).date(), filters_);
    r20::applyDateSwitches(filters_, flags_);
    data_ = std::make_unique<r20::ReportData>(connection());
    data_->run(filters_, flags_);
}

ReportRequest::~ReportRequest() = default;

r20::ReportContext ReportRequest::context()
{
    return r20::reportContext(connection(), filters_, flags_);
}

r20::ReportServices ReportRequest::services()
{
    return r20::reportServices(*data_, connection());
}

} // namespace cli
