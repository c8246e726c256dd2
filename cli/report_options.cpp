#include "cli/report_options.h"

#include "data/shared_queries.h"
#include "errors/error.h"
#include "files/input_file.h"
#include "module/connection_text.h"
#include "reports/r20/output/report_context.h"
#include "reports/r20/request/report_request.h"
#include "reports/r20/request/request_keys.h"

#include <QRegularExpression>

#include <algorithm>

namespace cli {

namespace {

// A range FROM[,TO]; one date is a range of one day.
DateRange parseRange(const QString &option, const QString &text)
{
    const QStringList dates = text.split(u',');
    if (dates.size() > 2)
        usage(Text::tr("--%1 takes FROM or FROM,TO, not \"%2\"").arg(option, text));
    const QDate from = parseDate(option, dates.first());
    return {from, dates.size() == 2 ? parseDate(option, dates.last()) : from};
}

int parseCode(const QString &option, const QString &text)
{
    const std::optional<std::int32_t> n = r20::parseOrderNumber(text);
    if (!n || *n < 0 || text.trimmed() != text)
        usage(Text::tr("%1 needs a whole number of 0 or more, not \"%2\"").arg(option, text));
    return *n;
}

// A comma-separated list whose items are all non-empty.
QStringList parseList(const QString &option, const QString &text)
{
    QStringList items = text.split(u',');
    for (const QString &item : items)
        if (item.trimmed().isEmpty())
            usage(Text::tr("%1 needs a comma-separated list without empty items").arg(option));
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
            usage(Text::tr("--pieces: \"%1\" is none of traseiro, ponta, dianteiro, none").arg(piece));
    }
}

bool isOrder(const QString &item)
{
    return r20::parseOrderNumber(item) && item.trimmed() == item;
}

// A destination's abbreviation (SIGLA) has at most 10 characters, none of them a control one.
bool isDestination(const QString &item)
{
    if (item.trimmed().isEmpty() || item.size() > 10)
        return false;
    return std::none_of(item.begin(), item.end(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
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

} // namespace

void openConnection(data::TGlobal_Library &library, const QString &file)
{
    db::Connection &connection = library.DBXConnection;
    r20module::ConnectionText::fromFile(file).applyTo(connection);
    connection.open();
}

QStringList listItems(const QString &option, const QString &value, bool (*valid)(const QString &item),
                      const QString &what)
{
    if (!value.startsWith(u'@')) {
        QStringList items = parseList(option, value);
        for (const QString &item : items)
            if (!valid(item))
                usage(Text::tr("%1: \"%2\" is not %3").arg(option, item, what));
        return items;
    }
    const QString path = value.mid(1);
    QString text = QString::fromUtf8(files::readInputFile(path, kMaxListFileBytes));
    // One item a line, or comma-separated, or both; the last line break ends the list.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    QStringList items;
    const QStringList lines = text.split(lineBreak);
    for (qsizetype line = 0; line < lines.size(); ++line) {
        for (const QString &item : lines[line].split(u',')) {
            if (!valid(item))
                usage(Text::tr("%1: line %2 of %3 holds an item that is not %4")
                          .arg(option, QString::number(line + 1), path, what));
            items << item;
        }
    }
    return items;
}

QList<QCommandLineOption> filterOptions()
{
    const auto option = [](const char *name, const QString &help, const QString &valueName = {}) {
        return valueName.isEmpty() ? QCommandLineOption(QLatin1String(name), help)
                                   : QCommandLineOption(QLatin1String(name), help, valueName);
    };
    return {
        option("connection-file",
               Text::tr("The connection text (SERVER NAME, USER NAME, PASSWORD, DEFAULT COMPANY)."),
               Text::tr("FILE")),
        option("line", Text::tr("Production line (ID_LINHA_PRODUCAO); 0, the default, is all lines."),
               Text::tr("N")),
        option("production",
               Text::tr("Production dates, YYYY-MM-DD or dd/mm/yyyy; default: the server's day."),
               Text::tr("FROM[,TO]")),
        option("no-production-dates", Text::tr("Switches the production dates off.")),
        option("slaughter",
               Text::tr("Slaughter dates (switched off unless given); default: the day before."),
               Text::tr("FROM[,TO]")),
        option("pieces",
               Text::tr("Piece types: traseiro, ponta, dianteiro, or none; default: all three."),
               Text::tr("LIST")),
        option("orders",
               Text::tr("Production orders (ID_TABELA_PCP), or @FILE with one a line; default: "
                        "those of the line and dates."),
               Text::tr("N,N...|@FILE")),
        option("destinations",
               Text::tr("Destination abbreviations (SIGLA), or @FILE with one a line; default: all."),
               Text::tr("XX,YY...|@FILE")),
        option("product", Text::tr("Product code (CODIGO_PRODUTO); 0, the default, is all products."),
               Text::tr("N")),
        option("group-entries", Text::tr("Entries by piece type and qualification.")),
        option("no-signatures", Text::tr("Leaves the signature lines out.")),
        option("us-lot", Text::tr("Breaks the outputs by US lot.")),
        option("yield",
               Text::tr("Prints each order's yield and a yield summary at the end of the report.")),
    };
}

QDate parseDate(const QString &option, const QString &text)
{
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression plant(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    QDate date;
    if (iso.match(text).hasMatch())
        date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    else if (plant.match(text).hasMatch())
        date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        usage(
            Text::tr("--%1: \"%2\" is not a date written YYYY-MM-DD or dd/mm/yyyy").arg(option, text));
    return date;
}

ReportOptions reportOptions(const Arguments &args)
{
    const auto has = [&](const char *name) { return args.isSet(QLatin1String(name)); };
    const auto value = [&](const char *name) { return args.value(QLatin1String(name)); };
    if (!args.positional().isEmpty())
        usage(Text::tr("unexpected argument \"%1\"").arg(args.positional().first()));
    ReportOptions o;
    o.connectionFile = args.required(QStringLiteral("connection-file"), Text::tr("FILE"));
    r20::ReportFilters &f = o.filters;
    if (has("production"))
        o.production = parseRange(QStringLiteral("production"), value("production"));
    if (has("slaughter"))
        o.slaughter = parseRange(QStringLiteral("slaughter"), value("slaughter"));
    f.filterProductionDates = !has("no-production-dates");
    f.filterSlaughterDates = has("slaughter");
    if (has("line"))
        f.line = parseCode(QStringLiteral("--line"), value("line"));
    if (has("product"))
        f.product = parseCode(QStringLiteral("--product"), value("product"));
    if (has("pieces"))
        parsePieces(value("pieces"), f);
    if (has("orders"))
        f.ordersText =
            listItems(QStringLiteral("--orders"), value("orders"), isOrder, Text::tr("a whole number"))
                .join(u'\n');
    if (has("destinations"))
        f.destinationsText =
            listItems(QStringLiteral("--destinations"), value("destinations"), isDestination,
                      Text::tr("a destination's abbreviation (1 to 10 characters)"))
                .join(u'\n');
    f.groupEntriesByQualification = has("group-entries");
    f.showSignatures = !has("no-signatures");
    f.breakByUsLot = has("us-lot");
    f.showYield = has("yield");
    return o;
}

QStringList emptyRangeWarnings(const ReportOptions &options)
{
    QStringList warnings;
    const auto check = [&](const char *option, bool filtered, const std::optional<DateRange> &range) {
        if (filtered && range && range->from > range->to)
            warnings << Text::tr("warning: --%1 runs from %2 back to %3 and selects nothing")
                            .arg(QLatin1String(option), range->from.toString(Qt::ISODate),
                                 range->to.toString(Qt::ISODate));
    };
    check("production", options.filters.filterProductionDates, options.production);
    check("slaughter", options.filters.filterSlaughterDates, options.slaughter);
    return warnings;
}

ReportRequest::ReportRequest(const ReportOptions &options) : filters_(options.filters)
{
    openConnection(library_, options.connectionFile);
    applyDates(options, data::DataHoraServidor(connection()).date(), filters_);
    result_ = r20::runRequest(connection(), filters_);
}

ReportRequest::~ReportRequest() = default;

r20::ReportContext ReportRequest::context()
{
    return r20::reportContext(connection(), filters_, result_.flags());
}

r20::ReportServices ReportRequest::services()
{
    return r20::reportServices(result_, connection());
}

} // namespace cli
